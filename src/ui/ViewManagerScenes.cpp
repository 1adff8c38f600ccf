// The view manager's scene events: the table of scene wirings run once a scene has loaded, the wiring
// kit the screens' wirings use, and opening the next mode once one has unloaded.
#include "ui/ViewManager.h"

#include "engine/Platform.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "ui/SceneName.h"
#include "ui/intro/ConfirmGuestPanelView.h"
#include "ui/intro/CreatePlayerPanelView.h"
#include "ui/intro/IntroPanelView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/panels/LoadingScreenView.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/tutorial/TutorialListView.h"

#include <string>

namespace kvx {

namespace {

// Builds the resource path of a map's world pool: map 3 gives
// "Prefabs/World/Pool/Map3PoolManager". The prefab must carry exactly this name, as
// InstantiateWorldPool has no other way to find it.
std::string PoolPath(int mapId) { return "Prefabs/World/Pool/Map" + std::to_string(mapId) + "PoolManager"; }

}  // namespace

// Looks through the scene's root objects only, not their children. The first root of each name
// wins when a name occurs twice, and a root that is not there leaves its pointer null, which the
// wirings have to accept.
LoadedScene LoadedScene::Of(const engine::Scene& scene) {
    LoadedScene loaded{scene};
    for (engine::GameObject* root : scene.RootObjects()) {
        if (!loaded.uiRoot && root->Name() == SceneName::UIRoot) loaded.uiRoot = root;
        if (!loaded.worldRoot && root->Name() == SceneName::WorldRoot) loaded.worldRoot = root;
    }
    return loaded;
}

// Loads the original by path and returns a copy of it placed under the parent. A path without a
// resource is logged and gives null, so callers must test the result.
engine::GameObject* InstantiateResource(const std::string& path, engine::Transform* parent) {
    engine::GameObject* original = engine::Platform::Current().GetResources().Load(path);
    if (!original) {
        engine::Log::Error("ViewManager: no resource \"{}\"", path);
        return nullptr;
    }
    return &engine::GameObject::Instantiate(*original, parent);
}

// ---- the table of scene wirings -----------------------------------------------------------------------

ViewManager::ViewManager() { AddOwnSceneWirings(); }

// Appends to the table, so wirings run in the order they were added. The name is copied into a
// string because the view passed in may not outlive the call.
void ViewManager::AddSceneWiring(std::string_view sceneName, SceneWiring wire, SceneMatch match) {
    sceneWirings_.push_back({std::string(sceneName), match, std::move(wire)});
}

// Runs every entry that matches, not just the first, so one scene can take both an exact and a
// prefix wiring. The result tells whether an entry matched, even one whose function is empty; an
// invalid scene gives false.
bool ViewManager::RunSceneWirings(const engine::Scene& scene) {
    if (!scene.IsValid()) return false;
    const std::string& name = scene.Name();
    const LoadedScene loaded = LoadedScene::Of(scene);
    bool wired = false;
    // By index: a wiring may add to the table.
    for (std::size_t i = 0; i < sceneWirings_.size(); ++i) {
        const SceneWiringEntry& entry = sceneWirings_[i];
        // A prefix entry "Arena" would take "Arena" and "Arena7"; an exact entry "Arena" would
        // take only the first.
        const bool matches = entry.match == SceneMatch::Prefix ? name.starts_with(entry.name) : name == entry.name;
        if (!matches) continue;
        wired = true;
        // Runs from a copy: a wiring that adds to the table can make it grow and move its entries,
        // and with them the function being executed. The entry reference must not be used after
        // the call for the same reason.
        SceneWiring wire = entry.wire;
        if (wire) wire(loaded);
    }
    return wired;
}

// Called from the constructor, so these two entries stand in the table ahead of those added later.
void ViewManager::AddOwnSceneWirings() {
    AddSceneWiring(SceneName::Tutorial, [this](const LoadedScene& loaded) { WireTutorial(loaded.uiRoot); });
    AddSceneWiring(SceneName::Intro, [this](const LoadedScene& loaded) { WireIntro(loaded.uiRoot); });
}

// ---- scene loaded ---------------------------------------------------------------------------------------

void ViewManager::OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode) {
    if (LoadingScreenView && LoadingScreenView->GetGameObject().ActiveSelf()) LoadingScreenView->PlayCloseAnimation();
    if (!RunSceneWirings(scene)) engine::Log::Warning("ViewManager: no wiring for the scene \"{}\"", scene.Name());
}

// Accepts a null root, and a root without a canvas of its own is left alone.
void ViewManager::SetCanvasCamera(engine::GameObject* uiRoot) {
    auto* canvas = uiRoot ? uiRoot->GetComponent<engine::Canvas>() : nullptr;
    if (canvas) canvas->SetWorldCamera(_uiCamera.Get());
}

void ViewManager::TakeUIPool(engine::GameObject* uiRoot) {
    Find(ActiveUIPoolManager, uiRoot);
    if (ActiveUIPoolManager) ActiveUIPoolManager->Init();
}

void ViewManager::SetUpUIRoot(engine::GameObject* uiRoot) {
    TakeUIPool(uiRoot);
    SetCanvasCamera(uiRoot);
}

void ViewManager::InstantiateWorldPool(engine::GameObject* worldRoot, int mapId) {
    // Cleared first, so that a missing world root or prefab leaves no pool rather than the one of
    // the scene before.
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

// Gives the set-up step to the overlay along with the transition. Without an overlay the step runs
// at once, so a scene is still set up when there is nothing to animate.
void ViewManager::TransitionOut(Action setUp) {
    if (GameOverlayView)
        GameOverlayView->CheckShowTransitionOut(std::move(setUp));
    else if (setUp)
        setUp();
}

void ViewManager::WireTutorial(engine::GameObject* uiRoot) {
    SetCanvasCamera(uiRoot);
    Find(TutorialListView, uiRoot, true);
    if (TutorialListView) TutorialListView->Init();
    TransitionOut({});
}

// The three panels are looked up, but only the intro panel is initialised here. That happens
// before the transition out is requested.
void ViewManager::WireIntro(engine::GameObject* uiRoot) {
    SetCanvasCamera(uiRoot);
    Find(IntroPanelView, uiRoot, true);
    Find(ConfirmGuestPanelView, uiRoot, true);
    Find(CreatePlayerPanelView, uiRoot, true);
    if (IntroPanelView) IntroPanelView->Init();
    TransitionOut({});
}

// ---- scene unloaded -------------------------------------------------------------------------------------

void ViewManager::OnSceneUnloaded(const engine::Scene& scene) {
    const std::string& name = scene.Name();
    if (name == SceneName::Map) {
        // The callback is taken out of the field before it runs: it is called once per request,
        // and one that sets a new reload callback does not have it wiped afterwards. With none
        // set, unloading the map opens nothing here.
        if (auto callback = std::exchange(_reloadCallback, nullptr)) callback();
    } else if (name.find(SceneName::Dungeon) != std::string::npos || name == SceneName::DailySpin ||
               name == SceneName::Steal) {
        // A dungeon scene is recognised by its name containing the dungeon name at any place,
        // while the daily spin and steal scenes must match in full.
        OpenMap(CurrentMapId);
    } else if (name == SceneName::Attack) {
        // An attack scene that unloads in order to be reloaded leads to the next attack map with
        // the stored count; otherwise the player returns to the current map. The flag is only read
        // here, not reset.
        if (_reloadAttackMap)
            OpenAttackMap(_attackCount);
        else
            OpenMap(CurrentMapId);
    }
}

}  // namespace kvx
