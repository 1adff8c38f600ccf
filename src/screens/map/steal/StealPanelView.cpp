/*
 * Turns the stolen weight that the steal controller reports into coins, pays them and plays the
 * panel's entrance and result. Init has to run first: it keeps the total weight that the stolen
 * weight is divided by, and clears the flags that let the result start, and confirm act, once per
 * visit. The amount passes through three fields: _currentStealCoin from the weights,
 * _multiplierStealCoin after the launch energy, _resultStealCoin after the pet's bonus.
 * ShowResultContainer pays the last of them before the result animation starts, so the animation
 * just shows amounts that are already settled.
 */
#include "screens/map/steal/StealPanelView.h"

#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "engine/render/Atlas.h"
#include "framework/Constants.h"
#include "framework/StatsType.h"
#include "framework/TextFormat.h"
#include "screens/map/attack/AttackPanelView.h"
#include "screens/map/steal/StealControllerView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace kvx {

// The fields listed are the references that the header marks as set in the scene, and the methods
// are the three button handlers; state that the code sets itself is left out.
QV_DEFINE_COMPONENT(StealPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(Background);
    QV_FIELD(LaunchButtonBase);
    QV_FIELD(LaunchUp);
    QV_FIELD(LaunchDown);
    QV_FIELD(Depth7);
    QV_FIELD(StealTargetContainer);
    QV_FIELD(StealTargetIcon);
    QV_FIELD(StealTargetContainerText);
    QV_FIELD(TotalStealCoinText);
    QV_FIELD(CurrentStealCoinRect);
    QV_FIELD(CurrentStealCoinText);
    QV_FIELD(RemainBallCountText);
    QV_FIELD(StealContainer);
    QV_FIELD(ResultContainer);
    QV_FIELD(ResultIcon);
    QV_FIELD(ResultText);
    QV_FIELD(ResultCover);
    QV_FIELD(ResultCoverText);
    QV_FIELD(ConfirmButtonBackground);
    QV_FIELD(EnergyMultiplierContainer);
    QV_FIELD(EnergyMultiplierBackground);
    QV_FIELD(EnergyMultiplierText);
    QV_FIELD(PetBonusContainer);
    QV_FIELD(PerfectStealContainer);
    QV_FIELD(PerfectStealGlow);
    QV_FIELD(PerfectStealBannerRect);
    QV_FIELD(PerfectStealBannerText);
    QV_METHOD(OnLaunchButtonDown);
    QV_METHOD(OnLaunchButtonUp);
    QV_METHOD(OnConfirmButtonClick);
}

namespace {

using engine::Ease;
using engine::UpdateType;
using engine::WaitRealtime;

// Timings of the entrance and the result, seconds of real time; positions in canvas units.
constexpr float kTargetStartY = 150;
constexpr float kContainerDrop = 15.25f;
constexpr float kContainerScale = 1.05f;
constexpr float kCoinBoxHiddenY = -80;
constexpr float kResultStartY = -400;
constexpr float kResultShownY = -12;
constexpr float kBackOvershoot = 1.5f;
constexpr float kBannerStartWidth = 200;
constexpr engine::Vec2 kBannerSize{540, 110};
constexpr float kMultiplierRiseY = 135;
constexpr float kTextPulseScale = 1.02f;

// The cast is unchecked, so pass only components of UI objects, whose transform is a
// RectTransform. Null gives null, which the callers test for.
engine::RectTransform* RectOf(engine::Component* component) {
    return component ? static_cast<engine::RectTransform*>(&component->GetTransform()) : nullptr;
}

// A real-time tween with `ease`.
std::shared_ptr<engine::Tweener> RealTime(const std::shared_ptr<engine::Tweener>& tween, Ease ease,
                                          float overshoot = engine::kDefaultOvershoot) {
    // Unscaled keeps these tweens in step with the WaitRealtime pauses between them, whatever the
    // speed of game time.
    return tween->SetEase(ease, overshoot)->SetUpdate(UpdateType::Unscaled);
}

void Fade(const engine::Ref<engine::CanvasGroup>& group, float alpha, float seconds) {
    if (group) engine::TweenAlpha(*group, alpha, seconds)->SetUpdate(UpdateType::Unscaled);
}

// `image` shows `name` of `atlas` at the sprite's own size.
void ShowAtlasSpriteNative(const engine::Ref<engine::Image>& image, const engine::Ref<engine::Atlas>& atlas,
                           const std::string& name) {
    ShowAtlasSprite(image.Get(), atlas, name);
    // Has to follow the sprite change, since the size is taken from the sprite now shown.
    if (image) image->SetNativeSize();
}

}  // namespace

std::int64_t StealPanelView::StealCoinOf(std::int64_t offer, int stolen, int total) {
    if (total == 0) return 0;
    // Multiplying first keeps the fraction to the end: an offer of 1,000 with 2 of 7 stolen gives
    // 2,000 / 7 = 285, while dividing first would give 142 x 2 = 284.
    return offer * stolen / total;
}

std::string StealPanelView::ResultRichText(std::int64_t coins, std::string_view name) {
    return "You stole <color=#ff9f40>" + FormatGrouped(coins) + "</color> coins from <color=#e95aed>" +
           std::string(name) + "</color>";
}

// The words must match those of ResultRichText, because the cover with this text fades in and out
// over the coloured one.
std::string StealPanelView::ResultPlainText(std::int64_t coins, std::string_view name) {
    return "You stole " + FormatGrouped(coins) + " coins from " + std::string(name);
}

StealControllerView* StealPanelView::Controller() {
    auto* views = ViewManager();
    return views ? views->StealControllerView.Get() : nullptr;
}

std::string StealPanelView::TargetName() const {
    return _stealMapInfo && _stealMapInfo->TargetPlayer ? _stealMapInfo->TargetPlayer->Name : std::string();
}

// ShowResultContainer reads the pet's level only after this returned true, so the checks for the
// pet and its level must stay.
bool StealPanelView::StealPetRunning() const {
    return _stealBonusPet && _stealBonusPet->CurrentPetLevel() && _stealBonusPet->ActiveSkillRemainTime() > 0;
}

// ---- set-up -----------------------------------------------------------------------------------------------

void StealPanelView::Init(std::shared_ptr<StealMapInfo> stealMapInfo) {
    Show();
    auto rules = UserService();
    _stealBonusPet = rules ? rules->GetUserPetByActiveSkillId(kStealBonusSkillId) : nullptr;
    _stealMapInfo = std::move(stealMapInfo);
    StealControllerView* controller = Controller();
    // Kept for the whole visit as the divisor of the coins and the mark of a perfect steal, so the
    // board's building views have to exist by now.
    _totalStealWeight = controller ? controller->GetTotalStealWeight() : 0;
    // Without this reset, a panel used for a second visit would neither pay a result nor react to
    // confirm.
    _resultStarted = _resultShown = _confirmed = false;

    auto* views = ViewManager();
    const auto& target = _stealMapInfo ? _stealMapInfo->TargetPlayer : nullptr;
    if (!target) engine::Log::Warning("steal panel: the steal has no target player; its name and picture are left out");
    if (StealTargetContainerText) StealTargetContainerText->SetText(target ? target->Name + "'s Kingdom" : "");
    if (target && views) ShowAtlasSprite(StealTargetIcon.Get(), views->IconAtlas, target->Icon);
    if (TotalStealCoinText) TotalStealCoinText->SetText(FormatGrouped(_stealMapInfo ? _stealMapInfo->TargetStealCoin : 0));

    if (views && _stealMapInfo) {
        const std::string map = "map_" + std::to_string(_stealMapInfo->MapId);
        ShowAtlasSpriteNative(Background, views->MapUIAtlas, map + "_table");
        ShowAtlasSpriteNative(LaunchButtonBase, views->MapUIAtlas, map + "_shoot_button_bg");
    }

    _currentStealCoin = _multiplierStealCoin = _resultStealCoin = 0;
    if (CurrentStealCoinText) CurrentStealCoinText->SetText("0");
    SetShown(PerfectStealContainer, false);
    SetShown(ResultContainer, false);
    StartTask(TransitionInAnimation());
}

engine::Task StealPanelView::TransitionInAnimation() {
    if (Depth7) Depth7->sortingLayerName = std::string(kInUseLayer);
    engine::RectTransform* target = RectOf(StealTargetContainer.Get());
    if (target) target->SetAnchoredPosition({0, kTargetStartY});
    // Read before the container is moved down, because the tween below returns it to this height;
    // from a rest height of 0 it starts at -15.25.
    const float restY = StealContainer ? StealContainer->AnchoredPosition().y : 0;
    if (StealContainer) {
        StealContainer->SetLocalScale({kContainerScale, kContainerScale, kContainerScale});
        StealContainer->SetAnchoredPosition({0, restY - kContainerDrop});
    }
    if (CurrentStealCoinRect) CurrentStealCoinRect->SetAnchoredPosition({0, kCoinBoxHiddenY});
    co_await WaitRealtime(0.5);

    if (target) RealTime(engine::TweenAnchorPos(*target, {0, 0}, 0.3f), Ease::OutQuad);
    co_await WaitRealtime(0.7);

    // By now 1.2 s have passed (0.5 + 0.7) and the shrink takes 0.4 s, the same scale, hold and
    // shrink time as the controller's entrance constants. Change both sides together, or the table
    // and the board no longer move alike.
    if (StealContainer) {
        RealTime(engine::TweenScale(*StealContainer, 1, 0.4f), Ease::InQuad);
        RealTime(engine::TweenAnchorPos(*StealContainer, {0, restY}, 0.4f), Ease::InQuad);
    }
    co_await WaitRealtime(0.25);

    if (CurrentStealCoinRect) RealTime(engine::TweenAnchorPosY(*CurrentStealCoinRect, 0, 0.3f), Ease::OutQuad);
}

// ---- stealing ---------------------------------------------------------------------------------------------

void StealPanelView::UpdateRemainBallCountText(int amount) {
    if (RemainBallCountText) RemainBallCountText->SetText("Ball left: " + std::to_string(amount));
}

// The field takes its new value at once and only the label counts up, so a result that starts
// during the count still pays the full amount. The value is worked out afresh from the
// controller's sum, not added to: with 5,000 on offer and a total weight of 10, going from 3 to 5
// stolen sets 2,500 and the label runs up from 1,500.
void StealPanelView::UpdateCurrentStealCoin() {
    const std::int64_t previous = _currentStealCoin;
    StealControllerView* controller = Controller();
    const int stolen = controller ? controller->GetStealWeight() : 0;
    _currentStealCoin = StealCoinOf(_stealMapInfo ? _stealMapInfo->TargetStealCoin : 0, stolen, _totalStealWeight);
    engine::Ref<engine::Text> label = CurrentStealCoinText;
    // The start is captured by value, because _currentStealCoin already holds the new amount when
    // the tween runs.
    engine::TweenValue<std::int64_t>(
        *this, [previous] { return previous; },
        [label](std::int64_t value) {
            if (label) label->SetText(FormatGrouped(value));
        },
        _currentStealCoin, kCoinTickSeconds)
        ->SetEase(Ease::Linear);
}

// The ball goes on the press, not on the release. The sound and the pressed picture come even when
// no ball is waiting.
void StealPanelView::OnLaunchButtonDown() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    if (StealControllerView* controller = Controller()) controller->CheckLaunchBall();
    SetShown(LaunchUp, false);
    SetShown(LaunchDown, true);
}

void StealPanelView::OnLaunchButtonUp() {
    SetShown(LaunchUp, true);
    SetShown(LaunchDown, false);
}

// ---- the result -------------------------------------------------------------------------------------------

void StealPanelView::ShowResultContainer() {
    if (_resultStarted) return;
    // Set before anything is paid, so that a repeated call can't pay twice.
    _resultStarted = true;
    auto rules = UserService();
    if (!rules) return;
    StealControllerView* controller = Controller();
    const int launchEnergy = rules->UserData()->LaunchEnergy();
    _multiplierStealCoin = _currentStealCoin * launchEnergy;
    // The pet's amount is a share on top: 0.5 turns 3,000 into 4,500, and the cast cuts off any
    // fraction. The coins pass through a float, which holds whole numbers exactly up to
    // 16,777,216; larger amounts may be rounded.
    _resultStealCoin =
        StealPetRunning()
            ? static_cast<std::int64_t>((static_cast<double>(_stealBonusPet->CurrentPetLevel()->ActiveSkillAmount) + 1.0) *
                                        static_cast<double>(static_cast<float>(_multiplierStealCoin)))
            : _multiplierStealCoin;
    {
        // The block ends the life of `as` right after EarnCoin, before the visit's own entry is
        // added below.
        auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Steal);
        rules->EarnCoin(_resultStealCoin);
    }
    rules->CurrencyMoveRecord.AddVisit(MoveSource::Steal,
                                       fmt::format("{} ({}) stole {} of {}", TargetName(),
                                                   _stealMapInfo ? _stealMapInfo->TargetPlayerId : 0,
                                                   controller ? controller->GetStealWeight() : 0, _totalStealWeight),
                                       _resultStealCoin);
    // Has to come before the statistics, which use the count both for their limit and as their
    // label.
    rules->UpdateStealCount();

    const auto& stats = rules->UserStats();
    if (stats->StealCount() < kStatsStealLimit) {
        const std::vector<std::string> n{FormatPadded(stats->StealCount(), 3)};
        const int stolen = controller ? controller->GetStealWeight() : 0;
        // Sends the coins before the launch energy and the pet's bonus, not the amount paid.
        rules->TrackStats(StatsType::StealCoin, _currentStealCoin, n);
        rules->TrackStats(StatsType::StealShootCount, stats->ShootCount(), n);
        rules->TrackStats(StatsType::StealNodeWeight, stolen, n);
        rules->TrackStats(StatsType::StealNodeWeightSequence, controller ? controller->GetResultNodeWeightSequence() : 0,
                          n);
    }
    rules->UpdateFakePlayerStealQueue();
    StartTask(ShowResultAnimation());
}

void StealPanelView::SetResultTexts(std::int64_t coins) {
    const std::string name = TargetName();
    if (ResultText) ResultText->SetText(ResultRichText(coins, name));
    if (ResultCoverText) ResultCoverText->SetText(ResultPlainText(coins, name));
}

void StealPanelView::PulseResultTexts(float scale, Ease ease, float coverAlpha) {
    for (engine::Text* text : {ResultText.Get(), ResultCoverText.Get()})
        if (text) RealTime(engine::TweenScale(text->GetTransform(), scale, 0.2f), ease);
    Fade(ResultCover, coverAlpha, 0.2f);
}

engine::Task StealPanelView::RaiseResultTexts(engine::Ref<engine::CanvasGroup> badge, std::int64_t coins) {
    Fade(badge, 0, 0.05f);
    PulseResultTexts(kTextPulseScale, Ease::OutQuad, 1);
    co_await WaitRealtime(0.05);
    SetResultTexts(coins);
    co_await WaitRealtime(0.4);
    PulseResultTexts(1, Ease::InQuad, 0);
}

// With 1,000 coins stolen, a launch energy of 3 and a pet amount of 0.5, the texts read 1,000,
// then 3,000, then 4,500. The perfect, multiplier and pet steps are left out when they don't
// apply, so the length varies.
engine::Task StealPanelView::ShowResultAnimation() {
    auto rules = UserService();
    auto* views = ViewManager();
    engine::Ref<GameOverlayView> overlay = views ? views->GameOverlayView.Get() : nullptr;
    const int launchEnergy = rules ? rules->UserData()->LaunchEnergy() : 1;

    // 1. Blocked; the coin box goes down behind the table.
    if (overlay) overlay->ShowUIBlocker();
    if (views) views->UpdateHasConnection();
    for (const auto& group : {EnergyMultiplierContainer, PetBonusContainer, ResultCover})
        if (group) group->SetAlpha(0);
    if (ConfirmButtonBackground) ConfirmButtonBackground->SetRaycastTarget(false);
    if (CurrentStealCoinRect) RealTime(engine::TweenAnchorPosY(*CurrentStealCoinRect, kCoinBoxHiddenY, 0.2f), Ease::OutQuad);
    co_await WaitRealtime(0.3);

    // 2. The result rises with the stolen coins.
    SetResultTexts(_currentStealCoin);
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    if (ResultContainer) {
        ResultContainer->GetGameObject().SetActive(true);
        ResultContainer->SetAnchoredPosition({0, kResultStartY});
        RealTime(engine::TweenAnchorPos(*ResultContainer, {0, kResultShownY}, 0.3f), Ease::OutBack, kBackOvershoot);
    }
    StealControllerView* controller = Controller();
    // Whole weights are compared: 9 of 10 is not perfect, but 0 of 0 on a board without weight is.
    const bool perfect = (controller ? controller->GetStealWeight() : 0) == _totalStealWeight;
    if (rules) rules->CheckCompleteQuestTask(perfect ? QuestTaskType::StealPerfect : QuestTaskType::StealNotPerfect);
    if (perfect) {
        SetShown(PerfectStealContainer, true);
        if (PerfectStealGlow) PerfectStealGlow->SetAlpha(0);
        SetShown(PerfectStealBannerText, false);
        if (PerfectStealBannerRect) {
            PerfectStealBannerRect->SetSizeDelta({kBannerStartWidth, PerfectStealBannerRect->SizeDelta().y});
            PerfectStealBannerRect->SetLocalScale({0, 0, 0});
            RealTime(engine::TweenScale(*PerfectStealBannerRect, 1, 0.3f), Ease::OutBack, kBackOvershoot);
        }
        co_await WaitRealtime(0.2);
        // 3. The glow, 4. the banner grows (game time), 5. its text.
        if (PerfectStealGlow) PerfectStealGlow->DoFade(1, 0.5f);
        co_await WaitRealtime(0.3);
        // The banner began to pop up 0.5 s ago and needed 0.3 s, so it has its full scale before
        // it widens from 200 to 540.
        if (PerfectStealBannerRect)
            engine::TweenSizeDelta(*PerfectStealBannerRect, kBannerSize, 0.5f)->SetEase(Ease::OutBack, kBackOvershoot);
        co_await WaitRealtime(0.5);
        SetShown(PerfectStealBannerText, true);
    }

    // 6 to 11. The launch-energy multiplier.
    if (launchEnergy > 1) {
        const std::string e = std::to_string(launchEnergy);
        if (views) ShowAtlasSprite(EnergyMultiplierBackground.Get(), views->UIAtlas, "multiplier_" + e + "_win");
        if (EnergyMultiplierText) {
            EnergyMultiplierText->SetText("WIN x" + e);
            auto* shadow = EnergyMultiplierText->GetGameObject().GetComponent<engine::Shadow>();
            if (auto color = AttackPanelView::MultiplierShadowColor(launchEnergy); color && shadow) shadow->SetEffectColor(*color);
        }
        co_await WaitRealtime(0.3);
        Fade(EnergyMultiplierContainer, 1, 0.2f);
        co_await WaitRealtime(0.5);
        if (engine::RectTransform* background = RectOf(EnergyMultiplierBackground.Get()))
            RealTime(engine::TweenAnchorPosY(*background, kMultiplierRiseY, 0.55f), Ease::InBack, kBackOvershoot);
        // The rise takes 0.55 s, so the badge fades during its last 0.05 s and the number changes
        // just as it arrives.
        co_await WaitRealtime(0.5);
        engine::Task raise = RaiseResultTexts(EnergyMultiplierContainer, _multiplierStealCoin);
        co_await raise;
    }

    // 12 to 17. The steal pet's bonus.
    if (StealPetRunning()) {
        co_await WaitRealtime(0.5);
        if (overlay) overlay->ShowPetActiveSkillOverlay(_stealBonusPet->PetId());
        co_await WaitRealtime(2.0);
        Fade(PetBonusContainer, 1, 0.2f);
        // The target height is read once, when the tween starts, and lies 1 below the cover text
        // in units of Position(), not in anchored ones.
        if (PetBonusContainer && ResultCoverText)
            RealTime(engine::TweenMoveY(PetBonusContainer->GetTransform(), ResultCoverText->GetTransform().Position().y - 1,
                                        0.55f),
                     Ease::InBack, kBackOvershoot);
        co_await WaitRealtime(0.5);
        engine::Task raise = RaiseResultTexts(PetBonusContainer, _resultStealCoin);
        co_await raise;
        co_await WaitRealtime(0.2);
    } else {
        // The texts may still be settling from the multiplier step; this wait covers those 0.2 s
        // before confirm goes live.
        co_await WaitRealtime(0.2);
    }

    // 18. Confirm takes taps.
    if (ConfirmButtonBackground) ConfirmButtonBackground->SetRaycastTarget(true);
    if (overlay) overlay->HideUIBlocker();
    _resultShown = true;
}

void StealPanelView::OnConfirmButtonClick() {
    // A second tap while the switch is under way would run the mode switch again and cut the overlay's
    // transition short.
    if (_confirmed) return;
    _confirmed = true;
    // Lasts until the next entrance, where TransitionInAnimation puts the canvas back on the layer
    // in use.
    if (Depth7) Depth7->sortingLayerName = std::string(kConfirmedLayer);
    if (auto* views = ViewManager()) views->CloseStealMap();
}

}  // namespace kvx
