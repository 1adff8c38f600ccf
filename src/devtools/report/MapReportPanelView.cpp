/*
 * Turns a pocketed ball into a drop count and a simulated reward, then hands the ball back to the
 * launcher. Init ties the labels and pocket animations to the user's data through property
 * subscriptions, so a reward updates the display without calling it. A landing enters at
 * BallReachSlotIndexZone and ends in the launcher's CheckRespawnBall, even for an unknown pocket,
 * because the next shot depends on that call. The launcher reads the counters kept here for its
 * report lines and clears them between angles. The launch button fires one ball when pressed and
 * switches automatic launching on when held.
 */
#include "devtools/report/MapReportPanelView.h"

#include "data/entities/Entities.h"
#include "devtools/report/MapReportControllerView.h"
#include "engine/Platform.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/render/Atlas.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/SecureRandom.h"
#include "framework/TextFormat.h"
#include "rules/CurrencyMoves.h"
#include "rules/InfoRecords.h"
#include "rules/UserService.h"
#include "screens/map/PocketOrder.h"
#include "screens/map/board/MapView.h"
#include "screens/map/panels/UpgradeNodePanelView.h"
#include "ui/ViewManager.h"
#include "ui/base/GroupedCount.h"
#include "ui/base/SetShown.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(MapReportPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(CurrencyContainer);
    QV_FIELD(CoinText);
    QV_FIELD(SlotAnimatorList);
    QV_FIELD(SlotTextList);
    QV_FIELD(LaunchUp);
    QV_FIELD(LaunchDown);
    QV_FIELD(LaunchDownText);
    QV_FIELD(UpgradeButton);
    QV_FIELD(UpgradeCountFrame);
    QV_FIELD(UpgradeCountText);
    QV_METHOD(OnLaunchButtonDown);
    QV_METHOD(OnLaunchButtonUp);
    QV_METHOD(OnUpgradeButtonClick);
}

namespace {

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

MapReportControllerView* Launcher(ViewManager* views) { return views ? views->MapReportControllerView.Get() : nullptr; }

}  // namespace

// ---- set-up -----------------------------------------------------------------------------------------------

void MapReportPanelView::Init(MapReportType mapReportType, int mapId) {
    Show();
    _mapId = mapId;
    auto* views = ViewManager();
    MapView* board = views ? views->MapView.Get() : nullptr;
    _dungeonHits = board ? board->DungeonHitInReport.Subscribe([this] { UpdateDungeonHitCount(); }) : engine::Subscription();
    if (mapReportType == MapReportType::DailySpin) {
        SetShown(CurrencyContainer, false);
        for (const auto& animator : SlotAnimatorList) SetShown(animator, false);
        SetShown(UpgradeButton, false);
    }
    std::shared_ptr<::kvx::UserService> rules = UserService();
    if (!rules) {
        engine::Log::Error("MapReportPanelView: no rules service for the report of map {}", mapId);
        return;
    }
    if (!rules->UserRuntime) rules->InitUserRuntime();
    _userData = rules->UserData();
    // Set before the coin subscription exists, so the starting balance appears at once through
    // OnUserCoinChanged(false) and later counts begin from it.
    _userData->SetUserCoin(kReportCoins);
    _userRuntime = rules->UserRuntime;
    // Entry i belongs to pocket i + 1; the animators, drop labels and drop counts use the same
    // index.
    _userSlotList = SlotsInPocketOrder(*rules, mapId);

    using Data = ::kvx::UserData;
    using Runtime = ::kvx::UserRuntime;
    AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userData, Data::UserCoinProperty,
                                                             [this] { OnUserCoinChanged(true); }));
    OnUserCoinChanged(false);
    AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userRuntime, Runtime::CanUpgradeCountProperty,
                                                             [this] { OnCanUpgradeCountChanged(); }));
    OnCanUpgradeCountChanged();
    for (std::size_t i = 0; i < _userSlotList.size(); ++i) {
        const auto& slot = _userSlotList[i];
        // Updated before the rarity subscription is made, so the first look is drawn once, by the
        // direct call below.
        if (slot->CurrentSlotRewardType().empty()) rules->UpdateSlot(slot, false, false);
        AddDisposable(tavro::PropertyWeakSubscription::Subscribe(slot, ::kvx::UserSlot::CurrentRarityProperty,
                                                                 [this, i] { ShowPocketLook(i); }));
        ShowPocketLook(i);
    }
    UpdateAutoLaunch(views && views->MapAutoLaunch());
}

void MapReportPanelView::OnUserCoinChanged(bool animate) {
    if (!_userData) return;
    const std::int64_t coins = _userData->UserCoin();
    // Two running counts would write to the same label. The new one starts from the last target
    // and not from the number on show: if a count from 1000 to 1500 is cut off at 1200 by a
    // balance of 1800, the next runs from 1500 to 1800.
    if (auto running = _coinCount.lock()) running->Kill();
    const std::int64_t from = _oldCoin;
    _oldCoin = coins;
    if (!animate || !CoinText) {
        SetText(CoinText, FormatGrouped(coins));
        return;
    }
    _coinCount = TweenGroupedCount(*CoinText, from, coins, kCoinCountSeconds);
}

void MapReportPanelView::OnCanUpgradeCountChanged() {
    const int count = _userRuntime ? _userRuntime->CanUpgradeCount() : 0;
    SetShown(UpgradeCountFrame, count > 0);
    SetText(UpgradeCountText, std::to_string(count));
}

void MapReportPanelView::ShowPocketLook(std::size_t index) {
    // The animators are set in the scene and may be fewer than the slots, or have gaps; such a
    // pocket simply has no look.
    if (index >= _userSlotList.size() || index >= SlotAnimatorList.size() || !SlotAnimatorList[index]) return;
    SlotAnimator& animator = *SlotAnimatorList[index];
    switch (_userSlotList[index]->CurrentRarity()) {
        case 1: animator.PlayAnimation(SlotAnimationType::Idle1, true); break;
        case 2:
            animator.PlayAnimation(SlotAnimationType::TransitionIn2, false);
            animator.AppendAnimation(SlotAnimationType::Idle2, true);
            break;
        case 3:
            animator.PlayAnimation(SlotAnimationType::TransitionIn3, false);
            animator.AppendAnimation(SlotAnimationType::Idle3, true);
            break;
        default: break;  // rarity 4 and the map-piece looks have no look here
    }
}

// ---- a ball in a pocket -------------------------------------------------------------------------------------

void MapReportPanelView::BallReachSlotIndexZone(int index) {
    auto rules = UserService();
    auto* views = ViewManager();
    if (!rules || index < 1 || static_cast<std::size_t>(index) > _userSlotList.size()) {
        engine::Log::Error("map report: no slot for pocket {}", index);
        // The ball is already hidden at this point, so without this call it would not return to
        // the launcher and a run would stall.
        if (MapReportControllerView* launcher = Launcher(views)) launcher->CheckRespawnBall();
        return;
    }
    rules->CheckUpdateShootMaxCoin();
    const std::size_t i = static_cast<std::size_t>(index - 1);
    const std::shared_ptr<::kvx::UserSlot> slot = _userSlotList[i];
    if (i < SlotAnimatorList.size() && SlotAnimatorList[i]) {
        SlotAnimator& animator = *SlotAnimatorList[i];
        const int rarity = slot->CurrentRarity();
        // The old look is played out first; when UpdateSlot in SlotEarnReward then changes the
        // rarity, the subscription calls ShowPocketLook for the new one.
        if (rarity == 3 || rarity == 2) {
            animator.PlayAnimation(rarity == 3 ? SlotAnimationType::TransitionOut3 : SlotAnimationType::TransitionOut2,
                                   false);
            animator.AppendAnimation(SlotAnimationType::Idle1, true);
        }
    }
    // Counted before the reward step, which may write the line of these counts and clear them.
    if (i < SlotDropCountArray.size()) {
        ++SlotDropCountArray[i];
        if (i < SlotTextList.size()) SetText(SlotTextList[i], std::to_string(SlotDropCountArray[i]));
    }
    SlotEarnReward(slot->CurrentSlotRewardType(), slot->CurrentRewardAmount(), slot);
}

void MapReportPanelView::SlotEarnReward(const std::string& rewardType, int amount,
                                        const std::shared_ptr<::kvx::UserSlot>& slot) {
    auto rules = UserService();
    if (rules && _userData) {
        // The guard has to live to the end of this block, so that the earnings below are recorded
        // as coming from the slots.
        auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Slots);
        const std::int64_t launchEnergy = _userData->LaunchEnergy();
        if (rewardType == SlotRewardType::Coin) {
            // No coin multiplier and no map coin table: the pocket's amount at the launch energy.
            const std::int64_t coins = SaturatingMultiply<std::int64_t>(amount, launchEnergy);
            // The shot's total and the balance get the same product: a pocket of 500 at launch
            // energy 3 gives 1500. A product too large for 64 bits is held at the limit and does
            // not wrap.
            rules->AddShootEarnCoin(coins);
            rules->EarnCoin(coins);
        } else if (rewardType == SlotRewardType::Gem) {
            // Gems are paid as they stand, without the launch energy.
            rules->EarnCurrency(CurrencyType::Gem, amount);
        } else if (rewardType == SlotRewardType::Attack) {
            const std::shared_ptr<::kvx::Map> map = _userData->CurrentMap();
            const std::int64_t attack = map ? map->AttackSuccessEarnCoin : 0;
            // Recorded for the node-coin report but not added to the balance; without a current
            // map the amount is 0.
            rules->AddAttackCoinRecord(SaturatingMultiply(attack, launchEnergy));
        } else if (rewardType == SlotRewardType::Steal) {
            const std::int64_t share = tavro::SecureRandom::Range(4, 5);
            const std::shared_ptr<StealMapInfo> target = rules->GetStealMapInfo();
            const std::int64_t stealCoin = target ? target->TargetStealCoin : 0;
            // The game's own step: the product in single precision, a seventh of it truncated to an int.
            const float product = static_cast<float>(SaturatingMultiply(share, stealCoin));
            // Cutting off the fraction before the launch energy is applied changes the result:
            // with share 4 and a target of 1000 coins, 4000 / 7 = 571.4 becomes 571, and energy 3
            // records 1713, where multiplying first would give 1714.
            const std::int64_t steal = TruncateToInt32(product / 7.0f);
            rules->AddStealCoinRecord(SaturatingMultiply(steal, launchEnergy));
        }
        // "Energy", "Shield", "Frenzy", "MapPiece", "QuestExp": nothing is earned or recorded.
        rules->UpdateSlot(slot, false, false);
    }
    // Must stay last: this call may write the report line, clear the counts and launch the next
    // ball, which resets the shot's coin total. It runs without a rules service too, so the ball
    // still comes back.
    if (MapReportControllerView* launcher = Launcher(ViewManager())) launcher->CheckRespawnBall();
}

void MapReportPanelView::UpdateDungeonHitCount() { ++_dungeonHitCount; }

void MapReportPanelView::ClearCounts() {
    _dungeonHitCount = 0;
    SlotDropCountArray.fill(0);
    for (const auto& text : SlotTextList) SetText(text, "0");
}

// ---- automatic launching and the buttons -----------------------------------------------------------------------

void MapReportPanelView::ShowLaunchLook(bool pressed, std::string_view label) {
    // Button and label are separate: a press shows the pressed button with the released label, and
    // the pressed label follows once automatic launching is on.
    SetShown(LaunchUp, !pressed);
    SetShown(LaunchDown, pressed);
    auto* views = ViewManager();
    if (!LaunchDownText || !views || !views->UIAtlas) return;
    LaunchDownText->SetSprite(views->UIAtlas->GetSprite(std::string(label)));
    LaunchDownText->SetNativeSize();
}

void MapReportPanelView::UpdateAutoLaunch(bool autoLaunch) {
    auto* views = ViewManager();
    // Set before the launcher is told, because its UpdateAutoLaunch reads this flag to decide
    // whether the arrow sweeps. No ball is launched here; callers do that themselves.
    if (views) views->SetMapAutoLaunch(autoLaunch);
    if (autoLaunch) {
        ShowLaunchLook(true, kLaunchLabelPressed);
    } else {
        _holdLaunchTime = 0;
        ShowLaunchLook(false, kLaunchLabelReleased);
    }
    if (MapReportControllerView* launcher = Launcher(views)) launcher->UpdateAutoLaunch();
}

void MapReportPanelView::OnLaunchButtonDown() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    auto* views = ViewManager();
    if (views && views->MapAutoLaunch()) {
        // Nothing is launched or switched yet; the false value tells OnLaunchButtonUp to switch
        // automatic launching off on release.
        _fromNoAutoLaunch = false;
        return;
    }
    _fromNoAutoLaunch = true;
    ShowLaunchLook(true, kLaunchLabelReleased);
    if (MapReportControllerView* launcher = Launcher(views)) launcher->CheckLaunchBall();
    // Starts the countdown that Update runs; letting go earlier sets it to 0, and the press
    // remains a single launch.
    _holdLaunchTime = kHoldLaunchSeconds;
}

void MapReportPanelView::Update() {
    if (_holdLaunchTime <= 0) return;
    _holdLaunchTime -= GetPlatform().GetClock().DeltaTime();
    if (_holdLaunchTime > 0) return;
    _holdLaunchTime = 0;
    UpdateAutoLaunch(true);
    // Fires at once if the first ball is already back at the launcher. If it still flies this does
    // nothing, and CheckRespawnBall launches after the landing.
    if (MapReportControllerView* launcher = Launcher(ViewManager())) launcher->CheckLaunchBall();
}

void MapReportPanelView::OnLaunchButtonUp() {
    _holdLaunchTime = 0;
    auto* views = ViewManager();
    if (!_fromNoAutoLaunch) {
        UpdateAutoLaunch(false);
        return;
    }
    // The press began with automatic launching off. If the hold has switched it on meanwhile, it
    // stays on and the button keeps its pressed look; after a short press the released look
    // returns.
    if (!(views && views->MapAutoLaunch())) ShowLaunchLook(false, kLaunchLabelReleased);
}

void MapReportPanelView::OnUpgradeButtonClick() {
    auto* views = ViewManager();
    MapReportControllerView* launcher = Launcher(views);
    // Upgrades open only while a ball waits. During a flight the press just stops automatic
    // launching, so that the ball stays at the launcher after landing and a later press can open
    // the panel.
    if (launcher && launcher->HasMapBall()) {
        if (views && views->UpgradeNodePanelView) views->UpgradeNodePanelView->Init(_mapId);
        return;
    }
    if (views && views->MapAutoLaunch()) UpdateAutoLaunch(false);
}

}  // namespace kvx
