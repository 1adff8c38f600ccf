#include "screens/collections/dailyspin/DailySpinMapControllerView.h"

#include "screens/collections/dailyspin/DailySpinPanelView.h"
#include "screens/map/board/MapView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(DailySpinMapControllerView) {
    QV_BASE(BaseView);
}

void DailySpinMapControllerView::Init() {
    _pocketed = SubscribeToPockets(ViewManager(), [this](int index, BallType ballType, engine::GameObject& ball) {
        if (ballType != BallType::Map) return;
        auto* views = ViewManager();
        DespawnBall(ball);
        if (views && views->DailySpinPanelView) views->DailySpinPanelView->BallReachSlotIndexZone(index);
    });
    LogCall("DailySpinMapControllerView.Init");
}

void DailySpinMapControllerView::DespawnBall(engine::GameObject& ball) {
    LogCall("DailySpinMapControllerView.DespawnBall", ball.Name());
}

void DailySpinMapControllerView::CheckSpawnBall() {
    LogCall("DailySpinMapControllerView.CheckSpawnBall");
}

}  // namespace kvx
