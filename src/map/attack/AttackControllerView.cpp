/*
 * Describes the attack controller to the type system as a BaseView, and logs the target and attack
 * count.
 */
#include "map/attack/AttackControllerView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(AttackControllerView) {
    QV_BASE(BaseView);
}

void AttackControllerView::Init(std::shared_ptr<AttackMapInfo> attackMapInfo, int attackCount) {
    LogCall("AttackControllerView.Init", attackMapInfo, attackCount);
}

}  // namespace kvx
