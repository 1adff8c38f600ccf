// The map screen's set-up for a map and its HUD bindings.
#include "screens/map/MapPanelView.h"

#include "data/entities/Entities.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Atlas.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/ProjectApplicationDetails.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/TextFormat.h"
#include "screens/map/PocketOrder.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/panels/LaunchEnergyExpiry.h"
#include "screens/map/panels/ToggleEnergyPanelView.h"
#include "online/KVXFacebookService.h"
#include "ui/base/GroupedCount.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/base/SetShown.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/sound/SoundManager.h"

#include <algorithm>
#include <string>

namespace kvx {

// Registers the map panel with its scene fields and press handlers, and binds the screen to the
// data of one map. Init caches the user's objects, subscribes to their properties and runs the
// handlers once by hand, so the display is right before anything changes. From then on property
// changes drive it: counters run from their remembered old value to the new one, pockets play
// their entry, and timed launch energies step down when they end. LookOf decides how a pocket
// looks both at set-up and after a refill. Init has to run first, because the handlers read what
// it caches.
QV_DEFINE_COMPONENT(MapPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(MapContainer);
    QV_FIELD(LeftMenuButton);
    QV_FIELD(PackButton1);
    QV_FIELD(PackIcon1);
    QV_FIELD(PackButtonDurationText1);
    QV_FIELD(PackButton2);
    QV_FIELD(PackIcon2);
    QV_FIELD(PackButtonDurationText2);
    QV_FIELD(StarIconGlow);
    QV_FIELD(StarText);
    QV_FIELD(StealTargetContainer);
    QV_FIELD(StealTargetIcon);
    QV_FIELD(StealTargetNameText);
    QV_FIELD(StealTargetCoinText);
    QV_FIELD(CoinText);
    QV_FIELD(ShieldIconList);
    QV_FIELD(EnergyVideoButton);
    QV_FIELD(SlotAnimatorList);
    QV_FIELD(DungeonCountContainer);
    QV_FIELD(DungeonCountText);
    QV_FIELD(Background);
    QV_FIELD(PetButton);
    QV_FIELD(PetAnimator);
    QV_FIELD(LaunchButtonBase);
    QV_FIELD(EnergyBar);
    QV_FIELD(EnergyText);
    QV_FIELD(StackEnergyText);
    QV_FIELD(NextEnergyRemainTimeText);
    QV_FIELD(LaunchUp);
    QV_FIELD(AutoShootHint);
    QV_FIELD(LaunchDown);
    QV_FIELD(LaunchDownText);
    QV_FIELD(LaunchEnergyButton);
    QV_FIELD(LaunchEnergyIcon);
    QV_FIELD(LaunchEnergyEffect);
    QV_FIELD(SelectMapButton);
    QV_FIELD(UpgradeScaleObject);
    QV_FIELD(UpgradeCountFrame);
    QV_FIELD(UpgradeCountText);
    QV_FIELD(SlotEarnEffectParent);
    QV_FIELD(FrenzyContainer);
    QV_FIELD(FrenzyBackground);
    QV_FIELD(FrenzyLaunchButtonBase);
    QV_FIELD(FrenzyCoinContainer);
    QV_FIELD(FrenzyCoinTextMesh);
    QV_FIELD(FrenzyLaunchUp);
    QV_FIELD(FrenzyLaunchDown);
    QV_FIELD(FrenzyBar);
    QV_FIELD(FrenzyBarText);
    QV_FIELD(QuestButton);
    QV_FIELD(QuestProgressContainer);
    QV_FIELD(LaunchHint);
    QV_FIELD(UpgradeHint);
    QV_FIELD(CheatButton);
    QV_METHOD(OnLaunchButtonDown);
    QV_METHOD(OnLaunchButtonUp);
    QV_METHOD(OnFrenzyLaunchButtonDown);
    QV_METHOD(OnFrenzyLaunchButtonUp);
    ReflectButtons(qvBuilder);
}

namespace {

using tavro::PropertyWeakSubscription::Subscribe;

// Looks at the object's own active flag, and a missing object counts as hidden.
bool IsShown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }

template <class C>
bool IsShown(const engine::Ref<C>& component) {
    return component && component->GetGameObject().ActiveSelf();
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// The sprite `name` of `atlas` on `image` (nothing without either).
void SetSprite(engine::Image* image, const engine::Ref<engine::Atlas>& atlas, const std::string& name,
               bool nativeSize) {
    if (!image || !atlas) return;
    image->SetSprite(atlas->GetSprite(name));
    if (nativeSize) image->SetNativeSize();
}

// A pocket's look of `rarity`: "Idle1" for rarity 1 (with either look), `name` + the rarity for 2 to 4,
// prefixed "MP" with the map-piece look; none for another rarity.
std::string LookAnimation(std::string_view name, bool mapPiece, int rarity) {
    // Rarity 1 has a single look, so the map-piece flag makes no difference here.
    if (rarity == 1) return std::string(SlotAnimationType::Idle1);
    if (rarity < 2 || rarity > 4) return {};
    // For example, "TransitionIn" with the map-piece look and rarity 3 gives "MPTransitionIn3".
    // The exits in MapPanelSlots.cpp are chosen by comparing these names, so both sides have to
    // agree.
    return (mapPiece ? "MP" : "") + std::string(name) + std::to_string(rarity);
}

// The resting look: "Idle1" to "Idle4", with the map-piece look "Idle1", "MPIdle2" to "MPIdle4".
std::string IdleAnimation(bool mapPiece, int rarity) { return LookAnimation(SlotAnimationType::Idle, mapPiece, rarity); }

// The entry of a refilled pocket: "Idle1", "TransitionIn2" to "4", or their map-piece forms.
std::string EntryAnimation(bool mapPiece, int rarity) {
    return LookAnimation(SlotAnimationType::TransitionIn, mapPiece, rarity);
}

}  // namespace

// A multiplier of 1 keeps frenzy coins at their plain value until a slot reward has set another.
MapPanelView::MapPanelView() { _slotRewardMultiplier = 1; }

// Resolved on first use and tried again on later calls while it is still missing, so callers have
// to expect null.
std::shared_ptr<KVXFacebookService> MapPanelView::FacebookService() {
    if (!_FacebookService) tavro::SC::TryResolve(_FacebookService);
    return _FacebookService;
}

// ---- set-up ---------------------------------------------------------------------------------------------

void MapPanelView::Init(int mapId) {
    Show();
    LogCall("MapPanelView.Init", mapId);
    _mapId = mapId;
    std::shared_ptr<::kvx::UserService> rules = UserService();
    // The panel is already shown at this point, but without the rules there is nothing to bind, so
    // it stays as it is.
    if (!rules) {
        engine::Log::Error("MapPanelView: no rules service to show map {}", mapId);
        return;
    }
    // The runtime object has to exist before it is cached below, since several subscriptions are
    // made on it.
    if (!rules->UserRuntime) rules->InitUserRuntime();
    _userData = rules->UserData();
    _userRuntime = rules->UserRuntime;
    _userMap = rules->GetUserMap(mapId);
    _dungeonNode = rules->GetDungeonNode(mapId);

    // The position in this list is the pocket number minus 1. The animator list, the landing code
    // and the rarity handlers rely on the same order.
    _userSlotList = SlotsInPocketOrder(*rules, mapId);

    _times10LaunchEnergyConfig = rules->GetUserLaunchEnergyConfig(10);
    _times5LaunchEnergyConfig = rules->GetUserLaunchEnergyConfig(5);
    // From the second unlocked map on the button is shown outright. With a single map it appears
    // only through CheckUpdateLaunchButton, while a timed launch energy is running.
    if (rules->GetUnlockMapCount() > 1) SetShown(LaunchEnergyButton, true);

    using Config = ::kvx::UserLaunchEnergyConfig;
    if (_times10LaunchEnergyConfig) {
        // Subscriptions are handed to AddDisposable so that ClearDisposables can drop them
        // together when the player leaves for an attack or a steal.
        AddDisposable(Subscribe(_times10LaunchEnergyConfig, Config::ActiveRemainTimeProperty,
                                [this] { OnTimes10RemainTimeChanged(); }));
        OnTimes10RemainTimeChanged();
    }
    if (_times5LaunchEnergyConfig) {
        AddDisposable(Subscribe(_times5LaunchEnergyConfig, Config::ActiveRemainTimeProperty,
                                [this] { OnTimes5RemainTimeChanged(); }));
        OnTimes5RemainTimeChanged();
    }
    using Data = ::kvx::UserData;
    using Runtime = ::kvx::UserRuntime;
    // A later change animates, while the direct call below writes the value at once and records it
    // as the start of the next count.
    AddDisposable(Subscribe(_userData, Data::DisplayStarProperty, [this] { OnDisplayStarChanged(true); }));
    OnDisplayStarChanged(false);
    AddDisposable(Subscribe(_userData, Data::UserCoinProperty, [this] { OnUserCoinChanged(true); }));
    OnUserCoinChanged(false);
    AddDisposable(Subscribe(_userData, Data::UserShieldProperty, [this] { OnUserShieldChanged(); }));
    OnUserShieldChanged();
    AddDisposable(Subscribe(_userData, Data::LaunchEnergyProperty, [this] { OnLaunchEnergyChanged(true); }));
    OnLaunchEnergyChanged(false);
    // A new total redraws the bar and text at once; only a change of the energy itself is counted
    // up or down.
    AddDisposable(Subscribe(_userRuntime, Runtime::TotalEnergyProperty, [this] { UpdateEnergyText(false); }));
    AddDisposable(Subscribe(_userData, Data::UserEnergyProperty, [this] { UpdateEnergyText(true); }));
    UpdateEnergyText(false);
    AddDisposable(Subscribe(_userRuntime, Runtime::CanUpgradeCountProperty, [this] { OnCanUpgradeCountChanged(); }));
    OnCanUpgradeCountChanged();
    AddDisposable(Subscribe(_userData, Data::StackEnergyProperty, [this] { UpdateStackEnergyText(); }));
    UpdateStackEnergyText();
    AddDisposable(
        Subscribe(_userData, Data::NextEnergyRemainTimeProperty, [this] { OnNextEnergyRemainTimeChanged(); }));
    OnNextEnergyRemainTimeChanged();
    AddDisposable(Subscribe(_userData, Data::VideoButtonWatchCountProperty,
                            [this] { OnRemainVideoButtonWatchCountChanged(); }));
    OnRemainVideoButtonWatchCountChanged();
    AddDisposable(Subscribe(_userData, Data::Pack1StoreProductIdProperty, [this] { OnPack1StoreProductIdChanged(); }));
    OnPack1StoreProductIdChanged();
    AddDisposable(Subscribe(_userData, Data::Pack2StoreProductIdProperty, [this] { OnPack2StoreProductIdChanged(); }));
    OnPack2StoreProductIdChanged();
    AddDisposable(Subscribe(_userData, Data::Pack1RemainTimeProperty, [this] { OnPack1RemainTimeChanged(); }));
    OnPack1RemainTimeChanged();
    // Follows the product handlers on purpose: the second pack's time handler looks at the
    // configuration that its product handler has cached.
    AddDisposable(Subscribe(_userData, Data::Pack2RemainTimeProperty, [this] { OnPack2RemainTimeChanged(); }));
    OnPack2RemainTimeChanged();
    AddDisposable(Subscribe(_userData, Data::EquippedPetIdProperty, [this] { OnEquippedPetIdChanged(); }));
    OnEquippedPetIdChanged();

    SetShown(QuestButton, false);
    SetShown(QuestProgressContainer, false);
    UpdateFrenzyContainer(false, false);

    for (std::size_t i = 0; i < _userSlotList.size(); ++i) {
        const auto& slot = _userSlotList[i];
        // A slot without a reward is filled before its look is read, and before the subscription
        // below, so this first fill plays no entry animation.
        if (slot->CurrentSlotRewardType().empty()) rules->UpdateSlot(slot, false, false);
        // The handler captures the position, not the slot, because it needs the matching animator
        // as well.
        const int index = static_cast<int>(i);
        AddDisposable(Subscribe(slot, ::kvx::UserSlot::CurrentRarityProperty,
                                [this, index] { OnCurrentRarityChanged(index); }));
        const SlotLook look = LookOf(*slot);
        // At set-up the pockets go straight to their resting look. A rarity outside 1 to 4 gives
        // an empty name and leaves the animator alone.
        const std::string idle = IdleAnimation(look.mapPiece, look.rarity);
        if (i < SlotAnimatorList.size() && SlotAnimatorList[i] && !idle.empty())
            SlotAnimatorList[i]->PlayAnimation(idle, false);
    }

    const auto details = ProjectApplicationDetails::CurrentDetails();
    // Without application details the cheat button stays hidden.
    SetShown(CheatButton, details && details->EnableCheat);
    if (DungeonCountContainer) DungeonCountContainer->SetAlpha(0);

    if (auto* views = ViewManager()) {
        // The art is found by name: map 3 uses "map_3_table" and "map_3_shoot_button_bg".
        const std::string map = "map_" + std::to_string(mapId);
        SetSprite(Background.Get(), views->MapUIAtlas, map + "_table", true);
        SetSprite(FrenzyBackground.Get(), views->MapUIAtlas, map + "_table", true);
        SetSprite(LaunchButtonBase.Get(), views->MapUIAtlas, map + "_shoot_button_bg", true);
        SetSprite(FrenzyLaunchButtonBase.Get(), views->MapUIAtlas, map + "_shoot_button_bg", true);
        SetSprite(LaunchEnergyButton.Get(), views->MapUIAtlas, map + "_multiplier_button_bg", true);
    }
    SetShown(LaunchEnergyEffect, false);

    rules->CheckStartTutorial(TutorialId::IntroDialog);
    auto* views = ViewManager();
    // Applies the mode kept by the view manager again, so automatic shooting carries over when the
    // panel is set up anew.
    UpdateAutoLaunch(views && views->MapAutoLaunch());
    UpdateLeftMenuButton();
    UpdateStealTarget();
    SetShown(SelectMapButton, rules->GetUnlockMapCount() > 1);
    // Hidden first because the check below returns early for a button that is already shown.
    SetShown(EnergyVideoButton, false);
    CheckUpdateEnergyVideoButton();
    // Comes after the pack subscriptions, so a pack changed by these calls reaches the handlers
    // above.
    rules->CheckUpdateNextBundlePackConfig(1);
    rules->CheckUpdateNextBundlePackConfig(2);
    _attackHistory = rules->InitMapApplyPendingAttackCount(views ? views->CurrentMapId : mapId);
}

// ---- timed launch energies ----------------------------------------------------------------------------------

int MapPanelView::LowerLaunchEnergy(bool allowFive) {
    // The lower value depends on the energy in hand and on whether the timed 5 is still running; a
    // missing user counts as 0 energy.
    return LoweredLaunchEnergy(allowFive, _userData ? _userData->UserEnergy() : 0,
                               _times5LaunchEnergyConfig && _times5LaunchEnergyConfig->ActiveRemainTime() > 0);
}

// Steps the launch energy down once its time is over. It is called on timer changes and again when
// a ball is placed, so it has to do nothing unless all conditions hold.
void MapPanelView::ApplyTimedLaunchEnergyEnd(const std::shared_ptr<::kvx::UserLaunchEnergyConfig>& config,
                                             int launchEnergy) {
    auto* views = ViewManager();
    // Only the launch energy in use is affected: when the time of 10 ends while the player shoots
    // at 5, nothing changes.
    if (!config || !_userData || config->ActiveRemainTime() != 0 || _userData->LaunchEnergy() != launchEnergy)
        return;
    // Without a map ball on the board the step down waits for OnMapBallPlaced. SlotEarnReward
    // reads the launch energy when the ball lands, so a change during the flight would alter the
    // reward of a shot already made.
    if (!views || !views->MapControllerView || !views->MapControllerView->HasMapBall()) return;
    // Coming from 10, a step to 5 is allowed; coming from 5 it is not.
    if (auto rules = UserService()) rules->UpdateLaunchEnergy(LowerLaunchEnergy(launchEnergy == 10));
    if (views->ToggleEnergyPanelView && views->ToggleEnergyPanelView->IsShowing())
        views->ToggleEnergyPanelView->OnCloseButtonClick();
}

void MapPanelView::OnTimes10RemainTimeChanged() {
    auto rules = UserService();
    // Matters only with a single unlocked map, since Init shows the button outright for more.
    if (rules && rules->GetUnlockMapCount() == 1) CheckUpdateLaunchButton();
    ApplyTimedLaunchEnergyEnd(_times10LaunchEnergyConfig, 10);
}

void MapPanelView::OnTimes5RemainTimeChanged() {
    auto rules = UserService();
    if (rules && rules->GetUnlockMapCount() == 1) CheckUpdateLaunchButton();
    ApplyTimedLaunchEnergyEnd(_times5LaunchEnergyConfig, 5);
}

// Catches a timer that ended while no ball was on the board. If the first call steps down to a 5
// that is still running, the second sees time left and keeps it.
void MapPanelView::OnMapBallPlaced() {
    ApplyTimedLaunchEnergyEnd(_times10LaunchEnergyConfig, 10);
    ApplyTimedLaunchEnergyEnd(_times5LaunchEnergyConfig, 5);
}

// Only ever shows the button. Once visible it stays, even after both timers have ended.
void MapPanelView::CheckUpdateLaunchButton() {
    if (!LaunchEnergyButton || IsShown(LaunchEnergyButton)) return;
    const bool running = (_times10LaunchEnergyConfig && _times10LaunchEnergyConfig->ActiveRemainTime() > 0) ||
                         (_times5LaunchEnergyConfig && _times5LaunchEnergyConfig->ActiveRemainTime() > 0);
    if (running) SetShown(LaunchEnergyButton, true);
}

// ---- counters -----------------------------------------------------------------------------------------------

void MapPanelView::OnDisplayStarChanged(bool animate) {
    if (!_userData) return;
    if (!animate) {
        _oldStar = _userData->UserStar();
        SetText(StarText, FormatGrouped(_userData->DisplayStar()));
        return;
    }
    if (auto* sound = SoundManager()) sound->Play(kStarCountSound);
    if (StarIconGlow) {
        engine::Ref<engine::Image> glow = StarIconGlow;
        engine::TweenAlpha(*StarIconGlow, 1, kStarGlowSeconds)
            ->SetUpdate(engine::UpdateType::Unscaled)
            ->OnComplete([glow] {
                // The second fade starts when the first has ended, so the glow rises and then
                // falls; the handle is tested because the image may be gone by then.
                if (glow) engine::TweenAlpha(*glow, 0, kStarGlowSeconds)->SetUpdate(engine::UpdateType::Unscaled);
            });
    }
    const std::int64_t from = _oldStar;
    const std::int64_t to = _userData->UserStar();
    // Moved on before the label is checked, so the next count starts from the right value even
    // when there is no label now.
    _oldStar = _userData->UserStar();
    if (!StarText) return;
    engine::Ref<engine::Text> label = StarText;
    engine::TweenValue<std::int64_t>(
        *StarText, [from] { return from; },
        [label](std::int64_t value) {
            if (label) label->SetText(FormatGrouped(value));
        },
        to, kStarCountSeconds)
        ->SetDelay(kStarCountDelay)
        ->SetEase(engine::Ease::Linear)
        ->SetUpdate(engine::UpdateType::Unscaled);
}

void MapPanelView::OnUserCoinChanged(bool animate) {
    if (!_userData) return;
    const std::int64_t coins = _userData->UserCoin();
    // A count still running has to be stopped first, or two of them would write to the same label
    // in turn.
    if (auto running = coinCount_.lock()) running->Kill();
    if (!animate || !CoinText) {
        _oldCoin = coins;
        SetText(CoinText, FormatGrouped(coins));
        return;
    }
    // The new count starts from the previous target, not from the number on screen: if a run from
    // 100 to 500 is interrupted by 700, it goes on from 500.
    const std::int64_t from = _oldCoin;
    _oldCoin = coins;
    coinCount_ = TweenGroupedCount(*CoinText, from, coins, kCoinCountSeconds);
}

// With 2 shields and three icons, the first two are shown and the third hidden. Shields beyond the
// number of icons are not displayed.
void MapPanelView::OnUserShieldChanged() {
    const int shields = _userData ? _userData->UserShield() : 0;
    for (std::size_t k = 0; k < ShieldIconList.size(); ++k) SetShown(ShieldIconList[k], static_cast<int>(k) < shields);
}

void MapPanelView::SetLaunchEnergyIcon() {
    auto* views = ViewManager();
    if (!_userData || !views) return;
    // The sprite name carries the value, so launch energy 5 needs "multiplier_5_button" in the
    // atlas.
    SetSprite(LaunchEnergyIcon.Get(), views->UIAtlas, "multiplier_" + std::to_string(_userData->LaunchEnergy()) + "_button",
              false);
}

// A panel that is not active in the scene changes its icon at once, since nobody would see the
// animation.
void MapPanelView::OnLaunchEnergyChanged(bool animate) {
    if (!animate || !GetGameObject().ActiveInHierarchy()) {
        SetLaunchEnergyIcon();
        return;
    }
    StartTask(ChangeLaunchEnergyAnimation());
}

// Plays the effect and swaps the icon partway through, with the blocker up so that no other input
// comes in between.
engine::Task MapPanelView::ChangeLaunchEnergyAnimation() {
    ShowUIBlocker();
    if (LaunchEnergyEffect) {
        LaunchEnergyEffect->GetGameObject().SetActive(true);
        engine::Ref<::kvx::TransitionAnimator> effect = LaunchEnergyEffect;
        // The effect hides itself when its animation ends, independently of the icon swap below.
        LaunchEnergyEffect->PlayAnimation(TransitionAnimationType::TransitionIn, false, [effect] {
            if (effect) effect->GetGameObject().SetActive(false);
        });
    }
    // The wait is in real time, so the swap and the release of the blocker still happen while game
    // time stands still.
    co_await engine::WaitRealtime(kLaunchEnergyIconDelay);
    SetLaunchEnergyIcon();
    HideUIBlocker();
}

// Takes the energy as a parameter because a running count passes in-between values; the total is
// read anew each time.
void MapPanelView::SetEnergyText(std::int64_t energy) {
    const int total = _userRuntime ? _userRuntime->TotalEnergy() : 0;
    SetText(EnergyText, std::to_string(energy) + "/" + std::to_string(total));
}

void MapPanelView::UpdateEnergyText(bool animate) {
    if (!_userData || !_userRuntime) return;
    const int energy = _userData->UserEnergy();
    const int total = _userRuntime->TotalEnergy();
    // Energy may exceed the total: 60 of 50 gives a full bar, not 1.2. A total of 0 also counts as
    // full.
    const float fill = total > 0 ? std::min(1.0f, static_cast<float>(energy) / static_cast<float>(total)) : 1.0f;
    if (auto running = energyCount_.lock()) running->Kill();
    if (animate && EnergyBar && EnergyText) {
        engine::TweenFillAmount(*EnergyBar, fill, kEnergyCountSeconds)
            ->SetEase(engine::Ease::Linear)
            ->SetUpdate(engine::UpdateType::Unscaled);
        const std::int64_t from = _oldEnergy;
        engine::Ref<MapPanelView> self(this);
        energyCount_ = engine::TweenValue<std::int64_t>(
                           *EnergyText, [from] { return from; },
                           [self](std::int64_t value) {
                               // Goes through the panel rather than the label, because the text
                               // needs the total as well.
                               if (self) self->SetEnergyText(value);
                           },
                           energy, kEnergyCountSeconds)
                           ->SetEase(engine::Ease::Linear)
                           ->SetUpdate(engine::UpdateType::Unscaled);
    } else {
        if (EnergyBar) EnergyBar->SetFillAmount(fill);
        SetEnergyText(energy);
    }
    // Recorded on both paths, so an immediate update also gives the next count its start.
    _oldEnergy = energy;
    // Decided by the final fill, not by the running animation: below full the recharge time is
    // shown, at full the stacked balls take its place.
    SetShown(NextEnergyRemainTimeText, fill < 1);
    SetShown(StackEnergyText, fill >= 1);
}

void MapPanelView::OnCanUpgradeCountChanged() {
    const int count = _userRuntime ? _userRuntime->CanUpgradeCount() : 0;
    // With nothing to upgrade both the scaling and the frame are switched off; the number is still
    // written so that it is never out of date.
    if (UpgradeScaleObject) UpgradeScaleObject->SetEnabled(count > 0);
    SetShown(UpgradeCountFrame, count > 0);
    SetText(UpgradeCountText, std::to_string(count));
}

void MapPanelView::UpdateStackEnergyText() {
    const int stack = _userData ? _userData->StackEnergy() : 0;
    // Cleared rather than hidden, because UpdateEnergyText decides whether this label is visible.
    if (stack == 0)
        SetText(StackEnergyText, "");
    else if (stack == 1)
        SetText(StackEnergyText, "+1 Ball");
    else
        SetText(StackEnergyText, "+" + std::to_string(stack) + " Balls");
}

void MapPanelView::OnNextEnergyRemainTimeChanged() {
    auto rules = UserService();
    if (!rules || !_userData) return;
    // The number of balls comes from the configuration and is written anew on each change of the
    // remaining time.
    SetText(NextEnergyRemainTimeText, FormatGeneral(rules->GetGeneralConfig(GeneralConfigKey::EnergyRechargeAmount)) +
                                          " Balls in " + Converters::TimerText(_userData->NextEnergyRemainTime()));
}

// Only hides the button. Showing it again is left to CheckUpdateEnergyVideoButton, which runs at
// the end of a turn.
void MapPanelView::OnRemainVideoButtonWatchCountChanged() {
    auto rules = UserService();
    if (rules && !rules->CanWatchVideo() && IsShown(EnergyVideoButton)) SetShown(EnergyVideoButton, false);
}

void MapPanelView::CheckUpdateEnergyVideoButton() {
    auto rules = UserService();
    // A button already on screen returns here, so its fade does not start over after each turn.
    if (!rules || !_userData || !EnergyVideoButton || IsShown(EnergyVideoButton) || !rules->CanWatchVideo()) return;
    const int below = static_cast<int>(rules->GetGeneralConfig(GeneralConfigKey::ShowVideoButtonEnergyLessThan));
    // The limit itself is not low enough: with a limit of 10 the button appears at 9 energy but
    // not at 10.
    if (_userData->UserEnergy() >= below) return;
    // Made transparent before it is activated, so it does not flash up at full strength before the
    // fade.
    EnergyVideoButton->SetAlpha(0);
    SetShown(EnergyVideoButton, true);
    engine::TweenAlpha(*EnergyVideoButton, 1, kVideoButtonFadeSeconds)->SetUpdate(engine::UpdateType::Unscaled);
}

// ---- packs ----------------------------------------------------------------------------------------------------

void MapPanelView::SetPackIcon(const std::shared_ptr<::kvx::BundlePackConfig>& config, engine::Image* icon) {
    auto* views = ViewManager();
    // An unknown pack keeps the previous icon. Icon 12 is looked up as "pack_12".
    if (config && views) SetSprite(icon, views->IconAtlas, "pack_" + std::to_string(config->IconId), true);
}

void MapPanelView::UpdatePackButton(engine::GameObject* button, engine::Text* durationText, int remainTime) {
    if (durationText) durationText->SetText(Converters::UnitTimerText(remainTime, true, 2));
    // The button is touched only when its state has to change, since this runs on each change of
    // the remaining time; at 0 it is hidden.
    if (button && button->ActiveSelf() != (remainTime > 0)) button->SetActive(remainTime > 0);
}

void MapPanelView::OnPack1StoreProductIdChanged() {
    auto rules = UserService();
    if (!rules || !_userData) return;
    _bundlePackConfig1 = rules->GetBundlePackConfig(_userData->Pack1StoreProductId());
    SetPackIcon(_bundlePackConfig1, PackIcon1.Get());
}

void MapPanelView::OnPack2StoreProductIdChanged() {
    auto rules = UserService();
    if (!rules || !_userData) return;
    // Kept in a field because the remaining-time handler needs the pack's type to recognise event
    // packs.
    _bundlePackConfig2 = rules->GetBundlePackConfig(_userData->Pack2StoreProductId());
    SetPackIcon(_bundlePackConfig2, PackIcon2.Get());
}

void MapPanelView::OnPack1RemainTimeChanged() {
    if (_userData) UpdatePackButton(PackButton1.Get(), PackButtonDurationText1.Get(), _userData->Pack1RemainTime());
}

void MapPanelView::OnPack2RemainTimeChanged() {
    if (!_userData) return;
    // Event packs never show a timer button here.
    if (_bundlePackConfig2 && _bundlePackConfig2->PackType == PackType::Event) {
        if (IsShown(PackButton2)) SetShown(PackButton2, false);
        return;
    }
    UpdatePackButton(PackButton2.Get(), PackButtonDurationText2.Get(), _userData->Pack2RemainTime());
}

// ---- pet ------------------------------------------------------------------------------------------------------

void MapPanelView::OnEquippedPetIdChanged() {
    auto rules = UserService();
    if (!rules || !_userData) return;
    // The previous pet's subscription is dropped first, so a pet no longer equipped cannot change
    // the animation of the new one.
    if (_petSubscription) {
        RemoveDisposable(_petSubscription);
        _petSubscription.reset();
    }
    const int petId = _userData->EquippedPetId();
    _equippedPet = rules->GetUserPet(petId);
    // The button depends on the id alone, so it is set even when no pet is found for that id.
    SetShown(PetButton, petId > 0);
    if (!_equippedPet) return;
    // The animator is set up for the pet before the first state is played below.
    if (PetAnimator) PetAnimator->Init(petId);
    _petSubscription =
        AddDisposable(Subscribe(_equippedPet, ::kvx::UserPet::IsActiveProperty, [this] { OnEquippedPetIsActiveChanged(); }));
    OnEquippedPetIsActiveChanged();
}

void MapPanelView::OnEquippedPetIsActiveChanged() {
    if (!_equippedPet || !PetAnimator) return;
    PetAnimator->PlayAnimation(_equippedPet->IsActive() ? PetAnimationType::Active : PetAnimationType::Idle, true);
}

// ---- pockets --------------------------------------------------------------------------------------------------

MapPanelView::SlotLook MapPanelView::LookOf(const ::kvx::UserSlot& slot) {
    auto rules = UserService();
    // The map-piece look needs a map-piece rarity of at least 1 and a next map that is still
    // locked.
    if (rules && _userMap && _userData && slot.MapPieceRarity() >= 1 && !rules->IsNextMapUnlocked(_userMap->MapId())) {
        const auto map = rules->GetMap(_userMap->MapId());
        // The look lasts only while pieces are missing: with 10 required it shows at 9, while at
        // 10 the slot returns to its own rarity.
        if (map && _userData->UserMapPiece() < map->RequireMapPieceCount) return {true, slot.MapPieceRarity()};
    }
    return {false, slot.CurrentRarity()};
}

// Counts from 0, unlike the pocket number that BallReachSlotIndexZone takes, and answers false
// outside the list.
bool MapPanelView::ShowsMapPieceLook(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _userSlotList.size()) return false;
    return LookOf(*_userSlotList[static_cast<std::size_t>(index)]).mapPiece;
}

// Works out the whole look again instead of using the new rarity alone, because a map piece may
// take the place of the slot's own look.
void MapPanelView::OnCurrentRarityChanged(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _userSlotList.size()) return;
    const auto i = static_cast<std::size_t>(index);
    const SlotLook look = LookOf(*_userSlotList[i]);
    const std::string entry = EntryAnimation(look.mapPiece, look.rarity);
    if (i < SlotAnimatorList.size() && SlotAnimatorList[i] && !entry.empty()) SlotAnimatorList[i]->PlayAnimation(entry, false);
}

// ---- left menu and steal target ---------------------------------------------------------------------------------

void MapPanelView::UpdateLeftMenuButton() {
    LogCall("MapPanelView.UpdateLeftMenuButton");
    auto rules = UserService();
    // A missing rules service hides the menu just as an unfinished first tutorial does.
    SetShown(LeftMenuButton, rules && rules->IsInitTutorialFinished());
}

void MapPanelView::UpdateStealTarget() {
    auto rules = UserService();
    if (!rules) return;
    const auto& fakePlayer = rules->UserFakePlayer();
    const int targetId = fakePlayer->NextStealPlayerId();
    std::shared_ptr<::kvx::FakePlayer> target = rules->GetFakePlayer(targetId);
    // An id without a player hides the whole container rather than showing an old name, and leaves
    // the remembered target as it was.
    if (!target) {
        engine::Log::Warning("map screen: no simulated player {} to show as the next steal target", targetId);
        SetShown(StealTargetContainer, false);
        return;
    }
    // Shown explicitly, since an earlier call may have hidden it.
    SetShown(StealTargetContainer, true);
    SetText(StealTargetNameText, target->Name);
    if (auto* views = ViewManager()) SetSprite(StealTargetIcon.Get(), views->IconAtlas, target->Icon, false);
    SetText(StealTargetCoinText, FormatGrouped(fakePlayer->NextStealCoin()));
    // Set last, once the target shown on screen is known to exist.
    _currentStealPlayerId = target->PlayerId;
}

// ---- the overlay's blocker -------------------------------------------------------------------------------------

void MapPanelView::ShowUIBlocker() {
    auto* views = ViewManager();
    if (views && views->GameOverlayView) views->GameOverlayView->ShowUIBlocker();
}

// Code here that raises the blocker has to reach this call on each way out, or input stays
// blocked; the icon animation does so after its wait and the end of a frenzy in FinishFrenzy.
void MapPanelView::HideUIBlocker() {
    auto* views = ViewManager();
    if (views && views->GameOverlayView) views->GameOverlayView->HideUIBlocker();
}

// ---- entry popups ------------------------------------------------------------------------------------------------

// The popups themselves are in MapPanelEntryPopups.cpp.

}  // namespace kvx
