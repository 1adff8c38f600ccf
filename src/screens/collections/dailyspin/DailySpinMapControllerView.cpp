#include "screens/collections/dailyspin/DailySpinMapControllerView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(DailySpinMapControllerView) {
    QV_BASE(BaseView);
}

void DailySpinMapControllerView::Init() {
    LogCall("DailySpinMapControllerView.Init");
}

void DailySpinMapControllerView::DespawnBall(engine::GameObject& ball) {
    LogCall("DailySpinMapControllerView.DespawnBall", ball.Name());
}

void DailySpinMapControllerView::CheckSpawnBall() {
    LogCall("DailySpinMapControllerView.CheckSpawnBall");
}

}  // namespace kvx
