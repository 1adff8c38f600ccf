// The view manager's scene events: wiring a mode scene once it has loaded, and opening the next mode
// once one has unloaded.
#include "ui/ViewManager.h"

#include "screens/collections/cards/CardDetailPanelView.h"
#include "screens/collections/cards/CardSetIndexPanelView.h"
#include "screens/collections/cards/CardSetPanelView.h"
#include "screens/collections/dailyspin/DailySpinMap.h"
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "screens/collections/dailyspin/DailySpinPanelView.h"
#include "screens/collections/pets/PetPanelView.h"
#include "screens/collections/quests/QuestPanelView.h"
#include "screens/collections/store/PurchaseEnergyPanelView.h"
#include "screens/collections/store/PurchaseMapPiecePanelView.h"
#include "devtools/cheat/CheatPanelView.h"
#include "devtools/report/MapReportControllerView.h"
#include "devtools/report/MapReportPanelView.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonPanelView.h"
#include "screens/dungeons/DungeonView.h"
#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/attack/AttackControllerView.h"
#include "screens/map/attack/AttackPanelView.h"
#include "screens/map/board/MapView.h"
#include "screens/map/history/AttackNotificationPanelView.h"
#include "screens/map/panels/SelectMapPanelView.h"
#include "screens/map/panels/ToggleEnergyPanelView.h"
#include "screens/map/panels/UpgradeNodePanelView.h"
#include "screens/map/steal/StealControllerView.h"
#include "screens/map/steal/StealPanelView.h"
#include "rules/InfoRecords.h"
#include "rules/UserService.h"
#include "ui/SceneName.h"
#include "ui/intro/ConfirmGuestPanelView.h"
#include "ui/intro/CreatePlayerPanelView.h"
#include "ui/intro/IntroPanelView.h"
#include "ui/menu/LeftMenuPanelView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/panels/LoadingScreenView.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/social/EarnFBEnergyPanelView.h"
#include "ui/social/FBConnectPanelView.h"
#include "ui/tutorial/TutorialListView.h"

#include <string>

namespace kvx {

namespace {

// The first component of type T among the children of `root` (the root included), active objects only
// unless `includeInactive` (panels are hidden when their scene loads).
template <class T>
T* FirstOf(engine::GameObject* root, bool includeInactive = false) {
    return root ? root->GetComponentInChildren<T>(includeInactive) : nullptr;
}

template <class T>
void Find(engine::Ref<T>& field, engine::GameObject* root, bool includeInactive = false) {
    field = FirstOf<T>(root, includeInactive);
}

std::string PoolPath(int mapId) { return "Prefabs/World/Pool/Map" + std::to_string(mapId) + "PoolManager"; }
std::string BoardPath(int mapId) { return "Prefabs/World/Map/Map" + std::to_string(mapId); }
constexpr std::string_view kDailySpinBoardPath = "Prefabs/World/Map/DailySpinMap";

// An instance of the resource at `path` under `parent`, or null (logged) when there is no such resource.
engine::GameObject* InstantiateResource(const std::string& path, engine::Transform* parent) {
    engine::GameObject* original = engine::Platform::Current().GetResources().Load(path);
    if (!original) {
        engine::Log::Error("ViewManager: no resource \"{}\"", path);
        return nullptr;
    }
    return &engine::GameObject::Instantiate(*original, parent);
}

// The board at `path` under `parent`, at local position 0 and scale 1; its MapView, or null (logged).
MapView* InstantiateBoard(const std::string& path, engine::Transform* parent) {
    engine::GameObject* board = InstantiateResource(path, parent);
    if (!board) return nullptr;
    board->GetTransform().SetLocalPosition({0, 0, 0});
    board->GetTransform().SetLocalScale({1, 1, 1});
    auto* view = board->GetComponent<MapView>();
    if (!view) engine::Log::Error("ViewManager: the board \"{}\" has no MapView", path);
    return view;
}

}  // namespace

// ---- scene loaded ---------------------------------------------------------------------------------------

void ViewManager::OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode) {
    if (LoadingScreenView && LoadingScreenView->GetGameObject().ActiveSelf()) LoadingScreenView->PlayCloseAnimation();

    engine::GameObject* uiRoot = nullptr;
    engine::GameObject* worldRoot = nullptr;
    for (engine::GameObject* root : scene.RootObjects()) {
        if (!uiRoot && root->Name() == SceneName::UIRoot) uiRoot = root;
        if (!worldRoot && root->Name() == SceneName::WorldRoot) worldRoot = root;
    }
    const std::string& name = scene.Name();
    if (name.find(SceneName::Dungeon) != std::string::npos)
        WireDungeon(uiRoot, worldRoot);
    else if (name == SceneName::Map)
        WireMap(uiRoot, worldRoot);
    else if (name == SceneName::Steal)
        WireSteal(uiRoot, worldRoot);
    else if (name == SceneName::Attack)
        WireAttack(uiRoot, worldRoot);
    else if (name == SceneName::DailySpin)
        WireDailySpin(uiRoot, worldRoot);
    else if (name == SceneName::Tutorial)
        WireTutorial(uiRoot);
    else if (name == SceneName::Intro)
        WireIntro(uiRoot);
}

void ViewManager::SetCanvasCamera(engine::GameObject* uiRoot) {
    auto* canvas = uiRoot ? uiRoot->GetComponent<engine::Canvas>() : nullptr;
    if (canvas) canvas->SetWorldCamera(_uiCamera.Get());
}

void ViewManager::SetUpUIRoot(engine::GameObject* uiRoot) {
    Find(ActiveUIPoolManager, uiRoot);
    if (ActiveUIPoolManager) ActiveUIPoolManager->Init();
    SetCanvasCamera(uiRoot);
}

void ViewManager::InstantiateWorldPool(engine::GameObject* worldRoot, int mapId) {
    ActiveWorldPoolManager = nullptr;
    if (worldRoot)
        if (engine::GameObject* pool = InstantiateResource(PoolPath(mapId), &worldRoot->GetTransform()))
            ActiveWorldPoolManager = pool->GetComponent<SpawnPoolManager>();
    if (ActiveWorldPoolManager) ActiveWorldPoolManager->Init();
}

void ViewManager::TakeWorldPool(engine::GameObject* worldRoot) {
    Find(ActiveWorldPoolManager, worldRoot);
    if (ActiveWorldPoolManager) ActiveWorldPoolManager->Init();
}

void ViewManager::TransitionOut(Action setUp) {
    if (GameOverlayView)
        GameOverlayView->CheckShowTransitionOut(std::move(setUp));
    else if (setUp)
        setUp();
}

void ViewManager::WireDungeon(engine::GameObject* uiRoot, engine::GameObject* worldRoot) {
    SetUpUIRoot(uiRoot);
    Find(DungeonPanelView, uiRoot, true);
    TakeWorldPool(worldRoot);
    Find(DungeonControllerView, worldRoot);
    Find(DungeonView, worldRoot);
    if (!DungeonPanelView || !DungeonControllerView || !DungeonView) {
        engine::Log::Error("ViewManager: the dungeon scene lacks its panel, controller or board");
        return;
    }
    DungeonPanelView->Init(CurrentMapId);
    DungeonControllerView->Init();
    DungeonView->Init(DungeonControllerView.Get(), CurrentMapId);
    TransitionOut({});
}

void ViewManager::WireMap(engine::GameObject* uiRoot, engine::GameObject* worldRoot) {
    SetUpUIRoot(uiRoot);
    Find(MapPanelView, uiRoot, true);
    Find(CheatPanelView, uiRoot, true);
    Find(QuestPanelView, uiRoot, true);
    Find(LeftMenuPanelView, uiRoot, true);
    Find(UpgradeNodePanelView, uiRoot, true);
    Find(PurchaseMapPiecePanelView, uiRoot, true);
    Find(ToggleEnergyPanelView, uiRoot, true);
    Find(SelectMapPanelView, uiRoot, true);
    Find(PurchaseEnergyPanelView, uiRoot, true);
    Find(AttackNotificationPanelView, uiRoot, true);
    Find(FBConnectPanelView, uiRoot, true);
    Find(EarnFBEnergyPanelView, uiRoot, true);
    Find(CardSetIndexPanelView, uiRoot, true);
    Find(CardSetPanelView, uiRoot, true);
    Find(CardDetailPanelView, uiRoot, true);
    Find(PetPanelView, uiRoot, true);
    InstantiateWorldPool(worldRoot, CurrentMapId);
    Find(MapControllerView, worldRoot);
    MapView = MapControllerView && MapControllerView->MapParent
                  ? InstantiateBoard(BoardPath(CurrentMapId), MapControllerView->MapParent.Get())
                  : nullptr;
    if (!MapPanelView || !MapControllerView || !MapView) {
        engine::Log::Error("ViewManager: the map scene lacks its panel, controller or board");
        return;
    }
    MapPanelView->Init(CurrentMapId);
    MapView->Init(MapMode::Normal, nullptr);
    engine::Ref<::kvx::MapPanelView> panel = MapPanelView;
    engine::Ref<::kvx::MapControllerView> controller = MapControllerView;
    TransitionOut([panel, controller] {
        if (panel) panel->CheckShowInitPopup();
        if (controller) controller->Init();
    });
}

void ViewManager::WireSteal(engine::GameObject* uiRoot, engine::GameObject* worldRoot) {
    std::shared_ptr<StealMapInfo> info = UserService()->GetStealMapInfo();
    SetUpUIRoot(uiRoot);
    Find(StealPanelView, uiRoot);
    const int mapId = info ? info->MapId : CurrentMapId;
    InstantiateWorldPool(worldRoot, mapId);
    Find(StealControllerView, worldRoot);
    MapView = StealControllerView && StealControllerView->MapParent
                  ? InstantiateBoard(BoardPath(mapId), StealControllerView->MapParent.Get())
                  : nullptr;
    if (!StealPanelView || !StealControllerView || !MapView || !info) {
        // Nothing to steal from: the cover is lifted on the way back to the map, not kept for ever.
        engine::Log::Error("ViewManager: the steal scene lacks its panel, controller, pool, board or target; the map opens again");
        Action back = WhileAlive([this] { CloseStealMap(); });
        if (GameOverlayView)
            GameOverlayView->CheckShowStealTransitionOut(info, std::move(back));
        else
            back();
        return;
    }
    engine::Ref<::kvx::MapView> board = MapView;
    engine::Ref<::kvx::StealControllerView> controller = StealControllerView;
    engine::Ref<::kvx::StealPanelView> panel = StealPanelView;
    const int stealCount = _stealCount;
    auto setUp = [board, controller, panel, info, stealCount] {
        if (board) board->Init(MapMode::Steal, &info->UserNodeList);
        if (controller) controller->Init(info, stealCount);
        if (panel) panel->Init(info);
    };
    if (GameOverlayView)
        GameOverlayView->CheckShowStealTransitionOut(info, std::move(setUp));
    else
        setUp();
}

void ViewManager::WireAttack(engine::GameObject* uiRoot, engine::GameObject* worldRoot) {
    std::shared_ptr<AttackMapInfo> info = UserService()->GetAttackMapInfo();
    SetUpUIRoot(uiRoot);
    Find(AttackPanelView, uiRoot);
    TakeWorldPool(worldRoot);
    Find(AttackControllerView, worldRoot);
    if (!AttackPanelView || !AttackControllerView || !info) {
        engine::Log::Error("ViewManager: the attack scene lacks its panel or controller, or there is no target");
        return;
    }
    // The attack panel uncovers the screen as part of its entrance.
    AttackControllerView->Init(info, _attackCount);
    AttackPanelView->Init(info);
}

void ViewManager::WireDailySpin(engine::GameObject* uiRoot, engine::GameObject* worldRoot) {
    SetUpUIRoot(uiRoot);
    Find(DailySpinPanelView, uiRoot);
    Find(DailySpinMapControllerView, worldRoot);
    Find(DailySpinMap, worldRoot);
    Find(MapView, worldRoot);
    if (!DailySpinPanelView || !DailySpinMapControllerView || !MapView) {
        engine::Log::Error("ViewManager: the daily spin scene lacks its panel, controller or board");
        return;
    }
    DailySpinPanelView->Init();
    MapView->Init(MapMode::Normal, nullptr);
    engine::Ref<::kvx::DailySpinMapControllerView> controller = DailySpinMapControllerView;
    TransitionOut([controller] {
        if (controller) controller->Init();
    });
}

void ViewManager::WireTutorial(engine::GameObject* uiRoot) {
    SetCanvasCamera(uiRoot);
    Find(TutorialListView, uiRoot, true);
    if (TutorialListView) TutorialListView->Init();
    TransitionOut({});
}

void ViewManager::WireIntro(engine::GameObject* uiRoot) {
    SetCanvasCamera(uiRoot);
    Find(IntroPanelView, uiRoot, true);
    Find(ConfirmGuestPanelView, uiRoot, true);
    Find(CreatePlayerPanelView, uiRoot, true);
    if (IntroPanelView) IntroPanelView->Init();
    TransitionOut({});
}

void ViewManager::WireMapReport(engine::GameObject* uiRoot, engine::GameObject* worldRoot,
                                MapReportType mapReportType, int mapId) {
    // The report scene keeps its canvas camera.
    Find(ActiveUIPoolManager, uiRoot);
    if (ActiveUIPoolManager) ActiveUIPoolManager->Init();
    Find(MapReportPanelView, uiRoot, true);
    Find(UpgradeNodePanelView, uiRoot, true);
    InstantiateWorldPool(worldRoot, mapId);
    const std::string board =
        mapReportType == MapReportType::DailySpin ? std::string(kDailySpinBoardPath) : BoardPath(mapId);
    MapView = worldRoot ? InstantiateBoard(board, &worldRoot->GetTransform()) : nullptr;
    Find(MapReportControllerView, worldRoot);
    if (!MapReportPanelView || !MapView || !MapReportControllerView) {
        engine::Log::Error("ViewManager: the report scene lacks its panel, board or controller");
        return;
    }
    MapReportPanelView->Init(mapReportType, mapId);
    MapView->Init(MapMode::Report, nullptr);
    MapReportControllerView->Init(mapReportType, mapId);
}

// ---- scene unloaded -------------------------------------------------------------------------------------

void ViewManager::OnSceneUnloaded(const engine::Scene& scene) {
    const std::string& name = scene.Name();
    if (name == SceneName::Map) {
        if (auto callback = std::exchange(_reloadCallback, nullptr)) callback();
    } else if (name.find(SceneName::Dungeon) != std::string::npos || name == SceneName::DailySpin ||
               name == SceneName::Steal) {
        OpenMap(CurrentMapId);
    } else if (name == SceneName::Attack) {
        if (_reloadAttackMap)
            OpenAttackMap(_attackCount);
        else
            OpenMap(CurrentMapId);
    }
}

}  // namespace kvx
