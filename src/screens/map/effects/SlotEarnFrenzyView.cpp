/*
 * Shows the frenzy banner for a fixed real time, then asks for the tutorial and ends. The wait
 * doesn't depend on the animator, so the callback comes at the same moment without one.
 */
#include "screens/map/effects/SlotEarnFrenzyView.h"

#include "framework/Constants.h"
#include "rules/UserService.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(SlotEarnFrenzyView) {
    QV_BASE(SlotEarnEffect);
    QV_FIELD(TransitionAnimator);
}

void SlotEarnFrenzyView::Init(Callback callback, bool disableAnimation) {
    Begin(std::move(callback));
    if (disableAnimation) {
        End();
        return;
    }
    PlayStartSound();
    StartTask(PlayAnimation());
}

engine::Task SlotEarnFrenzyView::PlayAnimation() {
    if (TransitionAnimator) TransitionAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
    co_await engine::WaitRealtime(kBannerSeconds);
    // This precedes End, which runs the callback and gives the object up.
    if (auto rules = UserService()) rules->CheckStartTutorial(TutorialId::FrenzyDialog);
    End();
}

}  // namespace kvx
