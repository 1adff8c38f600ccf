#include "ui/reveal/EarnRewardElementView.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/effects/EarnStarView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/pool/SpawnPoolManager.h"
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
constexpr std::string_view kTopRarityFrame = "card_frame_big_2";
constexpr std::string_view kFrame = "card_frame_big";

}  // namespace

void EarnRewardElementView::Init(std::shared_ptr<::kvx::Reward> reward, engine::Transform* parent) {
    _reward = std::move(reward);
    _rarity = 0;
    if (_reward) {
        if (_reward->RewardType == RewardType::Card)
            ShowCard(*_reward);
        else
            ShowOther(*_reward);
    }
    GetTransform().SetParent(parent, true);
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
    auto* views = ViewManager();
    auto rules = UserService();
    std::shared_ptr<Card> card = rules ? rules->GetCard(reward.RewardReferenceId) : nullptr;
    if (!card) engine::Log::Warning("reward reveal: no card {}", reward.RewardReferenceId);
    _rarity = card ? card->Rarity : 0;
    if (views && card) ShowAtlasSprite(CardIcon.Get(), views->CardAtlas, CardSpriteName(card->CardId));
    if (views) ShowAtlasSprite(CardFrame.Get(), views->UIAtlas, _rarity == kTopRarity ? kTopRarityFrame : kFrame);
    if (CardStarGrid) CardStarGrid->SetSpacing(_rarity == kTopRarity ? kTopRarityStarSpacing : kStarSpacing);
    for (std::size_t k = 0; k < CardStarList.size(); ++k)
        SetShown(CardStarList[k], static_cast<int>(k) < _rarity);
    SetShown(CardNewContainer, reward.IsNew);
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
    co_await engine::WaitRealtime(kFadeDelaySeconds);
    if (TopContainer) engine::TweenAlpha(*TopContainer, 1, kFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled);
}

void EarnRewardElementView::PlayEarnStarAnimation() {
    auto* views = ViewManager();
    if (!views || !views->ActiveUIPoolManager) return;
    engine::Transform* effects =
        views->GameOverlayView ? views->GameOverlayView->EffectParent.Get() : nullptr;
    for (int k = 0; k < _rarity && k < static_cast<int>(CardStarList.size()); ++k) {
        if (!CardStarList[k]) continue;
        const engine::Transform& star = CardStarList[k]->GetTransform();
        const engine::Vec3 at = star.Position() + star.LocalPosition() * 0.01f;
        engine::GameObject* spawned = views->ActiveUIPoolManager->SpawnWorldPos(EarnStarView::kTemplateName, effects, at);
        auto* effect = spawned ? spawned->GetComponent<EarnStarView>() : nullptr;
        if (effect) effect->Init(at, kStarScale, kFirstStarDelay + kStarInterval * static_cast<float>(k), 1);
    }
}

}  // namespace kvx
