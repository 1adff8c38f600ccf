// The map screen's slot reward dispatch and turn completion.
//
// The pocket has despawned the ball before the screen pays, and that ended the board's turn (the coin
// multiplier back to 1), so the slot's coins see multiplier 1; a payout made outside a turn's end (the
// cheat panel) sees the multiplier as it stands.
#include "screens/map/MapPanelView.h"

#include "screens/collections/store/PurchaseEnergyPanelView.h"
#include "data/entities/Entities.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "framework/TextFormat.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/effects/SlotEarnAnimationView.h"
#include "screens/map/effects/SlotEarnCoinView.h"
#include "screens/map/effects/SlotEarnEnergyView.h"
#include "screens/map/effects/SlotEarnFrenzyView.h"
#include "screens/map/effects/SlotEarnShieldView.h"
#include "screens/map/history/AttackNotificationPanelView.h"
#include "online/KVXFacebookService.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/social/EarnFBEnergyPanelView.h"
#include "ui/social/FBConnectPanelView.h"
#include "ui/sound/SoundManager.h"

#include <functional>
#include <string>

namespace kvx {

namespace {

// Turns a ball in a pocket into a reward and then into the next turn. BallReachSlotIndexZone picks
// the reward, and SlotEarnReward works out the amount, reports the shot and starts an effect whose
// callback leads to CompleteSlotReward. That refills the slot and either resumes through
// CheckResumeMap or hands over to a steal, an attack or a frenzy. The moment of payment differs:
// coins are paid before their effect, gems and map pieces after it, and energy is paid here only
// when its effect view is missing.
constexpr std::string_view kCoinSoundPrefix = "SFX_slot_coin_";
constexpr std::string_view kEnergySound = "SFX_slot_energy";
constexpr std::string_view kShieldSound = "SFX_slot_shield";
constexpr std::string_view kFrenzySound = "SFX_slot_frenzy";
constexpr std::string_view kAttackSound = "SFX_slot_attack";
constexpr std::string_view kStealSound = "SFX_slot_steal";

// The exit of a pocket by the look it shows now, and whether that look is the map-piece one.
struct PocketExit {
    std::string_view animation;
    bool mapPiece = false;
};

// A ball can land while the entry is still playing, so the entry and the resting look of a rarity
// share one exit: "TransitionIn3" and "Idle3" both lead to TransitionOut3.
PocketExit ExitOf(std::string_view shown) {
    using A = SlotAnimationType;
    if (shown == A::TransitionIn2 || shown == A::Idle2) return {A::TransitionOut2, false};
    if (shown == A::TransitionIn3 || shown == A::Idle3) return {A::TransitionOut3, false};
    if (shown == A::TransitionIn4 || shown == A::Idle4) return {A::TransitionOut4, false};
    if (shown == A::MPTransitionIn2 || shown == A::MPIdle2) return {A::MPTransitionOut2, true};
    if (shown == A::MPTransitionIn3 || shown == A::MPIdle3) return {A::MPTransitionOut3, true};
    if (shown == A::MPTransitionIn4 || shown == A::MPIdle4) return {A::MPTransitionOut4, true};
    // The rarity 1 look, an exit already playing and an empty name all end here: the caller plays
    // nothing and does not treat the pocket as a map-piece one.
    return {{}, false};
}

// The coin plate by rarity: 1, 2, 3, 4 -> "SlotEarnCoin1", "2", "2", "3".
std::string CoinPlateTemplate(int rarity) { return "SlotEarnCoin" + std::to_string(rarity > 2 ? rarity - 1 : rarity); }

}  // namespace

// ---- a ball in a pocket ---------------------------------------------------------------------------------------

void MapPanelView::BallReachSlotIndexZone(int index, BallType ballType) {
    auto* views = ViewManager();
    // A frenzy ball earns no slot reward here; it is only put back into play.
    if (ballType == BallType::Frenzy) {
        if (views && views->MapControllerView) views->MapControllerView->CheckRespawnBall(BallType::Frenzy);
        return;
    }
    auto rules = UserService();
    // Pockets count from 1, so a list of five accepts 1 to 5. A refused index still respawns the
    // ball, or the turn would stop here.
    if (!rules || index < 1 || static_cast<std::size_t>(index) > _userSlotList.size()) {
        engine::Log::Error("map screen: no slot for pocket {}", index);
        if (views && views->MapControllerView) views->MapControllerView->CheckRespawnBall(BallType::Map);
        return;
    }
    const std::size_t i = static_cast<std::size_t>(index - 1);
    std::shared_ptr<::kvx::UserSlot> slot = _userSlotList[i];
    // Kept for the shot's analytics and the SlotRewardPaid event. The slot's own number and the
    // pocket position are stored separately because the list is in pocket order.
    _lastReachSlot = slot->Slot();
    _lastReachPocket = index;

    bool mapPieceLook = false;
    if (i < SlotAnimatorList.size() && SlotAnimatorList[i]) {
        SlotAnimator& animator = *SlotAnimatorList[i];
        // The look has to be read before the exit is played, since the exit takes its place.
        const PocketExit exit = ExitOf(animator.CurrentAnimation.value_or(std::string()));
        mapPieceLook = exit.mapPiece;
        if (!exit.animation.empty()) animator.PlayAnimation(exit.animation, false);
    }

    // Follows the look on screen rather than working it out again, so the player gets what the
    // pocket showed. An amount of 0 falls through to the slot's other rewards.
    if (mapPieceLook && slot->MapPieceAmount() > 0) {
        SlotEarnReward(std::string(SlotRewardType::MapPiece), slot->MapPieceAmount(), slot);
        return;
    }
    // A video reward replaces both type and amount, looked up by the slot's rarity. When no row
    // exists the slot pays its own reward, so the ball is never left without a result.
    if (_userData && _userData->EarnVideoSlotReward()) {
        if (std::shared_ptr<::kvx::VideoSlotReward> row = rules->GetVideoSlotReward(slot->CurrentRarity())) {
            SlotEarnReward(row->SlotRewardType, row->RewardAmount, slot);
            return;
        }
        engine::Log::Warning("map screen: no video slot reward for rarity {}; the slot pays its own reward",
                             slot->CurrentRarity());
    }
    SlotEarnReward(slot->CurrentSlotRewardType(), slot->CurrentRewardAmount(), slot);
}

// ---- paying ---------------------------------------------------------------------------------------------------

engine::GameObject* MapPanelView::SpawnEffect(std::string_view templateName, engine::Transform* parent) {
    auto* views = ViewManager();
    UISpawnPoolManager* pool = views ? views->ActiveUIPoolManager.Get() : nullptr;
    // The result can be null, and callers have to run their completion themselves in that case, or
    // the turn would wait for an effect that does not exist.
    engine::GameObject* effect = pool ? pool->Spawn(templateName, parent) : nullptr;
    if (!effect) engine::Log::Error("map screen: no effect \"{}\" in the mode's UI pool", templateName);
    return effect;
}

// The slot may be null for a reward that comes from no pocket: coins then use the rarity 1 sound
// and plate, and the paid event carries zeros for pocket, slot and rarity. The order is fixed:
// settle the amount, raise the event, track the shot, then start the effect.
void MapPanelView::SlotEarnReward(const std::string& rewardType, int rewardAmount,
                                  std::shared_ptr<::kvx::UserSlot> userSlot) {
    auto rules = UserService();
    auto* views = ViewManager();
    if (!rules || !views) return;
    // With slot rewards disabled the slot is still refilled and the turn resumed, but nothing is
    // paid or tracked. A reward without a slot is not held back by this switch.
    if (userSlot && rules->DisableSlotReward) {
        rules->UpdateSlot(userSlot, false, false);
        CheckResumeMap();
        return;
    }
    // The launch energy at this moment is the multiplier. It is also stored, because coins
    // gathered in a later frenzy are multiplied by it.
    _slotRewardMultiplier = _userData ? _userData->LaunchEnergy() : 1;
    const int multiplier = _slotRewardMultiplier;
    SlotReward reward{rewardType, userSlot, rewardAmount};
    std::int64_t paid = rewardAmount;  // the final amount as paid (coins are 64-bit)
    engine::Ref<MapPanelView> self(this);
    // Builds the callback for a given final amount. The amount is a parameter because the reward
    // is copied here, before the branches below have worked it out.
    auto complete = [self, reward](int finalAmount) {
        return [self, reward, finalAmount] {
            SlotReward done = reward;
            done.finalAmount = finalAmount;
            if (self) self->CompleteSlotReward(done);
        };
    };
    ::kvx::SoundManager* sound = SoundManager();
    auto play = [sound](std::string_view id) {
        if (sound) sound->Play(id);
    };
    engine::Transform* depth3 = views->Depth3.Get();
    // The effect starts once the shot's analytics are out: a turn that completes at once (no effect, no
    // payout) must not let the next shot be counted first.
    std::function<void()> start;

    if (rewardType == SlotRewardType::Coin) {
        const int rarity = userSlot ? userSlot->CurrentRarity() : 1;
        play(std::string(kCoinSoundPrefix) + std::to_string(rarity));
        // For coins the slot's amount is not the payout itself; the rules turn it into coins for
        // the current map.
        const int coins = rules->GetMapSlotRewardCoin(_userMap ? _userMap->MapId() : _mapId, rewardAmount);
        const float coinMultiplier = _userRuntime ? _userRuntime->CoinMultiplier() : 1.0f;
        // For example, 200 coins at launch multiplier 3 and coin multiplier 1.5 become 600 and
        // then 900. The first product is made in 64 bits and saturates.
        paid = ScaleToInt64(SaturatingMultiply<std::int64_t>(coins, multiplier), coinMultiplier);
        // Has to come before TrackShoot, which reports this running sum.
        rules->AddShootEarnCoin(paid);
        {
            auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Slots);
            rules->EarnCoin(paid);
        }
        // The reward record holds a 32-bit amount, which for coins goes only to the log; the
        // payment and the plate use the full value.
        reward.finalAmount = TruncateToInt32(static_cast<double>(paid));
        // The coins are already earned, so the plate is only for show and a missing one merely
        // ends the turn sooner.
        start = [this, rarity, paid, done = complete(reward.finalAmount)] {
            engine::GameObject* effect = SpawnEffect(CoinPlateTemplate(rarity), SlotEarnEffectParent.Get());
            if (auto* plate = effect ? effect->GetComponent<SlotEarnCoinView>() : nullptr)
                plate->Init(paid, done);
            else
                done();
        };
    } else if (rewardType == SlotRewardType::Energy) {
        play(kEnergySound);
        reward.finalAmount = SaturatingMultiply(rewardAmount, multiplier);
        paid = reward.finalAmount;
        start = [this, depth3, amount = reward.finalAmount, done = complete(reward.finalAmount)] {
            engine::GameObject* effect = SpawnEffect(SlotEarnEnergyView::kTemplateName, depth3);
            engine::GameObject* bar = EnergyBar ? &EnergyBar->GetGameObject() : nullptr;
            if (auto* view = effect ? effect->GetComponent<SlotEarnEnergyView>() : nullptr) {
                // The view receives the amount and the bar, and this panel pays nothing itself on
                // that path.
                view->Init(amount, bar, done);
            } else {
                // Without the view the energy is earned here, because CompleteSlotReward does not
                // pay energy.
                if (auto rules = UserService()) {
                    auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Slots);
                    rules->EarnEnergy(amount);
                }
                done();
            }
        };
    } else if (rewardType == SlotRewardType::Shield) {
        play(kShieldSound);
        reward.finalAmount = SaturatingMultiply(rewardAmount, multiplier);
        paid = reward.finalAmount;
        // The quest task is checked when the ball lands, not when the effect ends.
        rules->CheckCompleteQuestTask(QuestTaskType::Shield);
        start = [this, depth3, amount = reward.finalAmount, done = complete(reward.finalAmount)] {
            engine::GameObject* effect = SpawnEffect(SlotEarnShieldView::kTemplateName, depth3);
            if (auto* view = effect ? effect->GetComponent<SlotEarnShieldView>() : nullptr)
                view->Init(amount, ShieldIconList, done);
            else
                done();
        };
    } else if (rewardType == SlotRewardType::Gem || rewardType == SlotRewardType::MapPiece ||
               rewardType == SlotRewardType::Attack || rewardType == SlotRewardType::Steal) {
        // Gems and map pieces grow with the launch energy, while attack and steal keep their
        // amount: at multiplier 3 an amount of 2 gives 6 gems but stays 2 for an attack.
        const bool multiplied = rewardType == SlotRewardType::Gem || rewardType == SlotRewardType::MapPiece;
        if (rewardType == SlotRewardType::Attack) play(kAttackSound);
        if (rewardType == SlotRewardType::Steal) play(kStealSound);
        reward.finalAmount = multiplied ? SaturatingMultiply(rewardAmount, multiplier) : rewardAmount;
        paid = reward.finalAmount;
        if (!multiplied)
            engine::Log::Info("earn slot reward - {} {}, reward x {}", rewardType, reward.finalAmount, multiplier);
        start = [this, depth3, rewardType, amount = reward.finalAmount, done = complete(reward.finalAmount)] {
            // The template name is built from the reward type, so each of these four types needs a
            // pool template named "SlotEarn" plus the type.
            engine::GameObject* effect = SpawnEffect("SlotEarn" + rewardType, depth3);
            if (auto* view = effect ? effect->GetComponent<SlotEarnAnimationView>() : nullptr)
                view->Init(rewardType, amount, done);
            else
                done();
        };
    } else if (rewardType == SlotRewardType::Frenzy) {
        play(kFrenzySound);
        engine::Log::Info("earn slot reward - {} {}, reward x {}", rewardType, reward.finalAmount, multiplier);
        ShowUIBlocker();
        start = [this, depth3, sound, done = complete(reward.finalAmount)] {
            engine::GameObject* effect = SpawnEffect(SlotEarnFrenzyView::kTemplateName, depth3);
            if (auto* view = effect ? effect->GetComponent<SlotEarnFrenzyView>() : nullptr)
                view->Init(done);
            else
                done();
            if (sound) sound->PlayMusic(kFrenzyMusic);
        };
    } else {
        // Not a reward this screen pays ("QuestExp"): the turn goes on without a payout.
        start = [this, rules, rewardType, rewardAmount, userSlot] {
            engine::Log::Warning("map screen: the slot reward \"{}\" {} is not paid here; the turn goes on",
                                 rewardType, rewardAmount);
            // Refills and resumes directly, because CompleteSlotReward has no branch for such a
            // type and would leave the turn hanging.
            if (userSlot) rules->UpdateSlot(userSlot, false, false);
            CheckResumeMap();
        };
    }
    // Listeners get both the slot's raw amount and the amount after multipliers, before the effect
    // starts.
    SlotRewardPaid.Invoke({userSlot ? _lastReachPocket : 0, userSlot ? _lastReachSlot : 0,
                           userSlot ? userSlot->CurrentRarity() : 0, rewardType, rewardAmount, paid, multiplier});

    rules->CheckUpdateShootAfterFirstAttack();
    rules->CheckUpdateShootAfterFirstSteal();
    rules->CheckUpdateShootAfterFirstDungeon();
    TrackShoot(rewardType, paid);
    start();
}

// Reports only the shots up to kLastTrackedShot, with the shot count padded to four places in each
// name. The shoot type is 2 for automatic shooting and 1 for a single shot.
void MapPanelView::TrackShoot(const std::string& rewardType, std::int64_t finalAmount) {
    auto rules = UserService();
    if (!rules) return;
    const int shots = rules->UserStats()->ShootCount();
    if (shots > kLastTrackedShot) return;
    const std::string count = FormatPadded(shots, 4);
    auto* views = ViewManager();
    const bool automatic = views && views->MapAutoLaunch();
    rules->TrackStats("shoot_type_{0}", automatic ? 2 : 1, {count});
    rules->TrackStats("shoot_slot_{0}", _lastReachSlot, {count});
    rules->TrackStats("shoot_slot_reward_{0}_{1}", finalAmount, {rewardType, count});
    rules->TrackStats("shoot_coin_{0}", rules->ShootEarnCoin, {count});
}

// ---- completion -----------------------------------------------------------------------------------------------

void MapPanelView::LogSlotReward(const SlotReward& reward) {
    engine::Log::Info("earn slot reward - {} {}", reward.type, reward.finalAmount);
}

// Runs from an effect's callback, possibly much later, so the services are looked up again. Each
// handled type refills its slot exactly once; coins, energy and shields get no payment here.
void MapPanelView::CompleteSlotReward(const SlotReward& reward) {
    auto rules = UserService();
    auto* views = ViewManager();
    if (!rules || !views) return;
    const std::string& type = reward.type;
    if (type == SlotRewardType::Coin || type == SlotRewardType::Energy) {
        LogSlotReward(reward);
        rules->UpdateSlot(reward.slot, false, false);
        CheckResumeMap();
    } else if (type == SlotRewardType::Shield) {
        rules->UpdateSlot(reward.slot, false, false);
        CheckResumeMap();
    } else if (type == SlotRewardType::Gem) {
        {
            // Gems are earned only now, after the effect. The block keeps the move source from
            // covering the slot refill below.
            auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Slots);
            rules->EarnCurrency(CurrencyType::Gem, reward.finalAmount);
        }
        LogSlotReward(reward);
        rules->UpdateSlot(reward.slot, false, false);
        CheckResumeMap();
    } else if (type == SlotRewardType::MapPiece) {
        {
            auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Slots);
            rules->EarnCurrency(CurrencyType::MapPiece, reward.finalAmount);
        }
        LogSlotReward(reward);
        // Only the map piece is taken; the slot's own reward stays for its next ball.
        rules->UpdateSlot(reward.slot, true, false);
        // The map is brought up to date after the pieces are earned and before the check for the
        // next map, so that check sees the new count.
        if (_userMap) rules->CheckUpdateMap(_userMap);
        // A completed map stops the turn here: the player travels on from the banner.
        if (!views->CheckProgressNextMap(_mapId)) CheckResumeMap();
    } else if (type == SlotRewardType::Steal) {
        // Drops the subscriptions made in Init before the slot is refilled, so a new rarity does
        // not start a pocket entry on a screen about to be left.
        ClearDisposables();
        rules->UpdateSlot(reward.slot, false, false);
        views->OpenStealMap(_mapId, reward.finalAmount);
    } else if (type == SlotRewardType::Attack) {
        ClearDisposables();
        rules->UpdateSlot(reward.slot, false, false);
        views->OpenAttackMap(reward.finalAmount);
    } else if (type == SlotRewardType::Frenzy) {
        // The reward amount is the length of the frenzy in seconds. It is set before
        // UpdateFrenzyContainer, which writes the remaining time into the bar's text.
        _frenzyRemainTime = _frenzyTotalTime = static_cast<float>(reward.finalAmount);
        rules->InitFrenzyMode();
        UpdateFrenzyContainer(true, true);
        rules->UpdateSlot(reward.slot, false, false);
        // The turn is not resumed here; the board gets a frenzy ball in place of the next map
        // ball.
        if (views->MapControllerView) views->MapControllerView->CheckSpawnFrenzyBall();
    }
}

// Ends a turn in a fixed order: tutorial, pending attack, launch energy, new ball, then hints and
// buttons.
void MapPanelView::CheckResumeMap() {
    auto rules = UserService();
    auto* views = ViewManager();
    if (!rules || !views) return;
    if (!rules->HasTutorialSlotRewardQueue()) rules->CheckStartTutorial(TutorialId::AutoShootDialog);
    // A pending attack takes precedence over the next ball: the map is reloaded through the
    // notification panel, or at once when there is no panel, and the rest of the turn is skipped.
    if (rules->HasPendingAttack()) {
        engine::Ref<::kvx::ViewManager> manager(views);
        auto reload = [manager] {
            if (manager) manager->ReloadMap(0);
        };
        if (views->AttackNotificationPanelView)
            views->AttackNotificationPanelView->Init(reload);
        else
            reload();
        return;
    }
    const int energy = _userData ? _userData->UserEnergy() : 0;
    const int launchEnergy = _userData ? _userData->LaunchEnergy() : 1;
    // With 7 energy at launch energy 10 the launch energy is lowered instead of reporting a
    // shortage. At launch energy 1 nothing lower is left, so a failed launch check leads to the
    // offers.
    if (energy < launchEnergy && launchEnergy > 1)
        rules->UpdateLaunchEnergy(LowerLaunchEnergy(true));
    else if (!rules->CanLaunchBall())
        HandleNotEnoughEnergy();
    // Comes after the launch energy is settled, and also runs when energy is short, so a ball is
    // waiting once the player has more.
    if (views->MapControllerView) views->MapControllerView->CheckRespawnBall(BallType::Map);
    CheckUpdateEnergyVideoButton();
    CheckShowUIHint(kUIHintTweenPeriod);
    CheckUpdateStealTarget();
}

// Opens at most one panel. A player who is not logged in is offered the connection, a logged-in
// one the one-time energy, and after that the purchase panel.
void MapPanelView::HandleNotEnoughEnergy() {
    engine::Log::Info("not enough energy");
    auto rules = UserService();
    auto* views = ViewManager();
    if (!rules || !views) return;
    rules->CheckUpdateNoEnergyAfterFirstAttack();
    rules->CheckUpdateNoEnergyAfterFirstSteal();
    rules->CheckUpdateNoEnergyAfterFirstDungeon();
    std::shared_ptr<KVXFacebookService> social = FacebookService();
    if (!social || !social->IsLoggedIn()) {
        if (views->FBConnectPanelView) views->FBConnectPanelView->Init(true);
    } else if (rules->UserStats()->FBEnergyEarned()) {
        if (views->PurchaseEnergyPanelView) views->PurchaseEnergyPanelView->Init();
    } else {
        // Marked before the panel opens, so the next shortage leads to the purchase panel instead.
        rules->MarkFBEnergyEarned();
        if (views->EarnFBEnergyPanelView) views->EarnFBEnergyPanelView->Init();
    }
}

}  // namespace kvx
