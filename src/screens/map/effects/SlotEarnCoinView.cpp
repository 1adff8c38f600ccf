/*
 * Shows a coin amount on a plate for a fixed span of real time; Init fills the labels, and one
 * task fades everything in, waits, fades out with the callback and returns the object to the pool.
 */
#include "screens/map/effects/SlotEarnCoinView.h"

#include "engine/anim/ObjectTweens.h"
#include "framework/TextFormat.h"

#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(SlotEarnCoinView) {
    QV_BASE(SlotEarnEffect);
    QV_FIELD(RewardBase);
    QV_FIELD(RewardAmountTextMeshList);
    QV_FIELD(DespawnPeriod);
}

void SlotEarnCoinView::Init(std::int64_t rewardAmount, Callback callback, bool disableAnimation) {
    Begin(std::move(callback));
    if (disableAnimation) {
        // The callback is a member of this object, so the reference confirms that the object
        // outlived the return before it is called.
        engine::Ref<SlotEarnCoinView> self(this);
        ReturnToPool();
        if (self) CallBack();
        return;
    }
    const std::string amount = FormatGrouped(rewardAmount);
    for (const auto& label : RewardAmountTextMeshList)
        if (label) label->SetText(amount);
    StartTask(DespawnAnimation());
}

void SlotEarnCoinView::FadeTo(float alpha) {
    if (RewardBase) engine::TweenAlpha(*RewardBase, alpha, kFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled);
    for (const auto& label : RewardAmountTextMeshList)
        if (label) engine::TweenAlpha(*label, alpha, kFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled);
}

engine::Task SlotEarnCoinView::DespawnAnimation() {
    if (RewardBase) RewardBase->SetColor({1, 1, 1, 0});
    for (const auto& label : RewardAmountTextMeshList)
        if (label) label->SetAlpha(0);
    FadeTo(1);
    // With the default period this waits 2 - 0.5 = 1.5 s, fade-in included, since FadeTo does not
    // wait for its tweens.
    co_await engine::WaitRealtime(DespawnPeriod - kCallbackBeforeEnd);
    FadeTo(0);
    CallBack();
    co_await engine::WaitRealtime(kCallbackBeforeEnd);
    ReturnToPool();
}

}  // namespace kvx
