/*
 * Prepares the map, steal and attack scenes for play: finds their views, stores them in the fields
 * of the shared ViewManager, builds a board for the map and the steal, and initialises the views.
 * AddMapWirings only stores a callback per scene; the work happens when one is run with a loaded
 * scene. The map and steal wirings go from UI root to panels, world pool, controller and board,
 * because the board hangs under the controller's MapParent. They start their controller from a
 * transition callback, whereas the attack wiring does so directly. A missing piece is logged and
 * ends the wiring before any Init.
 */
#include "screens/map/MapWiring.h"

#include "engine/core/Log.h"
#include "rules/InfoRecords.h"
#include "rules/UserService.h"
#include "screens/collections/cards/CardDetailPanelView.h"
#include "screens/collections/cards/CardSetIndexPanelView.h"
#include "screens/collections/cards/CardSetPanelView.h"
#include "screens/collections/pets/PetPanelView.h"
#include "screens/collections/quests/QuestPanelView.h"
#include "screens/collections/store/PurchaseEnergyPanelView.h"
#include "screens/collections/store/PurchaseMapPiecePanelView.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/attack/AttackControllerView.h"
#include "screens/map/attack/AttackPanelView.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/board/MapView.h"
#include "screens/map/history/AttackNotificationPanelView.h"
#include "screens/map/history/HistoryPanelView.h"
#include "screens/map/panels/SelectMapPanelView.h"
#include "screens/map/panels/ToggleEnergyPanelView.h"
#include "screens/map/panels/UpgradeNodePanelView.h"
#include "screens/map/steal/StealControllerView.h"
#include "screens/map/steal/StealPanelView.h"
#include "ui/SceneName.h"
#include "ui/ViewManager.h"
#include "ui/menu/LeftMenuPanelView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/social/EarnFBEnergyPanelView.h"
#include "ui/social/FBConnectPanelView.h"

#include <memory>

namespace kvx {

// Map 3 gives "Prefabs/World/Map/Map3". The number is appended without padding or a range check.
std::string BoardPath(int mapId) { return "Prefabs/World/Map/Map" + std::to_string(mapId); }

MapView* InstantiateBoard(const std::string& path, engine::Transform* parent) {
    engine::GameObject* board = InstantiateResource(path, parent);
    if (!board) return nullptr;
    board->GetTransform().SetLocalPosition({0, 0, 0});
    board->GetTransform().SetLocalScale({1, 1, 1});
    auto* view = board->GetComponent<MapView>();
    if (!view) engine::Log::Error("ViewManager: the board \"{}\" has no MapView", path);
    return view;
}

namespace {

void WireMap(ViewManager& views, const LoadedScene& scene) {
    engine::GameObject* uiRoot = scene.uiRoot;
    views.SetUpUIRoot(uiRoot);
    Find(views.MapPanelView, uiRoot, true);
    Find(views.QuestPanelView, uiRoot, true);
    Find(views.LeftMenuPanelView, uiRoot, true);
    Find(views.UpgradeNodePanelView, uiRoot, true);
    Find(views.PurchaseMapPiecePanelView, uiRoot, true);
    Find(views.ToggleEnergyPanelView, uiRoot, true);
    Find(views.SelectMapPanelView, uiRoot, true);
    Find(views.PurchaseEnergyPanelView, uiRoot, true);
    Find(views.AttackNotificationPanelView, uiRoot, true);
    Find(views.FBConnectPanelView, uiRoot, true);
    Find(views.EarnFBEnergyPanelView, uiRoot, true);
    Find(views.CardSetIndexPanelView, uiRoot, true);
    Find(views.CardSetPanelView, uiRoot, true);
    Find(views.CardDetailPanelView, uiRoot, true);
    Find(views.PetPanelView, uiRoot, true);
    views.InstantiateWorldPool(scene.worldRoot, views.CurrentMapId);
    Find(views.MapControllerView, scene.worldRoot);
    // The controller has to be found first, since its MapParent becomes the board's parent. If
    // either is missing, MapView is overwritten with null, so a board left from an earlier scene
    // cannot pass the check below.
    views.MapView = views.MapControllerView && views.MapControllerView->MapParent
                        ? InstantiateBoard(BoardPath(views.CurrentMapId), views.MapControllerView->MapParent.Get())
                        : nullptr;
    if (!views.MapPanelView || !views.MapControllerView || !views.MapView) {
        engine::Log::Error("ViewManager: the map scene lacks its panel, controller or board");
        return;
    }
    views.MapPanelView->Init(views.CurrentMapId);
    views.MapView->Init(MapMode::Normal, nullptr);
    engine::Ref<MapPanelView> panel = views.MapPanelView;
    engine::Ref<MapControllerView> controller = views.MapControllerView;
    // The panel and the board are initialised by now; the pop-up check and the controller's Init
    // wait for this callback. The Refs are copied in and tested when it runs, because the views
    // may be gone by then.
    views.TransitionOut([panel, controller] {
        if (panel) panel->CheckShowInitPopup();
        if (controller) controller->Init();
    });
}

void WireSteal(ViewManager& views, const LoadedScene& scene) {
    std::shared_ptr<StealMapInfo> info = views.UserService()->GetStealMapInfo();
    views.SetUpUIRoot(scene.uiRoot);
    Find(views.StealPanelView, scene.uiRoot);
    // Without a target the current map's number stands in, so the steps up to the check can run
    // while info is null. With a target on map 4 and the player on map 2, both the pool and the
    // board are those of map 4.
    const int mapId = info ? info->MapId : views.CurrentMapId;
    views.InstantiateWorldPool(scene.worldRoot, mapId);
    Find(views.StealControllerView, scene.worldRoot);
    views.MapView = views.StealControllerView && views.StealControllerView->MapParent
                        ? InstantiateBoard(BoardPath(mapId), views.StealControllerView->MapParent.Get())
                        : nullptr;
    if (!views.StealPanelView || !views.StealControllerView || !views.MapView || !info) {
        // Nothing to steal from: the cover is lifted on the way back to the map, not kept for ever.
        engine::Log::Error("ViewManager: the steal scene lacks its panel, controller, pool, board or target; the map opens again");
        // The callback reaches the view manager by reference, hence the WhileAlive wrapper around
        // it. Without an overlay to run it, it is called at once.
        ViewManager::Action back = views.WhileAlive([&views] { views.CloseStealMap(); });
        if (views.GameOverlayView)
            views.GameOverlayView->CheckShowStealTransitionOut(info, std::move(back));
        else
            back();
        return;
    }
    engine::Ref<MapView> board = views.MapView;
    engine::Ref<StealControllerView> controller = views.StealControllerView;
    engine::Ref<StealPanelView> panel = views.StealPanelView;
    const int stealCount = views.StealCount();
    // The closure shares ownership of info, which keeps the UserNodeList whose address goes to the
    // board alive as long as the closure exists. The steal count was read beforehand and is copied
    // in, so a later change does not reach the controller.
    auto setUp = [board, controller, panel, info, stealCount] {
        if (board) board->Init(MapMode::Steal, &info->UserNodeList);
        if (controller) controller->Init(info, stealCount);
        if (panel) panel->Init(info);
    };
    if (views.GameOverlayView)
        views.GameOverlayView->CheckShowStealTransitionOut(info, std::move(setUp));
    else
        setUp();
}

void WireAttack(ViewManager& views, const LoadedScene& scene) {
    std::shared_ptr<AttackMapInfo> info = views.UserService()->GetAttackMapInfo();
    views.SetUpUIRoot(scene.uiRoot);
    Find(views.AttackPanelView, scene.uiRoot);
    // The pool is taken without a map number, and no board is built in this wiring, so
    // views.MapView is left as it was.
    views.TakeWorldPool(scene.worldRoot);
    Find(views.AttackControllerView, scene.worldRoot);
    if (!views.AttackPanelView || !views.AttackControllerView || !info) {
        engine::Log::Error("ViewManager: the attack scene lacks its panel or controller, or there is no target");
        return;
    }
    // The attack panel uncovers the screen as part of its entrance.
    views.AttackControllerView->Init(info, views.AttackCount());
    // This comes last because it uncovers the screen, and the controller must already have its
    // target and attack count.
    views.AttackPanelView->Init(info);
}

}  // namespace

void AddMapWirings(ViewManager& views) {
    // The main scene needs a single lookup, made over the whole scene and not from its UI root.
    views.AddSceneWiring(SceneName::Main, [&views](const LoadedScene& scene) {
        FindInScene(views.HistoryPanelView, scene.scene);
    });
    views.AddSceneWiring(SceneName::Map, [&views](const LoadedScene& scene) { WireMap(views, scene); });
    views.AddSceneWiring(SceneName::Steal, [&views](const LoadedScene& scene) { WireSteal(views, scene); });
    views.AddSceneWiring(SceneName::Attack, [&views](const LoadedScene& scene) { WireAttack(views, scene); });
}

}  // namespace kvx
