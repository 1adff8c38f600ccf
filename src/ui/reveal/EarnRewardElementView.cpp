/*
 * Shows one reward either as a card or as an icon with an amount or a timer, then fades it in.
 * Init picks the form by reward type, puts the element under its parent and starts Appear, which
 * plays the sound and the animations. The card's rarity is kept from Init on, so that a later
 * PlayEarnStarAnimation knows how many stars to throw.
 */
#include "ui/reveal/EarnRewardElementView.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/reveal/RevealSteps.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <string_view>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(EarnRewardElementView) {
    QV_BASE(BaseElementView);
    QV_FIELD(TopContainer);
    QV_FIELD(BackgroundGlow);
    QV_FIELD(ForegroundStar);
    QV_FIELD(AppearAnimator);
    QV_FIELD(RewardContainer);
    QV_FIELD(RewardIcon);
    QV_FIELD(RewardIconOutline);
    QV_FIELD(RewardAmountText);
    QV_FIELD(RewardTimerText);
    QV_FIELD(CardContainer);
    QV_FIELD(CardIcon);
    QV_FIELD(CardFrame);
    QV_FIELD(CardStarGrid);
    QV_FIELD(CardStarList);
    QV_FIELD(CardNewContainer);
}

namespace {

constexpr std::string_view kAppearSound = "SFX_reward_appear";

}  // namespace

void EarnRewardElementView::Init(std::shared_ptr<::kvx::Reward> reward, engine::Transform* parent) {
    _reward = std::move(reward);
    // Cleared first, so an element reused for a reward that is not a card throws no stars: the
    // loop in ThrowStars does not run at 0.
    _rarity = 0;
    if (_reward) {
        if (_reward->RewardType == RewardType::Card)
            ShowCard(*_reward);
        else
            ShowOther(*_reward);
    }
    GetTransform().SetParent(parent, true);
    // The local position is measured from the parent, so it is zeroed only after the parent is
    // set.
    GetTransform().SetLocalPosition({0, 0, 0});
    // Hidden from the first frame on; the appear routine starts with the next one.
    if (TopContainer) TopContainer->SetAlpha(0);
    StartTask(Appear());
}

void EarnRewardElementView::ScaleGlows(float scale) {
    for (const auto& glow : {BackgroundGlow, ForegroundStar})
        if (glow) glow->GetTransform().SetLocalScale({scale, scale, scale});
}

void EarnRewardElementView::ShowCard(const ::kvx::Reward& reward) {
    ScaleGlows(kCardGlowScale);
    SetShown(RewardContainer, false);
    SetShown(CardContainer, true);
    auto rules = UserService();
    // The shared pointer keeps the card alive while Show works with the raw one. An unknown card
    // is still shown, as a face of rarity 0.
    std::shared_ptr<Card> card = rules ? rules->GetCard(reward.RewardReferenceId) : nullptr;
    if (!card) engine::Log::Warning("reward reveal: no card {}", reward.RewardReferenceId);
    _rarity = card ? card->Rarity : 0;
    Face().Show(ViewManager(), card.get(), reward.IsNew);
}

// The values follow the order of CardFace's fields, so reordering those means changing this line
// too. The face points into this element, its star list included, and must not outlive it; it is
// built anew for each use.
CardFace EarnRewardElementView::Face() const {
    return {CardIcon.Get(), CardFrame.Get(), CardStarGrid.Get(), &CardStarList, CardNewContainer.Get()};
}

void EarnRewardElementView::ShowOther(const ::kvx::Reward& reward) {
    ScaleGlows(kGlowScale);
    SetShown(RewardContainer, true);
    SetShown(CardContainer, false);
    auto* views = ViewManager();
    if (views) ShowRewardIcon(*views, reward.RewardType, reward.RewardReferenceId, RewardIcon.Get(),
                              RewardIconOutline.Get());
    const std::string& type = reward.RewardType;
    const std::int64_t amount = TruncateToInt64(reward.RewardAmount);
    // At most one of the two texts shows. TimesFive is timed, so its amount is formatted as a
    // duration; a chest or a pet is neither timed nor counted, which hides both.
    const bool timed = type == RewardType::TimesFive || type == RewardType::TimesFiveAndTen;
    const bool counted = !timed && type != RewardType::Pet && type != RewardType::Chest;
    SetShown(RewardAmountText, counted);
    SetShown(RewardTimerText, timed);
    if (timed && RewardTimerText) RewardTimerText->SetText(Converters::UnitTimerText(amount, false, 2));
    if (counted && RewardAmountText && views) views->UpdateRewardText(*RewardAmountText, type, amount, false);
}

engine::Task EarnRewardElementView::Appear() {
    if (auto* sound = SoundManager()) sound->Play(kAppearSound);
    GetGameObject().SetActive(true);
    if (TopContainer) TopContainer->SetAlpha(0);
    if (AppearAnimator) {
        AppearAnimator->GetGameObject().SetActive(true);
        AppearAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
    }
    for (const auto& glow : {BackgroundGlow, ForegroundStar})
        if (glow) glow->PlayAnimation(TransitionAnimationType::Loop, true);
    // The animators were started before this wait, so they are already moving when the container,
    // at alpha 0 until now, begins to fade in.
    co_await engine::WaitRealtime(kFadeDelaySeconds);
    if (TopContainer) engine::TweenAlpha(*TopContainer, 1, kFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled);
}

// Star positions are read at the moment of the call, so the element should be in its final place
// by then.
void EarnRewardElementView::PlayEarnStarAnimation() { Face().ThrowStars(ViewManager(), _rarity); }

}  // namespace kvx
