/*
 * Runs a reward banner as one timed task: Init stores the callback and the amount, fills the
 * labels and starts PlayAnimation, which glows, waits, may start a tutorial, calls back and
 * returns the object to its pool.
 */
#include "screens/map/effects/SlotEarnAnimationView.h"

#include "framework/Constants.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(SlotEarnAnimationView) {
    QV_BASE(SlotEarnEffect);
    QV_FIELD(WaitTime);
    QV_FIELD(BackgroundGlow);
    QV_FIELD(RewardAmountText);
    QV_FIELD(RewardAmountTextMeshList);
    QV_FIELD(TransitionOut);
}

void SlotEarnAnimationView::Init(std::string rewardType, std::int64_t rewardAmount, Callback callback,
                                 bool disableAnimation) {
    Begin(std::move(callback));
    _rewardAmount = rewardAmount;
    _rewardType = std::move(rewardType);
    // This way out leaves sound, labels and task untouched; End itself calls back and then returns
    // the object to the pool.
    if (disableAnimation) {
        End();
        return;
    }
    PlayStartSound();
    const std::string amount = FormatGrouped(rewardAmount);
    if (RewardAmountText) RewardAmountText->SetText(amount);
    for (const auto& label : RewardAmountTextMeshList)
        if (label) label->SetText(amount);
    StartTask(PlayAnimation());
}

engine::Task SlotEarnAnimationView::PlayAnimation() {
    GlowIn(BackgroundGlow.Get());
    co_await engine::WaitSeconds(WaitTime);
    if (auto rules = UserService()) {
        if (_rewardType == SlotRewardType::Attack) rules->CheckStartTutorial(TutorialId::AttackDialog);
        if (_rewardType == SlotRewardType::Steal) rules->CheckStartTutorial(TutorialId::StealDialog);
    }
    if (TransitionOut) {
        GlowOut(BackgroundGlow.Get());
        co_await engine::WaitSeconds(kAfterGlowOutSeconds);
    } else {
        co_await engine::WaitSeconds(kNoTransitionOutSeconds);
    }
    CallBack();
    // With WaitTime 2 and a glow-out of 0.5 s the callback comes at 2.5 s, so a "Steal" banner
    // leaves at 4 s and the others right after the callback.
    if (_rewardType == SlotRewardType::Steal) co_await engine::WaitSeconds(kStealHoldSeconds);
    ReturnToPool();
}

}  // namespace kvx
