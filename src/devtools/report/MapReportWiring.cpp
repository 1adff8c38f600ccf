/*
 * Builds the report scene's world and starts its parts in a fixed order. AddMapReportWiring leaves
 * a callback with the ViewManager; when that runs, WireMapReport stores each part it finds or
 * instantiates in the ViewManager and only then calls Init on the panel, the board and the
 * controller, in that order.
 */
#include "devtools/report/MapReportWiring.h"

#include "devtools/report/MapReportControllerView.h"
#include "devtools/report/MapReportPanelView.h"
#include "engine/core/Log.h"
#include "screens/map/MapWiring.h"
#include "screens/map/board/MapView.h"
#include "screens/map/panels/UpgradeNodePanelView.h"
#include "ui/ViewManager.h"

#include <string>

namespace kvx {

namespace {

void WireMapReport(ViewManager& views, const LoadedScene& scene, MapReportType mapReportType, int mapId) {
    views.TakeUIPool(scene.uiRoot);
    Find(views.MapReportPanelView, scene.uiRoot, true);
    Find(views.UpgradeNodePanelView, scene.uiRoot, true);
    views.InstantiateWorldPool(scene.worldRoot, mapId);
    const std::string board =
        mapReportType == MapReportType::DailySpin ? std::string(kDailySpinBoardPath) : BoardPath(mapId);
    // Without a world root the board stays null, which the check below turns into a logged end of
    // the set-up.
    views.MapView = scene.worldRoot ? InstantiateBoard(board, &scene.worldRoot->GetTransform()) : nullptr;
    Find(views.MapReportControllerView, scene.worldRoot);
    // Init runs on all three or on none, so no half-wired report starts.
    if (!views.MapReportPanelView || !views.MapView || !views.MapReportControllerView) {
        engine::Log::Error("ViewManager: the report scene lacks its panel, board or controller");
        return;
    }
    views.MapReportPanelView->Init(mapReportType, mapId);
    views.MapView->Init(MapMode::Report, nullptr);
    views.MapReportControllerView->Init(mapReportType, mapId);
}

}  // namespace

void AddMapReportWiring(ViewManager& views) {
    // The callback holds the ViewManager by reference and is stored in it, so it must not be
    // called after that object is gone.
    views.SetMapReportWiring([&views](const LoadedScene& scene, MapReportType mapReportType, int mapId) {
        WireMapReport(views, scene, mapReportType, mapId);
    });
}

}  // namespace kvx
