/*
 * Describes the steal controller with its MapParent field and logs its calls.
 */
#include "map/steal/StealControllerView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(StealControllerView) {
    QV_BASE(BaseView);
    QV_FIELD(MapParent);
}

void StealControllerView::Init(std::shared_ptr<StealMapInfo> stealMapInfo, int stealCount) {
    LogCall("StealControllerView.Init", stealMapInfo, stealCount);
}

// Only the ball's name is logged; the ball object itself is left as it is.
void StealControllerView::DespawnBall(engine::GameObject& ball) { LogCall("StealControllerView.DespawnBall", ball.Name()); }

}  // namespace kvx
