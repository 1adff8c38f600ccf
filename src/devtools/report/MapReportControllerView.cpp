#include "devtools/report/MapReportControllerView.h"

#include "devtools/report/MapReportPanelView.h"
#include "screens/map/board/MapView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(MapReportControllerView) {
    QV_BASE(BaseView);
}

void MapReportControllerView::Init(MapReportType mapReportType, int mapId) {
    _pocketed = SubscribeToPockets(ViewManager(), [this](int index, BallType ballType, engine::GameObject& ball) {
        if (ballType != BallType::Map) return;
        auto* views = ViewManager();
        DespawnBall(ball);
        if (views && views->MapReportPanelView) views->MapReportPanelView->BallReachSlotIndexZone(index);
    });
    LogCall("MapReportControllerView.Init", mapReportType, mapId);
}

void MapReportControllerView::DespawnBall(engine::GameObject& ball) {
    LogCall("MapReportControllerView.DespawnBall", ball.Name());
}

}  // namespace kvx
