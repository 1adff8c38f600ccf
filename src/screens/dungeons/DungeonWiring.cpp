/*
 * Connects a loaded dungeon scene to the view manager: the three views are found under the scene's
 * roots, then initialised in a fixed order before the transition out. One missing view ends the
 * wiring with an error before any Init.
 */
#include "screens/dungeons/DungeonWiring.h"

#include "engine/core/Log.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonPanelView.h"
#include "screens/dungeons/DungeonView.h"
#include "ui/SceneName.h"
#include "ui/ViewManager.h"

namespace kvx {

namespace {

void WireDungeon(ViewManager& views, const LoadedScene& scene) {
    views.SetUpUIRoot(scene.uiRoot);
    Find(views.DungeonPanelView, scene.uiRoot, true);
    views.TakeWorldPool(scene.worldRoot);
    Find(views.DungeonControllerView, scene.worldRoot);
    Find(views.DungeonView, scene.worldRoot);
    if (!views.DungeonPanelView || !views.DungeonControllerView || !views.DungeonView) {
        engine::Log::Error("ViewManager: the dungeon scene lacks its panel, controller or board");
        return;
    }
    // The panel goes first because its Init links the map's dungeon level, which Dungeon2's Init
    // then reads from the map row.
    views.DungeonPanelView->Init(views.CurrentMapId);
    views.DungeonControllerView->Init();
    views.DungeonView->Init(views.DungeonControllerView.Get(), views.CurrentMapId);
    views.TransitionOut({});
}

}  // namespace

void AddDungeonWiring(ViewManager& views) {
    views.AddSceneWiring(SceneName::Dungeon, [&views](const LoadedScene& scene) { WireDungeon(views, scene); },
                         SceneMatch::Prefix);
}

}  // namespace kvx
