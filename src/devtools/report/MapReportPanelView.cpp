#include "devtools/report/MapReportPanelView.h"

#include "screens/map/board/MapView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(MapReportPanelView) {
    QV_BASE(BasePanelView);
}

void MapReportPanelView::Init(MapReportType mapReportType, int mapId) {
    auto* views = ViewManager();
    MapView* board = views ? views->MapView.Get() : nullptr;
    _dungeonHits = board ? board->DungeonHitInReport.Subscribe([this] { UpdateDungeonHitCount(); }) : engine::Subscription();
    Show();
    LogCall("MapReportPanelView.Init", mapReportType, mapId);
}

void MapReportPanelView::BallReachSlotIndexZone(int index) {
    LogCall("MapReportPanelView.BallReachSlotIndexZone", index);
}

void MapReportPanelView::UpdateDungeonHitCount() {
    ++_dungeonHitCount;
}

}  // namespace kvx
