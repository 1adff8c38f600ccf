#include "devtools/report/MapReportPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(MapReportPanelView) {
    QV_BASE(BasePanelView);
}

void MapReportPanelView::Init(MapReportType mapReportType, int mapId) {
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
