#include "devtools/report/MapReportControllerView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(MapReportControllerView) {
    QV_BASE(BaseView);
}

void MapReportControllerView::Init(MapReportType mapReportType, int mapId) {
    LogCall("MapReportControllerView.Init", mapReportType, mapId);
}

void MapReportControllerView::DespawnBall(engine::GameObject& ball) {
    LogCall("MapReportControllerView.DespawnBall", ball.Name());
}

}  // namespace kvx
