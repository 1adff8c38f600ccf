// The daily-spin panel's reveals: the coin reveal of pockets 1, 2, 4 and 5, the jackpot reveal of pocket
// 3, the bonus reveal, the closing of the reveal overlay and the premium switch (DailySpinPanelView.h).
// Waits and tweens run in real time but for the two count-ups of the coin texts, in game time.
#include "screens/collections/dailyspin/DailySpinPanelView.h"

#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "framework/TextFormat.h"
#include "rules/CurrencyMoves.h"
#include "rules/UserService.h"
#include "screens/collections/dailyspin/DailySpinMap.h"
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/reveal/CardFace.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <string>

namespace kvx {

namespace {

constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

// Real-time seconds and canvas units of the reveals.
constexpr float kBannerOutSeconds = 0.05f;
// MultiplyAndCelebrate waits a literal 0.5 s for this drop, so a longer drop needs a longer wait
// there.
constexpr float kBannerDropSeconds = 0.5f;
constexpr float kCountUpSeconds = 0.5f;  // game time
constexpr float kGlowDarkSeconds = 0.025f;
constexpr float kOverlayFadeSeconds = 0.25f;
constexpr float kTextPopSeconds = 0.2f;
constexpr float kStarStartX = 30;
constexpr float kStarEndX = 230;
constexpr engine::Vec2 kBonusBannerSize{538, 110};
constexpr float kBonusBannerSeconds = 0.6f;
constexpr float kBonusBannerOvershoot = 1.5f;
constexpr float kBonusPopSeconds = 0.25f;
// An absolute position, while kBottomBarDrop is a distance taken off the bottom bar's own y.
constexpr float kTopBarAwayY = 220;
constexpr float kBottomBarDrop = 450;
constexpr float kBarSeconds = 0.2f;

// Puts the tween on real time, the clock of the WaitRealtime calls around it; on game time a
// changed time scale would pull the two apart. Returning the concrete type lets a caller chain on,
// as CloseEarnRewardOverlay does with OnComplete.
template <class T>
std::shared_ptr<T> RealTime(std::shared_ptr<T> tween, engine::Ease ease = engine::Ease::Linear,
                            float overshoot = engine::kDefaultOvershoot) {
    tween->SetEase(ease, overshoot);
    tween->SetUpdate(engine::UpdateType::Unscaled);
    return tween;
}

void SetScale(engine::GameObject* object, float scale) {
    if (object) object->GetTransform().SetLocalScale({scale, scale, scale});
}

// Activates the object as well, since an earlier reveal may have switched it off with SetShown;
// alpha alone would not bring it back.
void ShowGroup(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
    if (!group) return;
    group->GetGameObject().SetActive(true);
    group->SetAlpha(alpha);
}

// Changes just the alpha: a group faded to 0 stays active until SetShown turns it off.
void FadeGroup(const engine::Ref<engine::CanvasGroup>& group, float alpha, float seconds) {
    if (group) RealTime(engine::TweenAlpha(*group, alpha, seconds));
}

// The banner that shows the win multiplier before the count-up: popped in from half its size.
void PopIn(const engine::Ref<engine::CanvasGroup>& banner) {
    if (!banner) return;
    banner->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    RealTime(engine::TweenScale(banner->GetTransform(), 1, kBannerOutSeconds), engine::Ease::OutQuad);
    FadeGroup(banner, 1, kBannerOutSeconds);
}

// The glow's colour from black to white and its alpha from 0 to 1, both in `seconds`.
void LightUp(TransitionAnimator* glow, float seconds) {
    if (!glow) return;
    glow->SetColor(kBlack);
    glow->DoColor(kWhite, seconds);
    glow->SetAlpha(0);
    glow->DoFade(1, seconds);
}

engine::Text* First(std::vector<engine::Ref<engine::Text>>& texts) { return texts.empty() ? nullptr : texts.front().Get(); }

}  // namespace

// ---- what every reveal does --------------------------------------------------------------------------------

std::int64_t DailySpinPanelView::PayBall(std::int64_t amount) {
    // With a multiplier of 0 the pocket pays its plain amount: 500 with 0 gives 500, 500 with 5
    // gives 2500. The product stops at the 64-bit limit instead of wrapping round.
    const std::int64_t total = _nodeMultiplier > 0 ? SaturatingMultiply<std::int64_t>(amount, _nodeMultiplier) : amount;
    auto rules = UserService();
    {
        // The block ends the life of `as` before BallPaid is raised, so coin moves made by
        // observers do not fall under it.
        auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::DailySpin);
        rules->EarnCoin(total);
    }
    // Raised while multiplier and bonus still stand: EndBall resets the one and
    // CloseEarnRewardOverlay drops the other.
    BallPaid.Invoke(Payout{_premiumSpin, _isIAP, _refreshSlotIndex, amount, _nodeMultiplier, total, _bonusReward});
    return total;
}

void DailySpinPanelView::EndBall() {
    // Must follow PayBall and MultiplyAndCelebrate, which both read the multiplier. The board then
    // takes its after-ball step before the ball is readied, so that the next ball starts on the
    // new layout.
    ResetMultiplier();
    auto* views = ViewManager();
    if (!views) return;
    if (views->DailySpinMap) views->DailySpinMap->OnBallDespawned();
    if (views->DailySpinMapControllerView) views->DailySpinMapControllerView->CheckSpawnBall();
}

// Starts one linear tween for each text present and returns at once, so the counter is held by
// shared pointer: the getter and the setter that use it outlive this call. From 500 to 2500, the
// texts read about 1500 after 0.25 s.
void DailySpinPanelView::ShowCountUp(std::vector<engine::Ref<engine::Text>>& texts, std::int64_t from, std::int64_t to) {
    for (const auto& text : texts) {
        if (!text) continue;
        engine::Ref<engine::Text> label = text;
        auto shown = std::make_shared<std::int64_t>(from);
        engine::TweenValue<std::int64_t>(
            *text, [shown] { return *shown; },
            [shown, label](std::int64_t v) {
                *shown = v;
                if (label) label->SetText(FormatGrouped(v));
            },
            to, kCountUpSeconds)
            ->SetEase(engine::Ease::Linear);
    }
}

// The part both coin reveals share: 4 s with a multiplier (0.5 s banner, 0.5 s drop, 3 s effect),
// 3 s without. The task reads `texts` after its waits, so the list must outlive them; the callers
// pass lists of the panel itself.
engine::Task DailySpinPanelView::MultiplyAndCelebrate(std::vector<engine::Ref<engine::Text>>* texts,
                                                      std::int64_t amount, std::int64_t total) {
    if (_nodeMultiplier > 0) {
        PopIn(MultiplierOverlay);
        co_await engine::WaitRealtime(0.5);
        if (MultiplierRect)
            RealTime(engine::TweenAnchorPosY(*MultiplierRect, 0, kBannerDropSeconds), engine::Ease::InBack);
        co_await engine::WaitRealtime(0.5);
        if (MultiplierOverlay) MultiplierOverlay->SetAlpha(0);
        ShowCountUp(*texts, amount, total);
    }

    auto* views = ViewManager();
    SpawnPoolManager* pool = views ? views->ActiveUIPoolManager.Get() : nullptr;
    engine::Ref<engine::GameObject> effect = pool ? pool->Spawn(kEarnCoinEffect, SlotEarnEffectParent.Get()) : nullptr;
    co_await engine::WaitRealtime(3);

    // Looked up again, since the view manager or its pool may have changed or gone during the 3 s.
    // Without a pool the effect is left alone.
    views = ViewManager();
    pool = views ? views->ActiveUIPoolManager.Get() : nullptr;
    if (effect && pool) pool->Despawn(*effect);
}

// ---- the coin reveal -------------------------------------------------------------------------------------------

engine::Task DailySpinPanelView::NormalRewardAnimation(std::int64_t amount, int /*rarity*/) {
    auto* views = ViewManager();
    if (views && views->GameOverlayView) views->GameOverlayView->ShowUIBlocker();
    ShowGroup(NormalCoinOverlay, 1);
    SetShown(JackpotCoinOverlay, false);
    SetShown(BonusRewardOverlay, false);
    // Paid before the first wait, so the coins are credited even if the scene ends in the middle
    // of the reveal.
    const std::int64_t total = PayBall(amount);
    co_await engine::WaitRealtime(0.5);

    FadeGroup(MultiplierOverlay, 0, kBannerOutSeconds);
    ShowGroup(EarnRewardOverlay, 1);
    if (NormalCoinGlow) {
        NormalCoinGlow->PlayAnimation(TransitionAnimationType::Loop, true);
        LightUp(NormalCoinGlow.Get(), 0.25f);
    }
    if (engine::Text* first = First(NormalCoinTextMeshList)) {
        SetScale(&first->GetGameObject(), 0.7f);
        RealTime(engine::TweenScale(first->GetTransform(), 1, kTextPopSeconds));
    }
    // The plain amount, not the total; the count-up in MultiplyAndCelebrate goes on from here.
    for (const auto& text : NormalCoinTextMeshList)
        if (text) text->SetText(FormatGrouped(amount));
    co_await engine::WaitRealtime(1.5);

    engine::Task multiplied = MultiplyAndCelebrate(&NormalCoinTextMeshList, amount, total);
    co_await multiplied;
    engine::Log::Info("daily spin earn coin {}", amount);
    EndBall();
    if (NormalCoinGlow) NormalCoinGlow->DoColor(kBlack, kGlowDarkSeconds);
    // Decides how the reveal ends. With a bonus, just the coin part fades and EarnRewardOverlay
    // stays up for BonusRewardAnimation; without one, the whole overlay goes.
    const bool bonus = static_cast<bool>(_bonusReward);
    engine::Text* first = First(NormalCoinTextMeshList);
    if (bonus) {
        FadeGroup(NormalCoinOverlay, 0, kOverlayFadeSeconds);
        if (first) RealTime(engine::TweenScale(first->GetTransform(), 0, kTextPopSeconds), engine::Ease::InBack);
        co_await engine::WaitRealtime(1);
        StartTask(BonusRewardAnimation());
    } else {
        FadeGroup(EarnRewardOverlay, 0, kOverlayFadeSeconds);
        if (first) RealTime(engine::TweenScale(first->GetTransform(), 0.1f, kTextPopSeconds), engine::Ease::InBack);
        // The end does not hang on the fade above: CloseEarnRewardOverlay starts its own of 0.25 s
        // and finishes on that, so the overlay closes about 0.45 s after this branch begins.
        co_await engine::WaitRealtime(0.2);
        CloseEarnRewardOverlay();
    }
}

// ---- the jackpot reveal ----------------------------------------------------------------------------------------

engine::Task DailySpinPanelView::JackpotRewardAnimation(std::int64_t amount) {
    auto* views = ViewManager();
    if (views && views->GameOverlayView) views->GameOverlayView->ShowUIBlocker();
    SetShown(NormalCoinOverlay, false);
    ShowGroup(JackpotCoinOverlay, 1);
    SetShown(BonusRewardOverlay, false);
    const std::int64_t total = PayBall(amount);
    co_await engine::WaitRealtime(0.5);

    FadeGroup(MultiplierOverlay, 0, kBannerOutSeconds);
    ShowGroup(EarnRewardOverlay, 1);
    SetScale(JackpotTextContainer.Get(), 1);
    SetShown(JackpotText, false);
    // The sign mirrors the two stars: the left one slides from x -30 to -230, the right one from
    // 30 to 230, their y unchanged.
    for (auto [star, x] : {std::pair{_jackpotLeftStarRect.Get(), -1.0f}, std::pair{_jackpotRightStarRect.Get(), 1.0f}}) {
        if (!star) continue;
        star->SetAnchoredPosition({x * kStarStartX, star->AnchoredPosition().y});
        RealTime(engine::TweenAnchorPosX(*star, x * kStarEndX, 0.2f));
    }
    if (JackpotCoinGlow) {
        JackpotCoinGlow->PlayAnimation(std::vector<std::string>{std::string(TransitionAnimationType::TransitionIn),
                                                                std::string(TransitionAnimationType::Loop)},
                                       true);
        LightUp(JackpotCoinGlow.Get(), 0.3f);
    }
    for (const auto& text : JackpotCoinTextMeshList)
        if (text) text->SetText(FormatGrouped(amount));
    engine::Text* first = First(JackpotCoinTextMeshList);
    if (first) first->GetGameObject().SetActive(false);
    co_await engine::WaitRealtime(0.2);

    for (auto* star : {JackpotLeftStar.Get(), JackpotRightStar.Get()})
        if (star) star->SetEnabled(true);
    if (JackpotText) {
        JackpotText->SetActive(true);
        SetScale(JackpotText.Get(), 0.2f);
        RealTime(engine::TweenScale(JackpotText->GetTransform(), 1, 0.2f), engine::Ease::OutBack, 3);
    }
    co_await engine::WaitRealtime(0.2);

    // Fetched anew: a plain pointer kept over the wait could refer to a destroyed text.
    first = First(JackpotCoinTextMeshList);
    if (first) {
        first->GetGameObject().SetActive(true);
        SetScale(&first->GetGameObject(), 0.2f);
        RealTime(engine::TweenScale(first->GetTransform(), 1, 0.2f), engine::Ease::OutBack, 4);
    }
    // Brings the waits to 0.5 + 0.2 + 0.2 + 1.1 = 2 s, the same lead as in the coin reveal (0.5 +
    // 1.5).
    co_await engine::WaitRealtime(1.1);

    engine::Task multiplied = MultiplyAndCelebrate(&JackpotCoinTextMeshList, amount, total);
    co_await multiplied;
    engine::Log::Info("daily spin earn jackpot {}, reset jackpot coin", amount);
    // Reset after the celebration. The pay is unaffected, as `amount` came in as a parameter and
    // was credited at the start.
    UserService()->ResetDailySpinJackpotIndex();
    ResetJackpotCoin();
    EndBall();
    if (JackpotCoinGlow) JackpotCoinGlow->DoColor(kBlack, kGlowDarkSeconds);
    const bool bonus = static_cast<bool>(_bonusReward);
    if (bonus) {
        FadeGroup(JackpotCoinOverlay, 0, kOverlayFadeSeconds);
        if (JackpotTextContainer)
            RealTime(engine::TweenScale(JackpotTextContainer->GetTransform(), 0, kTextPopSeconds), engine::Ease::InBack);
        co_await engine::WaitRealtime(1);
        StartTask(BonusRewardAnimation());
    } else {
        FadeGroup(EarnRewardOverlay, 0, kOverlayFadeSeconds);
        if (JackpotTextContainer)
            RealTime(engine::TweenScale(JackpotTextContainer->GetTransform(), 0.1f, kTextPopSeconds),
                     engine::Ease::InBack);
        co_await engine::WaitRealtime(0.25);
        CloseEarnRewardOverlay();
    }
}

// ---- the bonus reveal ------------------------------------------------------------------------------------------

bool DailySpinPanelView::GrantBonus() {
    // Needs a bonus to be set: the test is made by BonusRewardAnimation, not here. Grants the
    // reward, then shows one of card, energy text or icon and hides the other two, which an
    // earlier bonus may have left on.
    const DailySpinBonusReward& bonus = *_bonusReward;
    auto rules = UserService();
    auto* views = ViewManager();
    auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::DailySpinBonus);
    if (bonus.RewardType == RewardType::Card) {
        // For a card the reference id carries the rarity to draw from, not a particular card.
        const std::optional<EarnCardInfo> info = rules->EarnCard(bonus.RewardReferenceId, 0, true);
        if (!info || !info->Card) {
            engine::Log::Warning("daily spin panel: no card of rarity {} to draw for the bonus; nothing is granted",
                                 bonus.RewardReferenceId);
            // Returns before touching the containers; the caller then closes the overlay without a
            // bonus display.
            return false;
        }
        SetShown(BonusCardContainer, true);
        SetShown(BonusRewardIcon, false);
        SetShown(BonusIAPEnergyTextMesh, false);
        CardFace{BonusCardIcon.Get(), BonusCardFrame.Get(), BonusCardStarGrid.Get(), &BonusCardStarList,
                 BonusCardNewContainer.Get()}
            .Show(views, info->Card.get(), info->IsNew);
        return true;
    }
    if (bonus.RewardType == RewardType::DailySpinEnergy) {
        // Credited before OnEarnRewardOverlayClosed tests for zero energy, so free spins won here
        // count against the switch to premium.
        rules->EarnDailySpinEnergy(bonus.RewardAmount);
        SetShown(BonusCardContainer, false);
        SetShown(BonusRewardIcon, false);
        SetShown(BonusIAPEnergyTextMesh, true);
        return true;
    }
    rules->EarnCurrency(bonus.RewardType, bonus.RewardAmount);
    SetShown(BonusCardContainer, false);
    SetShown(BonusIAPEnergyTextMesh, false);
    SetShown(BonusRewardIcon, true);
    if (views) {
        ShowAtlasSprite(BonusRewardIcon.Get(), views->UIAtlas, RewardSpriteName(bonus.RewardType));
        if (BonusRewardAmountText) views->UpdateRewardText(*BonusRewardAmountText, bonus.RewardType, bonus.RewardAmount, true);
    }
    return true;
}

engine::Task DailySpinPanelView::BonusRewardAnimation() {
    // Both early ways out go through the close, which ends in hiding the UI blocker that the coin
    // reveal put up; a bare return would leave the screen blocked.
    if (!_bonusReward) {
        CloseEarnRewardOverlay();
        co_return;
    }
    engine::Log::Info("earn bonus reward {} {}", _bonusReward->RewardType, _bonusReward->RewardAmount);
    if (!GrantBonus()) {
        CloseEarnRewardOverlay();
        co_return;
    }
    SetShown(BonusRewardOverlay, true);
    if (auto* sound = SoundManager()) sound->Play(kBannerSound);
    if (BonusRewardBannerRect) {
        // The width starts at 0 while the height is left as it is, so the banner opens sideways on
        // its way to 538 by 110.
        BonusRewardBannerRect->SetSizeDelta({0, BonusRewardBannerRect->SizeDelta().y});
        RealTime(engine::TweenSizeDelta(*BonusRewardBannerRect, kBonusBannerSize, kBonusBannerSeconds),
                 engine::Ease::OutBack, kBonusBannerOvershoot);
    }
    SetShown(BonusRewardBannerText, false);
    if (BonusRewardGlowContainer) BonusRewardGlowContainer->SetAlpha(0);
    SetScale(BonusRewardContainer.Get(), 0);
    SetShown(BonusRewardConfirmButton, false);
    co_await engine::WaitRealtime(kBonusBannerSeconds);

    SetShown(BonusRewardBannerText, true);
    if (BonusRewardContainer) {
        SetScale(BonusRewardContainer.Get(), 0.5f);
        RealTime(engine::TweenScale(BonusRewardContainer->GetTransform(), 1, kBonusPopSeconds), engine::Ease::OutQuad);
    }
    if (BonusRewardGlow) {
        SetShown(BonusRewardGlow, true);
        BonusRewardGlow->PlayAnimation(TransitionAnimationType::Loop, true);
        BonusRewardGlow->SetColor(kBlack);
        BonusRewardGlow->DoColor(kWhite, kGlowDarkSeconds);
    }
    FadeGroup(BonusRewardGlowContainer, 1, kBonusPopSeconds);
    co_await engine::WaitRealtime(1.5);

    // The task ends here with the overlay still up; the click on this button carries on to the
    // close.
    SetShown(BonusRewardConfirmButton, true);
}

void DailySpinPanelView::OnBonusRewardConfirmButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    CloseEarnRewardOverlay();
}

// ---- the close of the overlay -----------------------------------------------------------------------------------

void DailySpinPanelView::CloseEarnRewardOverlay() {
    // A second confirm while the overlay fades out would run the end twice (and the premium switch twice).
    if (_closingOverlay) return;
    _closingOverlay = true;
    // Dropped so that a later reveal does not grant it a second time.
    _bonusReward = nullptr;
    if (BonusRewardContainer)
        RealTime(engine::TweenScale(BonusRewardContainer->GetTransform(), 0.1f, kTextPopSeconds), engine::Ease::InBack);
    if (BonusRewardGlow) BonusRewardGlow->DoColor(kBlack, kGlowDarkSeconds);
    // The fade may outlast the panel; `self` then tests empty and the end is skipped.
    engine::Ref<DailySpinPanelView> self(this);
    auto closed = [self] {
        if (self) self->OnEarnRewardOverlayClosed();
    };
    // Without a fade nothing would call `closed` later; run at once, it still clears
    // _closingOverlay and hides the blocker.
    if (!EarnRewardOverlay) {
        closed();
        return;
    }
    RealTime(engine::TweenAlpha(*EarnRewardOverlay, 0, kOverlayFadeSeconds))->OnComplete(closed);
}

void DailySpinPanelView::OnEarnRewardOverlayClosed() {
    _closingOverlay = false;
    SetShown(EarnRewardOverlay, false);
    // Pockets count from 1: pocket 3 gives entry 2, and a 0 gives -1, which the range test drops.
    const int slot = _refreshSlotIndex - 1;
    if (slot >= 0 && slot < static_cast<int>(SlotAnimatorList.size()) && SlotAnimatorList[slot]) {
        engine::Ref<engine::Text> text = slot < static_cast<int>(SlotTextList.size()) ? SlotTextList[slot] : nullptr;
        SlotAnimatorList[slot]->PlayAnimation(SlotAnimationType::TransitionIn, false, [text] { SetShown(text, true); });
    }
    UpdateUserCoin(true);
    auto* views = ViewManager();
    if (views && views->GameOverlayView) views->GameOverlayView->HideUIBlocker();
    // Goes one way: it needs no free spins left and a panel not yet in premium mode.
    // ToggleDailySpinAnimation puts up again the blocker that was just hidden.
    if (_userData && _userData->DailySpinEnergy() == 0 && !_isIAP) StartTask(ToggleDailySpinAnimation(true));
}

// ---- the premium switch ------------------------------------------------------------------------------------------

void DailySpinPanelView::PlayToggleDailySpinAnimation(bool isIAP) { StartTask(ToggleDailySpinAnimation(isIAP)); }

// Times from the start: at 0.5 s the top bar leaves and the board's own switch starts, at 1.3 s
// the bottom bar drops, at 1.51 s the mode changes and that bar returns, at 2.51 s the top bar
// returns and the UI blocker is hidden. The board is not awaited: its 0.95 s end at 1.45 s, just
// before the mode change.
engine::Task DailySpinPanelView::ToggleDailySpinAnimation(bool isIAP) {
    auto* views = ViewManager();
    if (views && views->GameOverlayView) views->GameOverlayView->ShowUIBlocker();
    co_await engine::WaitRealtime(0.5);

    if (TopRect) RealTime(engine::TweenAnchorPosY(*TopRect, kTopBarAwayY, kBarSeconds));
    views = ViewManager();
    if (views && views->DailySpinMap) views->DailySpinMap->PlayToggleSpinAnimation(isIAP);
    co_await engine::WaitRealtime(0.8);

    // Read before the drop, as the place to return to: a bar at 100 goes to -350 and back to 100.
    const float y0 = BottomRect ? BottomRect->AnchoredPosition().y : 0;
    if (BottomRect) RealTime(engine::TweenAnchorPosY(*BottomRect, y0 - kBottomBarDrop, kBarSeconds));
    // Slightly longer than the 0.2 s drop, so the bar is out of the way when UpdateIsIAP changes
    // the mode.
    co_await engine::WaitRealtime(0.21);

    UpdateIsIAP(isIAP);
    if (BottomRect) RealTime(engine::TweenAnchorPosY(*BottomRect, y0, kBarSeconds));
    co_await engine::WaitRealtime(1);

    // Returns to a fixed 0, so that must be the top bar's resting y; the bottom bar goes back to
    // its measured one.
    if (TopRect) RealTime(engine::TweenAnchorPosY(*TopRect, 0, kBarSeconds));
    views = ViewManager();
    if (views && views->GameOverlayView) views->GameOverlayView->HideUIBlocker();
}

}  // namespace kvx
