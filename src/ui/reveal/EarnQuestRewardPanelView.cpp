/*
 * Plays the reveal of one quest reward and, on closing, hands that reward to a reward chain. Init
 * places the icon at the caller's point, fills in its picture and amount and starts Reveal, which
 * flies the icon to its rest place, brings up the backdrop and unrolls the banner. Close builds
 * the chain from what Init stored, so the reward, the pause flag and the callback have to stay
 * untouched until then.
 */
#include "ui/reveal/EarnQuestRewardPanelView.h"

#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "framework/Constants.h"
#include "ui/ViewManager.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/reveal/RewardBackgroundView.h"
#include "ui/reveal/RevealSteps.h"
#include "ui/reveal/RewardChain.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(EarnQuestRewardPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(BannerRect);
    QV_FIELD(BannerText);
    QV_FIELD(ConfirmButton);
    QV_FIELD(RewardContainerRect);
    QV_FIELD(BackgroundGlow);
    QV_FIELD(RewardIcon);
    QV_FIELD(RewardIconOutline);
    QV_FIELD(RewardAmountText);
    QV_METHOD(OnConfirmButtonClick);
}

namespace {

}  // namespace

void EarnQuestRewardPanelView::Init(const QuestReward& questReward, engine::Vec3 targetPosition, float targetScale,
                                    float delay, bool pauseGame, Action callback) {
    StopAllTasks();
    Show();
    // Copied, because Close reads the reward long after the caller's reference may have ended.
    _questReward = questReward;
    _delay = delay;
    _pauseGame = pauseGame;
    _callback = std::move(callback);
    if (pauseGame) GetPlatform().GetClock().SetTimeScale(0);

    if (RewardContainerRect) {
        // The start is set in world space while the flight tweens the anchored position, so the
        // icon can set out from any spot and still end at the same place.
        RewardContainerRect->SetPosition(targetPosition);
        RewardContainerRect->SetLocalScale({targetScale, targetScale, targetScale});
    }
    auto* views = ViewManager();
    if (views) ShowRewardIcon(*views, questReward.RewardType, questReward.RewardReferenceId, RewardIcon.Get(),
                              RewardIconOutline.Get());
    const bool chest = questReward.RewardType == RewardType::Chest;
    // Set both ways, so a chest hides the amount left by an earlier reward and the next countable
    // reward shows it again.
    SetShown(RewardAmountText, !chest);
    if (!chest && RewardAmountText && views)
        views->UpdateRewardText(*RewardAmountText, questReward.RewardType, questReward.RewardAmount, false);
    StartTask(Reveal());
}

engine::Task EarnQuestRewardPanelView::Reveal() {
    auto* views = ViewManager();
    engine::Ref<GameOverlayView> overlay = views ? views->GameOverlayView : nullptr;
    engine::Ref<RewardBackgroundView> backdrop = views ? views->RewardBackgroundView : nullptr;
    BeginReveal(overlay.Get(), BannerRect.Get(), BannerText, ConfirmButton);
    if (BackgroundGlow) BackgroundGlow->SetAlpha(0);
    co_await engine::WaitRealtime(_delay);

    if (BackgroundGlow) engine::TweenAlpha(*BackgroundGlow, 1, kGlowSeconds)->SetUpdate(engine::UpdateType::Unscaled);
    co_await engine::WaitRealtime(kGlowHoldSeconds);

    if (RewardContainerRect) {
        engine::RectTransform& icon = *RewardContainerRect;
        // Scale, x and y are separate values, so the three tweens can run side by side. The growth
        // takes 0.5 s and the flight 0.4 s, so the icon is still growing for 0.1 s when the
        // backdrop comes up.
        engine::TweenScale(icon, 1, kGrowSeconds)->SetEase(engine::Ease::OutQuad)->SetUpdate(engine::UpdateType::Unscaled);
        engine::TweenAnchorPosX(icon, 0, kFlySeconds)->SetEase(engine::Ease::Linear)->SetUpdate(engine::UpdateType::Unscaled);
        // InBack first moves a little away from its goal, so with x linear the icon flies in a
        // curve.
        engine::TweenAnchorPosY(icon, kRestY, kFlySeconds)
            ->SetEase(engine::Ease::InBack, kFlyOvershoot)
            ->SetUpdate(engine::UpdateType::Unscaled);
    }
    co_await engine::WaitRealtime(kFlySeconds);

    if (backdrop) backdrop->CheckInit();
    co_await engine::WaitRealtime(kBackdropSeconds);

    UnrollBanner(BannerRect.Get());
    co_await engine::WaitRealtime(RevealBanner::kUnrollSeconds);

    SetShown(BannerText, true);
    // The cell and star times are waited out although this reveal shows neither, which delays the
    // button by their sum.
    co_await engine::WaitRealtime(RevealBanner::kCaptionSeconds + RevealBanner::kCellSeconds +
                                  RevealBanner::kStarsSeconds);

    EndReveal(overlay.Get(), ConfirmButton);
}

void EarnQuestRewardPanelView::OnConfirmButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    Close();
}

void EarnQuestRewardPanelView::Close() {
    auto* views = ViewManager();
    // A Close after the panel has gone skips the chain, so the same reward is not handed over
    // twice.
    if (views && IsShowing()) {
        RewardChain chain;
        // Any other type sets neither a chest nor a pet, and the chain carries just the pause flag
        // and the callback.
        if (_questReward.RewardType == RewardType::Chest)
            chain.ChestIds.push_back(_questReward.RewardReferenceId);
        else if (_questReward.RewardType == RewardType::Pet)
            chain.PetId = _questReward.RewardReferenceId;
        // The pause is not lifted here; the flag travels on with the chain.
        chain.PauseGame = _pauseGame;
        chain.Callback = _callback;
        RunRewardChain(*views, std::move(chain));
    }
    BasePanelView::Close();
}

}  // namespace kvx
