// The three-stage looks of map 1's blacksmith and farm, by the node's hit count.
#include "data/entities/Entities.h"
#include "map/buildings/BuildingLooks.h"
#include "map/scenery/Map1Blacksmith.h"
#include "map/scenery/Map1Farm.h"

namespace kvx {

QV_DEFINE_COMPONENT(Map1Blacksmith) { QV_BASE(RewardNodeView); }
QV_DEFINE_COMPONENT(Map1Farm) { QV_BASE(RewardNodeView); }

namespace {

// Stage 3 (hit count 2), the same for both: into it after a counted hit, set at once otherwise.
void ShowStage3(NodeAnimator& animator, bool animate) {
    // The animated path goes through State2To3 before State3; the other starts State3 directly, so
    // a refreshed view does not replay the transition.
    if (animate)
        PlayThen(animator, NodeAnimationType::State2To3, NodeAnimationType::State3);
    else
        animator.PlayAnimation(NodeAnimationType::State3, true);
}

}  // namespace

// Picks the animation from the node's hit count. Counts of 0, 1 and 2 map to State1, State2 and
// State3, and any other count leaves the current animation running. UserNode must be set once
// there is an animator, as it is read without a check.
void Map1Blacksmith::UpdateNodeAppearance(bool animate) {
    if (!NodeAnimator) return;
    switch (UserNode->CurrentHitCount()) {
        case 2:
            ShowStage3(*NodeAnimator, animate);
            break;
        case 1:
            // The blacksmith has no transition into stage 2, so animate makes no difference here.
            NodeAnimator->PlayAnimation(NodeAnimationType::State2, true);
            break;
        case 0:
            if (!animate) {
                NodeAnimator->PlayAnimation(NodeAnimationType::State1, true);
            } else {
                // The collect animation fits only when stage 3 is on show. From any other
                // animation it is left out and State1 is just queued.
                if (NodeAnimator->CurrentAnimation == NodeAnimationType::State3)
                    NodeAnimator->PlayAnimation(NodeAnimationType::State3Collect, false);
                // Appended rather than played, so that State3Collect is not cut off.
                NodeAnimator->AppendAnimation(NodeAnimationType::State1, true);
            }
            break;
        default:
            break;
    }
}

// Maps hit counts to stages as the blacksmith does, but with a transition into stage 2 as well.
// Animated counts of 1, 2 and 0 give State1To2 then State2, State2To3 then State3, and
// State3Collect then State1.
void Map1Farm::UpdateNodeAppearance(bool animate) {
    if (!NodeAnimator) return;
    switch (UserNode->CurrentHitCount()) {
        case 2:
            ShowStage3(*NodeAnimator, animate);
            break;
        case 1:
            if (animate)
                PlayThen(*NodeAnimator, NodeAnimationType::State1To2, NodeAnimationType::State2);
            else
                NodeAnimator->PlayAnimation(NodeAnimationType::State2, true);
            break;
        case 0:
            // Unlike the blacksmith, this plays the collect animation whatever is on show.
            if (animate)
                PlayThen(*NodeAnimator, NodeAnimationType::State3Collect, NodeAnimationType::State1);
            else
                NodeAnimator->PlayAnimation(NodeAnimationType::State1, true);
            break;
        default:
            break;
    }
}

}  // namespace kvx
