/*
 * Plays a timed intro as a task, then passes one chest record and one callback on to the chest
 * panel. Init stores both and starts the task, which only reads the record; Close moves both out
 * and hands them over. The waits in the task set the pace, and the tweens run beside them without
 * being awaited. A close therefore does not depend on how far the intro has come.
 */
#include "screens/collections/chests/EarnBonusChestPanelView.h"

#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "screens/collections/chests/ChestLook.h"
#include "screens/collections/chests/EarnChestPanelView.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/sound/SoundManager.h"

#include <string_view>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(EarnBonusChestPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(BannerRect);
    QV_FIELD(BannerText);
    QV_FIELD(GlowAnimator);
    QV_FIELD(ChestAnimator);
    QV_FIELD(CollectRewardButton);
    QV_METHOD(OnCollectRewardButtonClick);
}

namespace {

constexpr std::string_view kBannerSound = "SFX_banner_appear";
constexpr std::string_view kChestSound = "SFX_bonus_chest_appear";

}  // namespace

void EarnBonusChestPanelView::Init(std::shared_ptr<ChestInfo> chestInfo, std::function<void()> callback) {
    // This test comes before any state changes, so a call without a record leaves a banner already
    // on show, its record and its intro as they were.
    if (!chestInfo) {
        engine::Log::Error("bonus chest panel: no chest record to show (a chest the rules do not know)");
        if (callback) callback();
        return;
    }
    // An intro still running from an earlier Init would otherwise go on hiding and showing the
    // same objects as the new one.
    StopAllTasks();
    Show();
    _initAt = GetPlatform().GetClock().UnscaledTime();
    _chestInfo = std::move(chestInfo);
    _callback = std::move(callback);
    StartTask(TransitionInAnimation());
}

engine::Task EarnBonusChestPanelView::TransitionInAnimation() {
    // Only the width is flattened; the height stays as it stands until the tween takes both to
    // their final size.
    if (BannerRect) BannerRect->SetSizeDelta({0, BannerRect->SizeDelta().y});
    SetShown(BannerText, false);
    SetShown(GlowAnimator, false);
    SetShown(ChestAnimator, false);
    SetShown(CollectRewardButton, false);
    co_await engine::WaitRealtime(kStartSeconds);

    if (auto* sound = SoundManager()) sound->Play(kBannerSound);
    if (BannerRect)
        engine::TweenSizeDelta(*BannerRect, {kBannerWidth, kBannerHeight}, kUnrollSeconds)
            ->SetEase(engine::Ease::OutBack, kUnrollOvershoot)
            ->SetUpdate(engine::UpdateType::Unscaled);
    // The tween is not awaited itself: this wait has the same length, so the caption shows once
    // the ribbon is fully open.
    co_await engine::WaitRealtime(kUnrollSeconds);

    SetShown(BannerText, true);
    co_await engine::WaitRealtime(kCaptionSeconds);

    if (auto* sound = SoundManager()) sound->Play(kChestSound);
    if (GlowAnimator) {
        SetShown(GlowAnimator, true);
        GlowAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
        GlowAnimator->AppendAnimation(TransitionAnimationType::Loop, true);
    }
    co_await engine::WaitRealtime(kGlowSeconds);

    if (ChestAnimator && _chestInfo) {
        SetShown(ChestAnimator, true);
        LoadChestLook(*ChestAnimator, ViewManager(), _chestInfo->IconId);
        engine::Transform& chest = ChestAnimator->GetTransform();
        // Set before the tween is made, because the tween runs from the scale the chest has then.
        chest.SetLocalScale({kChestStartScale, kChestStartScale, kChestStartScale});
        engine::TweenScale(chest, 1, kChestSeconds)
            ->SetEase(engine::Ease::OutBack, kChestOvershoot)
            ->SetUpdate(engine::UpdateType::Unscaled);
    }
    // Counted from the start of the pop, not its end: the chest grows for 0.3 s and then stands
    // for 1.2 s before the button shows.
    co_await engine::WaitRealtime(kCollectSeconds);

    SetShown(CollectRewardButton, true);
    engine::Log::Info("bonus chest panel: icon {}, collect shown after {:.3f} s", _chestInfo ? _chestInfo->IconId : 0,
                      GetPlatform().GetClock().UnscaledTime() - _initAt);
}

void EarnBonusChestPanelView::OnCollectRewardButtonClick() {
    if (!IsShowing()) return;
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    Close();
}

void EarnBonusChestPanelView::Close() {
    // Only a shown banner hands its chest on, so it is opened once, also when the banner is closed from
    // outside during its intro.
    const bool shown = IsShowing();
    BasePanelView::Close();
    if (!shown) return;
    auto chest = std::move(_chestInfo);
    auto callback = std::move(_callback);
    auto* views = ViewManager();
    // Record and callback are already in locals here, so the banner holds neither while the chain
    // goes on. Without a chest panel the callback still runs, so whoever waits for it is not left
    // hanging.
    if (!views || !views->EarnChestPanelView) {
        engine::Log::Error("bonus chest panel: no chest panel to open the chest in");
        if (callback) callback();
        return;
    }
    views->EarnChestPanelView->Init(std::move(chest), 0, false, std::move(callback));
}

}  // namespace kvx
