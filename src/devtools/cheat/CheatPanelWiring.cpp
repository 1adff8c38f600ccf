/*
 * Adds a step to the map scene's wiring that finds the cheat panel and ties the map screen's
 * button to its Toggle.
 */
#include "devtools/cheat/CheatPanelWiring.h"

#include "devtools/cheat/CheatPanelView.h"
#include "screens/map/MapPanelView.h"
#include "ui/SceneName.h"
#include "ui/ViewManager.h"

namespace kvx {

void AddCheatPanelWiring(ViewManager& views) {
    views.AddSceneWiring(SceneName::Map, [&views](const LoadedScene& scene) {
        Find(views.CheatPanelView, scene.uiRoot, true);
        CheatPanelView* cheat = views.CheatPanelView.Get();
        MapPanelView* screen = FirstOf<MapPanelView>(scene.uiRoot, true);
        // SubscribeWhileAlive ties the subscription to the panel, whose raw pointer the lambda
        // holds.
        if (cheat && screen) cheat->SubscribeWhileAlive(screen->CheatButtonClicked, [cheat] { cheat->Toggle(); });
    });
}

}  // namespace kvx
