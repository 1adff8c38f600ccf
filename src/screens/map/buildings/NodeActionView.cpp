/*
 * Plays the upgrade or repair animation once on the effect's animator; for another action type, or
 * without an animator, it does nothing and the current frame stays.
 */
#include "screens/map/buildings/NodeActionView.h"

namespace kvx {

QV_DEFINE_COMPONENT(NodeActionView) {
    QV_BASE(BaseView);
    QV_FIELD(NodeActionAnimator);
}

void NodeActionView::PlayAnimation(NodeActionType nodeActionType) {
    if (!NodeActionAnimator) return;
    if (nodeActionType == NodeActionType::Upgrade)
        NodeActionAnimator->PlayAnimation(NodeActionAnimationType::Upgrade, false);
    else if (nodeActionType == NodeActionType::Repair)
        NodeActionAnimator->PlayAnimation(NodeActionAnimationType::Repair, false);
}

}  // namespace kvx
