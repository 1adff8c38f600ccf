/*
 * Picks one of four looping move animations from two stored facts, the load and the direction, and
 * plays it again whenever either changes. A loaded cart gives up its load only when the coming hit
 * completes the node's count.
 */
#include "screens/map/buildings/EarnOnceRewardNodeView.h"

#include "data/entities/Entities.h"

namespace kvx {

QV_DEFINE_COMPONENT(EarnOnceRewardNodeView) { QV_BASE(RewardNodeView); }

void EarnOnceRewardNodeView::UpdateHasReward(bool hasReward) {
    _hasReward = hasReward;
    PlayMoveAnimation(_back);
}

void EarnOnceRewardNodeView::PlayMoveAnimation(bool back) {
    if (!UserNode || UserNode->NeedRepair()) return;
    // Stored before the animator check, so the direction is kept even when there is nothing to
    // animate.
    _back = back;
    if (!NodeAnimator) return;
    if (back)
        NodeAnimator->PlayAnimation(_hasReward ? NodeAnimationType::MoveBackWithReward : NodeAnimationType::MoveBack, true);
    else
        NodeAnimator->PlayAnimation(_hasReward ? NodeAnimationType::MoveWithReward : NodeAnimationType::Move, true);
}

void EarnOnceRewardNodeView::OnNeedRepairChanged(bool changeState) {
    RewardNodeView::OnNeedRepairChanged(changeState);
    if (changeState && !UserNode->NeedRepair()) PlayMoveAnimation(_back);
}

void EarnOnceRewardNodeView::CheckEarnReward() {
    const auto& node = UserNode->Node();
    // With a trigger count of 5 only a hit at count 4 goes on; at 2 the load and the count both
    // stay.
    if (!_hasReward || !node || UserNode->CurrentHitCount() != node->TriggerHitCount - 1) return;
    _hasReward = false;
    PlayMoveAnimation(_back);
    RewardNodeView::CheckEarnReward();  // its one hit completes the count and pays
    PlayMoveAnimation(_back);
}

}  // namespace kvx
