/*
 * Runs one turn of the daily spin, from opening the panel to handing the ball's amount to a
 * reveal. Init subscribes to the user data, reads the config rows and sets the mode, and every
 * amount shown or paid afterwards derives from that state. A launch press spends a spin and starts
 * the jackpot growing as a task. Bumpers add to the multiplier while the ball flies, and the
 * pocket entry stops the growth, fixes the amount and starts a reveal task. The reveals in turn
 * call back into the reset, mode and coin-counter methods here, so both sides share the jackpot,
 * the multiplier and the mode flag.
 */
#include "screens/collections/dailyspin/DailySpinPanelView.h"

#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/Numeric.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"
#include "screens/collections/dailyspin/DailySpinMap.h"
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <string>

namespace kvx {

// Lists the references set in the scene and the five button handlers; the underscored runtime
// state is left out.
QV_DEFINE_COMPONENT(DailySpinPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(TopRect);
    QV_FIELD(JackpotCoinText);
    QV_FIELD(CoinText);
    QV_FIELD(ShieldIconList);
    QV_FIELD(BottomRect);
    QV_FIELD(Background);
    QV_FIELD(SlotAnimatorList);
    QV_FIELD(SlotTextList);
    QV_FIELD(LaunchButtonContainer);
    QV_FIELD(LaunchUp);
    QV_FIELD(LaunchDown);
    QV_FIELD(DailySpinIAPButton);
    QV_FIELD(DailySpinBottomText);
    QV_FIELD(Depth5);
    QV_FIELD(SlotEarnEffectParent);
    QV_FIELD(EarnRewardOverlay);
    QV_FIELD(NormalCoinOverlay);
    QV_FIELD(NormalCoinGlow);
    QV_FIELD(NormalCoinTextMeshList);
    QV_FIELD(JackpotCoinOverlay);
    QV_FIELD(JackpotCoinGlow);
    QV_FIELD(JackpotTextContainer);
    QV_FIELD(JackpotText);
    QV_FIELD(JackpotLeftStar);
    QV_FIELD(JackpotRightStar);
    QV_FIELD(JackpotCoinTextMeshList);
    QV_FIELD(BonusRewardOverlay);
    QV_FIELD(BonusRewardGlowContainer);
    QV_FIELD(BonusRewardBannerRect);
    QV_FIELD(BonusRewardBannerText);
    QV_FIELD(BonusRewardGlow);
    QV_FIELD(BonusRewardContainer);
    QV_FIELD(BonusRewardIcon);
    QV_FIELD(BonusRewardAmountText);
    QV_FIELD(BonusIAPEnergyTextMesh);
    QV_FIELD(BonusCardContainer);
    QV_FIELD(BonusCardIcon);
    QV_FIELD(BonusCardFrame);
    QV_FIELD(BonusCardStarGrid);
    QV_FIELD(BonusCardStarList);
    QV_FIELD(BonusCardNewContainer);
    QV_FIELD(BonusRewardConfirmButton);
    QV_FIELD(MultiplierRect);
    QV_FIELD(MultiplierOverlay);
    QV_FIELD(MultiplierTextMeshList);
    QV_METHOD(OnLaunchButtonDown);
    QV_METHOD(OnLaunchButtonUp);
    QV_METHOD(OnDailySpinIAPButtonClick);
    QV_METHOD(OnCloseButtonClick);
    QV_METHOD(OnBonusRewardConfirmButtonClick);
}

namespace {

// Canvas units and real-time seconds of the win banner.
constexpr engine::Vec2 kMultiplierRestPosition{0, 400};
constexpr float kBannerFadeSeconds = 0.2f;
constexpr float kBumpSeconds = 0.05f;
// The bump moves the text to -1 and then to -4, where it stays, taking 0.1 s in all.
constexpr float kBumpUpY = -1;
constexpr float kBumpDownY = -4;
// Game-time seconds of the jackpot's growth step and count-up, and of the coin counter's count-up.
constexpr double kJackpotStepSeconds = 1;
// As long as the growth step, so the shown number arrives at the jackpot's value just as the next
// step is due.
constexpr float kJackpotCountSeconds = 1;
constexpr float kCoinCountSeconds = 0.1f;

// Null for an index outside the list as well as for an empty reference, so callers make one check.
// The index counts from 0 while pockets count from 1, hence the `index - 1` at the calls.
template <class T>
T* At(std::vector<engine::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index].Get() : nullptr;
}

// A text that is not set is skipped, so callers pass `Get()` unchecked.
void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

// ---- the opening -----------------------------------------------------------------------------------------

void DailySpinPanelView::Init() {
    Show();
    // While this is false the jackpot handler stays silent about a missing row; Init gives that
    // warning itself further down.
    _opened = false;
    _rowsMissing = false;
    auto rules = UserService();
    _userData = rules->UserData();
    // Needs _userData. Without animation it also sets _oldCoin, the number the next animated count
    // starts from.
    UpdateUserCoin(false);

    using Data = ::kvx::UserData;
    using tavro::PropertyWeakSubscription::Subscribe;
    // Each subscription below is followed by a direct call of its handler, which puts the current
    // value on screen without waiting for a change.
    AddDisposable(Subscribe(_userData, Data::UserShieldProperty, [this] { OnUserShieldChanged(); }));
    OnUserShieldChanged();
    AddDisposable(Subscribe(_userData, Data::DailySpinEnergyProperty, [this] { OnDailySpinEnergyChanged(); }));
    OnDailySpinEnergyChanged();
    AddDisposable(Subscribe(_userData, Data::DailySpinIAPEnergyProperty, [this] { OnDailySpinIAPEnergyChanged(); }));
    OnDailySpinIAPEnergyChanged();
    AddDisposable(
        Subscribe(_userData, Data::RemainSecondToNextDayProperty, [this] { OnRemainSecondToNextDayChanged(); }));
    OnRemainSecondToNextDayChanged();
    AddDisposable(
        Subscribe(_userData, Data::DailySpinJackpotIndexProperty, [this] { OnDailySpinJackpotIndexChanged(); }));
    // This call also loads _dailySpinJackpotConfig, so it has to come before the row checks and
    // UpdateIsIAP below.
    OnDailySpinJackpotIndexChanged();

    _dailySpinSlotConfig = rules->GetDailySpinSlotConfig();
    _iapMultiplier = TruncateToInt32(rules->GetGeneralConfig(GeneralConfigKey::DailySpinIAPMultiplier));
    if (!_dailySpinSlotConfig)
        engine::Log::Warning("daily spin panel: no slot row for {} unlocked maps; the pockets show 0 and no spin can "
                             "be played",
                             rules->GetUnlockMapCount());
    if (!_dailySpinJackpotConfig)
        engine::Log::Warning("daily spin panel: no jackpot row for jackpot index {}; the jackpot shows 0 and no spin "
                             "can be played",
                             _userData->DailySpinJackpotIndex());
    // Decided once per opening: a jackpot row that turns up later through the change handler does
    // not make launches possible, because HasRows tests this flag too.
    _rowsMissing = !_dailySpinSlotConfig || !_dailySpinJackpotConfig;

    // Comes after both rows and _iapMultiplier are read, since it computes the pocket amounts and
    // the jackpot from them. Only the free spins decide the mode: with none left the panel opens
    // in premium mode even if there are no premium spins either.
    UpdateIsIAP(_userData->DailySpinEnergy() == 0);
    auto* views = ViewManager();
    if (views && views->DailySpinMap) views->DailySpinMap->UpdateLayout(_isIAP);

    ResetMultiplier();
    if (MultiplierOverlay) {
        MultiplierOverlay->GetGameObject().SetActive(true);
        // UpdateMultiplier takes an alpha of 0 to mean that the banner is not up yet, so the first
        // bumper fades it in.
        MultiplierOverlay->SetAlpha(0);
    }
    for (const auto& animator : SlotAnimatorList)
        if (animator) animator->PlayAnimation(SlotAnimationType::Idle, false);

    SetShown(EarnRewardOverlay, false);
    _jackpotLeftStarRect = JackpotLeftStar ? JackpotLeftStar->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    _jackpotRightStarRect =
        JackpotRightStar ? JackpotRightStar->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (Depth5) Depth5->sortingLayerName = std::string(kDepth5Layer);
    // From here on a missing jackpot row is reported by the change handler.
    _opened = true;
}

// ---- the change handlers: the three spin texts share the bottom text, the last writer wins ------------

void DailySpinPanelView::OnUserShieldChanged() {
    // With 2 shields, icons 0 and 1 show and the rest hide; more shields than icons simply shows
    // them all.
    for (int i = 0; i < static_cast<int>(ShieldIconList.size()); ++i)
        SetShown(ShieldIconList[i], i < _userData->UserShield());
}

// At 0 the bottom text is left as it is, so the countdown or the premium count can take its place.
void DailySpinPanelView::OnDailySpinEnergyChanged() {
    if (_userData->DailySpinEnergy() > 0)
        SetText(DailySpinBottomText.Get(), "Spin x" + std::to_string(_userData->DailySpinEnergy()));
}

void DailySpinPanelView::OnDailySpinIAPEnergyChanged() {
    if (_userData->DailySpinIAPEnergy() > 0)
        SetText(DailySpinBottomText.Get(), "Premium Spin x" + std::to_string(_userData->DailySpinIAPEnergy()));
}

// The countdown appears only in premium mode with both kinds of spin used up; otherwise the text
// belongs to the spin counts.
void DailySpinPanelView::OnRemainSecondToNextDayChanged() {
    if (_userData->DailySpinEnergy() <= 0 && _userData->DailySpinIAPEnergy() <= 0 && _isIAP)
        SetText(DailySpinBottomText.Get(),
                "Free spin in " + Converters::UnitTimerText(_userData->RemainSecondToNextDay(), true, 2));
}

// Replaces the row only when a new one is found. The current jackpot is not recomputed here: a new
// Multiplier counts from the next ResetJackpotCoin, a new AddCoinPerSecond from the next growth
// step.
void DailySpinPanelView::OnDailySpinJackpotIndexChanged() {
    if (auto row = UserService()->GetDailySpinJackpotConfig()) {
        _dailySpinJackpotConfig = std::move(row);
        return;
    }
    // At the opening the warning comes with the slot row's; later the row read before stays.
    if (_opened && _dailySpinJackpotConfig)
        engine::Log::Warning("daily spin panel: no jackpot row for jackpot index {}; the row of index {} stays",
                             _userData->DailySpinJackpotIndex(), _dailySpinJackpotConfig->Index);
}

// ---- the mode, the buttons, the jackpot ---------------------------------------------------------------------

std::int64_t DailySpinPanelView::InMode(std::int64_t amount) const {
    // With a multiplier of 3, an amount of 500 stays 500 in free mode and becomes 1500 in premium
    // mode.
    return _isIAP ? SaturatingMultiply<std::int64_t>(amount, _iapMultiplier) : amount;
}

// Both the pocket texts and the payout take their amounts from here, which keeps them equal.
// Multiplying the jackpot again would apply the premium multiplier twice.
std::int64_t DailySpinPanelView::SlotAmount(int index) const {
    const auto& row = _dailySpinSlotConfig;
    switch (index) {
        case 1: return row ? InMode(row->Slot1Coin) : 0;
        case 2: return row ? InMode(row->Slot2Coin) : 0;
        case kJackpotSlot: return _jackpotCoin;  // holds the premium multiplier already
        case 4: return row ? InMode(row->Slot4Coin) : 0;
        case 5: return row ? InMode(row->Slot5Coin) : 0;
        default: return 0;
    }
}

void DailySpinPanelView::UpdateIsIAP(bool isIAP) {
    // Set first, because SlotAmount, ResetJackpotCoin and UpdateBottomButtons all read it.
    _isIAP = isIAP;
    auto* views = ViewManager();
    if (views) ShowAtlasSprite(Background.Get(), views->MapUIAtlas, isIAP ? kPremiumBackground : kBackground);
    // Pocket 3 is left out: its amount is the jackpot, which ResetJackpotCoin writes to its own
    // text.
    for (int index : {1, 2, 4, 5})
        SetText(At(SlotTextList, index - 1), Converters::ShortenNumberText(SlotAmount(index)));
    // A change of mode therefore drops whatever the jackpot had grown to and starts it again from
    // the rows.
    ResetJackpotCoin();
    UpdateBottomButtons();
}

// The two conditions are opposites for any count of 0 or more, so either the purchase button or
// the launch button shows. In free mode the launch button stays even after the last free spin is
// spent, until the mode is switched.
void DailySpinPanelView::UpdateBottomButtons() {
    SetShown(DailySpinIAPButton, _isIAP && _userData->DailySpinIAPEnergy() == 0);
    SetShown(LaunchButtonContainer, !_isIAP || _userData->DailySpinIAPEnergy() > 0);
}

void DailySpinPanelView::OnDailySpinIAPButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    UserService()->EarnDailySpinIAPEnergy();
    // Needed here because the handler for the premium spin count changes only the bottom text, not
    // the buttons.
    UpdateBottomButtons();
}

void DailySpinPanelView::ResetJackpotCoin() {
    // A count-up still running would write its old numbers over the text set below.
    if (_jackpotCoinTweener) _jackpotCoinTweener->Kill();
    _jackpotCoinTweener = nullptr;
    // The fraction is cut before the premium multiplier applies: Slot3Coin 333 at Multiplier 1.5
    // gives 499, and with a premium multiplier of 3 the jackpot is 1497, not 1498.
    _jackpotCoin = _dailySpinSlotConfig && _dailySpinJackpotConfig
                       ? InMode(ScaleToInt64(_dailySpinSlotConfig->Slot3Coin, _dailySpinJackpotConfig->Multiplier))
                       : 0;
    SetText(JackpotCoinText.Get(), FormatGrouped(_jackpotCoin));
}

void DailySpinPanelView::InitAddJackpotCoin() {
    // Must be set before the task starts, as its loop runs only while this is true.
    _enabledAddJackpotCoin = true;
    StartAddJackpotCoin();
}

void DailySpinPanelView::StartAddJackpotCoin() {
    // Ends an earlier growth task first; two running together would grow the jackpot twice as
    // fast.
    StopTask(_addJackpotCoinTask);
    if (GetGameObject().ActiveInHierarchy()) _addJackpotCoinTask = StartTask(AddJackpotCoin());
}

// Leaves _jackpotCoin at its full value, including the last step, even if the text was still
// counting towards it.
void DailySpinPanelView::StopAddJackpotCoin() {
    _enabledAddJackpotCoin = false;
    if (_jackpotCoinTweener) _jackpotCoinTweener->Kill();
    _jackpotCoinTweener = nullptr;
    StopTask(_addJackpotCoinTask);
}

// _jackpotCoin jumps to its new value at once and only the text counts up, so a ball landing
// mid-count is paid the full step. From 1000 with 10 per second in free mode, the launch makes it
// 1010, and a flight of 2.5 s ends at 1030.
engine::Task DailySpinPanelView::AddJackpotCoin() {
    while (_enabledAddJackpotCoin) {
        _tweenJackpotCoin = _jackpotCoin;
        // Read anew at each step, so a change of row or mode takes effect during a flight.
        const std::int64_t increment = _dailySpinJackpotConfig ? InMode(_dailySpinJackpotConfig->AddCoinPerSecond) : 0;
        _jackpotCoin = SaturatingAdd(_jackpotCoin, increment);
        // Keeps a count that has not quite finished from writing to the same text as the new one.
        if (_jackpotCoinTweener) _jackpotCoinTweener->Kill();
        _jackpotCoinTweener = nullptr;
        if (engine::Text* text = JackpotCoinText.Get()) {
            // Held by both callbacks, which outlive this pass of the loop: the setter stores the
            // number the getter returns.
            auto shown = std::make_shared<std::int64_t>(_tweenJackpotCoin);
            engine::Ref<engine::Text> label(text);
            _jackpotCoinTweener = engine::TweenValue<std::int64_t>(
                                      *text, [shown] { return *shown; },
                                      [shown, label](std::int64_t v) {
                                          *shown = v;
                                          // The text may be gone by the time the tween calls back.
                                          if (label) label->SetText(FormatGrouped(v));
                                      },
                                      _jackpotCoin, kJackpotCountSeconds)
                                      ->SetEase(engine::Ease::Linear);
        }
        co_await engine::WaitSeconds(kJackpotStepSeconds);
    }
}

// ---- the launch and the flight ------------------------------------------------------------------------------

void DailySpinPanelView::OnLaunchButtonDown() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    // The button reacts to each press, even one that launches nothing.
    SetShown(LaunchUp, false);
    SetShown(LaunchDown, true);
    // Rows and a waiting ball are checked before anything is spent, so a press that cannot launch
    // costs no spin.
    if (!HasRows()) return;
    auto* views = ViewManager();
    DailySpinMapControllerView* launcher = views ? views->DailySpinMapControllerView.Get() : nullptr;
    const bool ready = launcher && launcher->HasMapBall();
    if (!ready) return;
    auto rules = UserService();
    if (_userData->DailySpinEnergy() > 0) {
        rules->SpendDailySpinEnergy();
        // Remembers which kind of spin was spent, which can differ from the panel's mode.
        _premiumSpin = false;
    } else if (_userData->DailySpinIAPEnergy() > 0) {
        rules->SpendDailySpinIAPEnergy();
        _premiumSpin = true;
    } else {
        return;
    }
    InitAddJackpotCoin();
    launcher->CheckLaunchBall();
}

// Changes only the button's look; the spin was already spent on the press.
void DailySpinPanelView::OnLaunchButtonUp() {
    SetShown(LaunchUp, true);
    SetShown(LaunchDown, false);
}

// Bumpers add up rather than multiply: touching x2 and then x3 shows "Win x5".
void DailySpinPanelView::UpdateMultiplier(int multiplier) {
    _nodeMultiplier = SaturatingAdd(_nodeMultiplier, multiplier);
    for (const auto& text : MultiplierTextMeshList) SetText(text.Get(), "Win x" + std::to_string(_nodeMultiplier));
    if (!MultiplierOverlay) return;
    // The banner is already up or fading in, so a further bumper only nudges the first text
    // instead of starting the fade again.
    if (MultiplierOverlay->Alpha() != 0) {
        engine::Text* first = At(MultiplierTextMeshList, 0);
        auto* rect = first ? first->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) return;
        auto bump = GetPlatform().GetTweens().CreateSequence();
        bump->Append(engine::TweenAnchorPosY(*rect, kBumpUpY, kBumpSeconds)->SetEase(engine::Ease::OutQuad))
            ->Append(engine::TweenAnchorPosY(*rect, kBumpDownY, kBumpSeconds)->SetEase(engine::Ease::InQuad))
            ->SetUpdate(engine::UpdateType::Unscaled);
        bump->Play();
        return;
    }
    // Unscaled like the bump, so the banner keeps its pace if game time is slowed or stopped.
    engine::TweenAlpha(*MultiplierOverlay, 1, kBannerFadeSeconds)
        ->SetEase(engine::Ease::Linear)
        ->SetUpdate(engine::UpdateType::Unscaled);
}

void DailySpinPanelView::UpdateHasBonusReward() { _bonusReward = UserService()->GetDailySpinBonusReward(); }

// Undoes the banner's drop during a reveal and empties its texts. The overlay's alpha is not
// touched; Init sets that separately.
void DailySpinPanelView::ResetMultiplier() {
    if (MultiplierRect) MultiplierRect->SetAnchoredPosition(kMultiplierRestPosition);
    _nodeMultiplier = 0;
    for (const auto& text : MultiplierTextMeshList) SetText(text.Get(), "");
}

// ---- the slot entry -----------------------------------------------------------------------------------------

void DailySpinPanelView::BallReachSlotIndexZone(int index) {
    if (index < 1 || index > kSlotCount) {
        // Only a board whose pockets are numbered otherwise: the ball pays nothing and the next one waits,
        // so the player is never left without a ball (and a way out).
        engine::Log::Warning("daily spin panel: pocket {} is none of the five; the ball pays nothing", index);
        // This path never reaches SlotEarnCoin, which otherwise stops the growth.
        StopAddJackpotCoin();
        EndBall();
        return;
    }
    // The pocket's number is hidden while its exit animation plays; _refreshSlotIndex, set in
    // SlotEarnCoin, records which pocket this was.
    if (engine::Text* text = At(SlotTextList, index - 1)) text->GetGameObject().SetActive(false);
    if (SlotAnimator* animator = At(SlotAnimatorList, index - 1))
        animator->PlayAnimation(SlotAnimationType::TransitionOut, false);
    // Pocket 3 gets 3, pockets 2 and 4 get 2, pockets 1 and 5 get 1. SlotEarnCoin only tells the
    // jackpot from the rest, so 1 and 2 lead to the same reveal.
    const int rarity = index == kJackpotSlot ? kJackpotRarity : index == 2 || index == 4 ? 2 : 1;
    SlotEarnCoin(index, SlotAmount(index), rarity);
}

void DailySpinPanelView::SlotEarnCoin(int index, std::int64_t amount, int rarity) {
    // Stopped before the reveal starts, so the jackpot cannot grow past the amount being paid.
    StopAddJackpotCoin();
    // The stopped count-up may have left the text short of the real value, which for pocket 3 is
    // the amount paid.
    SetText(JackpotCoinText.Get(), FormatGrouped(_jackpotCoin));
    _refreshSlotIndex = index;
    // The amount comes in the panel's mode (SlotAmount): the jackpot holds the premium multiplier already.
    if (rarity == kJackpotRarity)
        StartTask(JackpotRewardAnimation(amount));
    else
        StartTask(NormalRewardAnimation(amount, 0));
}

// ---- the coin counter and the way out ----------------------------------------------------------------------

void DailySpinPanelView::UpdateUserCoin(bool animate) {
    // Counts as 0 coins before the user data is set.
    const std::int64_t coins = _userData ? _userData->UserCoin() : 0;
    if (!animate || !CoinText) {
        _oldCoin = coins;
        SetText(CoinText.Get(), FormatGrouped(coins));
        return;
    }
    engine::Ref<engine::Text> label = CoinText;
    // Starts from the total last handed to the counter, so a rise from 200 to 500 counts through
    // the 300 gained.
    auto shown = std::make_shared<std::int64_t>(_oldCoin);
    engine::TweenValue<std::int64_t>(
        *CoinText, [shown] { return *shown; },
        [shown, label](std::int64_t v) {
            *shown = v;
            if (label) label->SetText(FormatGrouped(v));
        },
        coins, kCoinCountSeconds)
        ->SetEase(engine::Ease::Linear);
    // Moved to the new total right away, not when the count ends, so the next call starts from
    // there.
    _oldCoin = coins;
}

void DailySpinPanelView::OnCloseButtonClick() {
    auto* views = ViewManager();
    // With no ball waiting, a spin may already be spent and its payout still to come, so the close
    // is ignored until the next ball is at the launcher.
    if (!views || !views->DailySpinMapControllerView || !views->DailySpinMapControllerView->HasMapBall()) return;
    views->CloseDailySpin();
}

}  // namespace kvx
