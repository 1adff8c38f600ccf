// The three-stage looks of map 1's blacksmith and farm, by the node's hit count.
#include "data/entities/Entities.h"
#include "map/scenery/Map1Blacksmith.h"
#include "map/scenery/Map1Farm.h"

namespace kvx {

QV_DEFINE_COMPONENT(Map1Blacksmith) { QV_BASE(RewardNodeView); }
QV_DEFINE_COMPONENT(Map1Farm) { QV_BASE(RewardNodeView); }

namespace {

// `once` then `loop` queued behind it, looping.
void PlayThen(NodeAnimator& animator, std::string_view once, std::string_view loop) {
    animator.PlayAnimation(once, false);
    animator.AppendAnimation(loop, true);
}

}  // namespace

void Map1Blacksmith::UpdateNodeAppearance(bool animate) {
    if (!NodeAnimator) return;
    switch (UserNode->CurrentHitCount()) {
        case 2:
            if (animate)
                PlayThen(*NodeAnimator, NodeAnimationType::State2To3, NodeAnimationType::State3);
            else
                NodeAnimator->PlayAnimation(NodeAnimationType::State3, true);
            break;
        case 1:
            NodeAnimator->PlayAnimation(NodeAnimationType::State2, true);
            break;
        case 0:
            if (!animate) {
                NodeAnimator->PlayAnimation(NodeAnimationType::State1, true);
            } else {
                if (NodeAnimator->CurrentAnimation == NodeAnimationType::State3)
                    NodeAnimator->PlayAnimation(NodeAnimationType::State3Collect, false);
                NodeAnimator->AppendAnimation(NodeAnimationType::State1, true);
            }
            break;
        default:
            break;
    }
}

void Map1Farm::UpdateNodeAppearance(bool animate) {
    if (!NodeAnimator) return;
    switch (UserNode->CurrentHitCount()) {
        case 2:
            if (animate)
                PlayThen(*NodeAnimator, NodeAnimationType::State2To3, NodeAnimationType::State3);
            else
                NodeAnimator->PlayAnimation(NodeAnimationType::State3, true);
            break;
        case 1:
            if (animate)
                PlayThen(*NodeAnimator, NodeAnimationType::State1To2, NodeAnimationType::State2);
            else
                NodeAnimator->PlayAnimation(NodeAnimationType::State2, true);
            break;
        case 0:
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
