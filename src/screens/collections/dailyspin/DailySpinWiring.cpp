/*
 * Registers a callback for the daily spin scene that finds the scene's views, initialises the
 * panel and the board, and starts the controller from the callback passed to TransitionOut. If a
 * required view is missing, it logs an error and initialises none of them.
 */
#include "screens/collections/dailyspin/DailySpinWiring.h"

#include "engine/core/Log.h"
#include "screens/collections/dailyspin/DailySpinMap.h"
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "screens/collections/dailyspin/DailySpinPanelView.h"
#include "screens/map/board/MapView.h"
#include "ui/SceneName.h"
#include "ui/ViewManager.h"

namespace kvx {

namespace {

void WireDailySpin(ViewManager& views, const LoadedScene& scene) {
    views.SetUpUIRoot(scene.uiRoot);
    Find(views.DailySpinPanelView, scene.uiRoot);
    Find(views.DailySpinMapControllerView, scene.worldRoot);
    Find(views.DailySpinMap, scene.worldRoot);
    Find(views.MapView, scene.worldRoot);
    if (!views.DailySpinPanelView || !views.DailySpinMapControllerView || !views.MapView) {
        engine::Log::Error("ViewManager: the daily spin scene lacks its panel, controller or board");
        return;
    }
    views.DailySpinPanelView->Init();
    views.MapView->Init(MapMode::Normal, nullptr);
    engine::Ref<DailySpinMapControllerView> controller = views.DailySpinMapControllerView;
    views.TransitionOut([controller] {
        // This runs later than the wiring, so the captured Ref is tested again in case the
        // controller has gone by then.
        if (controller) controller->Init();
    });
}

}  // namespace

void AddDailySpinWiring(ViewManager& views) {
    views.AddSceneWiring(SceneName::DailySpin, [&views](const LoadedScene& scene) { WireDailySpin(views, scene); });
}

}  // namespace kvx
