/*
 * Starts a pooled rock's look: the entry plays once, the loop follows and the tint is set, if
 * there is an animator.
 */
#include "screens/dungeons/Dungeon1Obstacle.h"

namespace kvx {

QV_DEFINE_COMPONENT(Dungeon1Obstacle) {
    QV_FIELD(Collider2D);
    QV_FIELD(RockAnimator);
}

void Dungeon1Obstacle::Init() {
    if (!RockAnimator) return;
    RockAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
    RockAnimator->AppendAnimation(TransitionAnimationType::Loop, true);
    RockAnimator->SetColor(kTint);
}

}  // namespace kvx
