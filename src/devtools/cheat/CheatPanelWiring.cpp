#include "devtools/cheat/CheatPanelWiring.h"

#include "devtools/cheat/CheatPanelView.h"
#include "ui/SceneName.h"
#include "ui/ViewManager.h"

namespace kvx {

void AddCheatPanelWiring(ViewManager& views) {
    views.AddSceneWiring(SceneName::Map, [&views](const LoadedScene& scene) {
        Find(views.CheatPanelView, scene.uiRoot, true);
    });
}

}  // namespace kvx
