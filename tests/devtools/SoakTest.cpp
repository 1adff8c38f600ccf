// A soak of the rules on the default content: a simulated player plays several days through the rule
// operations the map screen and its modes use (launches, building hits, slot rewards and refills, attacks,
// steals, frenzies, dungeons, upgrades and repairs, map unlocks, chests, card sets, pets, quests, the daily
// spin and deals, a pack purchase), with the simulated players attacking on their timers and pauses and
// resumes that commit, and restarts that reopen the progress database.
#include "BoardGen.h"
#include "DefaultContent.h"
#include "SoakRows.h"
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/SC.h"
#include "framework/SecureRandom.h"
#include "online/TenjinService.h"
#include "rules/UserService.h"
#include "support/AssetFile.h"
#include "support/GamePackage.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using kvx::UserService;
using tavro::DateTime;

constexpr int kDays = 14;
constexpr int kShotSeconds = 6;
constexpr int kFrenzyBallSeconds = 2;
// At 6 seconds a shot, 40 minutes allow at most 400 shots a session, fewer when a frenzy adds time
// or the energy runs out.
constexpr int kMaxSessionSeconds = 40 * 60;

// The database and the rules as the start-up root brings them up, with every cache loaded.
struct Game {
    // Loads the caches but leaves the player rows alone; StartUp is a separate step so that Reopen
    // can compare the loaded rows with the file before start-up may change them.
    Game(const testing_support::GamePackage& package, const std::filesystem::path& dataDir)
        : db(package, dataDir), rules(std::make_shared<UserService>()) {
        tavro::SC::RegisterSingleton(rules);
        for (const auto& entry : UserService::PreloadPropertyList()) entry.Load(*rules);
    }
    void StartUp() {
        // A returned text is a failure. ADD_FAILURE records it without ending the test, so play
        // goes on.
        if (auto failure = rules->InitialisePlayerRows(db.Connection())) ADD_FAILURE() << *failure;
    }
    // The order matters: the marked rows are flushed first, so that they are part of what
    // CommitDatabase then commits.
    void Commit() {
        rules->CommitUnitOfWork();
        rules->CommitDatabase();
    }

    // Declared before the rules, so the database is built first and destroyed after this object's
    // hold on them is released.
    testing_support::ConnectedDatabase db;
    std::shared_ptr<UserService> rules;
};

// The building kinds of the default boards (assets/boards/), which pay otherwise than per counted hit,
// and their toggle groups; a node of no board is a reward building.
struct BoardKinds {
    // Gathers the buildings of all boards under their node id, so ids have to be unique across
    // boards; for a repeated id the later one read would replace the earlier. Toggle groups of all
    // maps go into one list.
    BoardKinds() {
        for (const auto& entry : std::filesystem::directory_iterator(testing_support::kAssetDir / "boards")) {
            if (entry.path().extension() != ".json") continue;
            const boardgen::Board board = boardgen::ExpandFile(entry.path());
            for (const auto& b : board.buildings) buildings[b.nodeId] = b;
            for (const auto& g : board.toggleGroups) groups.push_back(g);
        }
    }
    std::string KindOf(int nodeId) const {
        auto it = buildings.find(nodeId);
        return it == buildings.end() ? "RewardNodeView" : it->second.kind;
    }
    std::map<int, boardgen::BoardBuilding> buildings;
    std::vector<boardgen::BoardToggleGroup> groups;
};

class Player {
public:
    // The player rows must exist before CheckFirstLaunch and LoadMap use them. Reopen repeats the
    // sequence without the first-launch step.
    Player(const testing_support::GamePackage& package, const std::filesystem::path& dataDir)
        : package_(package), dataDir_(dataDir), game_(std::make_unique<Game>(package, dataDir)) {
        game_->StartUp();
        R().CheckFirstLaunch(now_);
        LoadMap();
    }

    // A day is four sessions and not a calendar day: the breaks add 3 to 12 hours and the night 8,
    // so with four full sessions it takes about 22 hours 40 minutes at most. The restart at its
    // end runs on every day.
    void PlayDay(int day) {
        // Four sessions with breaks of 1 to 4 hours, then the night.
        for (int session = 0; session < 4; ++session) {
            Session();
            // Days count from 1, so this happens once in the soak, after the first session of the
            // second day.
            if (day == 2 && session == 0) BuyPackOnOffer();
            Pause(session < 3 ? 3600 * (1 + Roll(0, 3)) : 8 * 3600);
        }
        Reopen();
    }

    int Shots() const { return shots_; }
    std::string Summary() {
        std::string opened;
        for (const auto& [mapId, shot] : openedAt_) opened += " " + std::to_string(mapId) + "@" + std::to_string(shot);
        return std::to_string(shots_) + " shots, " + std::to_string(upgrades_) + " upgrades, " +
               std::to_string(repairs_) + " repairs, " + std::to_string(dungeons_) + " dungeons, " +
               std::to_string(R().GetUnlockMapCount()) + " maps open (map@shot:" + opened + ")";
    }
    const std::vector<std::string>& Failures() const { return failures_; }

private:
    UserService& R() { return *game_->rules; }
    const std::shared_ptr<kvx::UserData>& Data() { return R().UserData(); }
    // Both ends are included, and `low` must not be above `high`. The seed is fixed, but the
    // standard leaves the distribution's algorithm open, so another standard library may play
    // another game.
    int Roll(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    // Notes a failure and lets play go on. The list stops at 20, so a fault that returns with each
    // shot can't flood it; the first entries are kept because they are nearest the cause.
    void Fail(std::string what) {
        if (failures_.size() < 20) failures_.push_back(std::move(what));
    }

    // Moves the clock in steps of one second instead of one jump, so that the rules see each
    // second at which a timer could run out. The clock is advanced before the call, which gets the
    // new time.
    void Tick(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            now_ = now_.AddSeconds(1);
            R().UpdateGameProgress(1.0f, now_);
        }
    }

    // Ends when the time is up or no ball can be launched. The launch energy is chosen before
    // CanLaunchBall is asked, so the answer is for the shot that would follow. The last shot may
    // run past `end`.
    void Session() {
        const DateTime end = now_.AddSeconds(kMaxSessionSeconds);
        while (now_ < end) {
            if (R().CanWatchVideo() && Data()->UserEnergy() < 5) R().WatchVideoEarnEnergy();
            ChooseLaunchEnergy();
            if (!R().CanLaunchBall()) break;
            Shot();
        }
    }

    // The chooser: 1 on the first map, 2 and 3 once a second map is open, 5 while it is activated.
    void ChooseLaunchEnergy() {
        // Both energy stores count. With a second map open, 32 gives 3, 16 gives 2 and 10 gives 1;
        // 45 gives 5 if that choice is active, while 35 falls through to 3 even then.
        const int energy = Data()->UserEnergy() + Data()->StackEnergy();
        const auto five = R().GetUserLaunchEnergyConfig(5);
        int choice = 1;
        if (five && five->ActiveRemainTime() > 0 && energy >= 40)
            choice = 5;
        else if (R().GetUnlockMapCount() > 1 && energy >= 30)
            choice = 3;
        else if (R().GetUnlockMapCount() > 1 && energy >= 15)
            choice = 2;
        if (choice != Data()->LaunchEnergy()) R().UpdateLaunchEnergy(choice);
    }

    // One whole turn. The steps up to the Tick share one moment of game time, except that a frenzy
    // paid by the pocket ticks for its own balls. The pocket can open a new map, so the later
    // steps ask for the current map again instead of keeping it from before.
    void Shot() {
        R().LaunchBall();
        ++shots_;
        for (int hits = Roll(4, 9); hits > 0; --hits) HitBuilding(RandomBuilding());
        // The board ends the turn as the ball drops through its pocket, then the pocket pays.
        EndTurn();
        PayPocket(Roll(1, 5));
        // The turn ends: the initial tutorial is skipped once its queue is used up; a pending attack reloads
        // the map.
        if (!R().IsInitTutorialFinished() && !R().HasTutorialSlotRewardQueue()) {
            R().SkipInitTutorial();
            ChooseStealTarget();
        }
        if (R().HasPendingAttack()) EnterMap();
        Tick(kShotSeconds);
        Upgrade();
        Collect();
        CheckWallet();
    }

    // Picks evenly among the buildings of the current map, broken ones included. The map needs at
    // least one, since an empty list would ask for Roll(0, -1), which the distribution does not
    // allow.
    std::shared_ptr<kvx::UserNode> RandomBuilding() {
        std::vector<std::shared_ptr<kvx::UserNode>> board;
        for (const auto& [id, node] : R().UserNodeDict())
            if (node->Node()->MapId == Data()->CurrentMapId()) board.push_back(node);
        return board[static_cast<std::size_t>(Roll(0, static_cast<int>(board.size()) - 1))];
    }

    // One touch of the ball, paid by the building's kind. Loose items are gathered first, so even
    // a hit on a broken building, which does nothing else, can collect them.
    void HitBuilding(const std::shared_ptr<kvx::UserNode>& node) {
        CollectLoose();
        if (node->NeedRepair()) return;
        const int trigger = node->Node()->TriggerHitCount;
        if (node->CurrentNodeLevel()->DisplayType == kvx::NodeDisplayType::Dungeon) {
            if (node->Level() == 1) return;  // closed
            const int le = Data()->LaunchEnergy();
            // Dungeon hits count by launch energy, but a step that would pass the trigger shrinks
            // to 1. With trigger 10, count 9 and energy 3, 12 is above 10, so 1 is passed. The
            // dungeon opens when the count is above the trigger, whereas the plain building below
            // pays on reaching it.
            R().HitUserNode(node, node->CurrentHitCount() + le > trigger ? 1 : le);
            if (node->CurrentHitCount() > trigger) {
                R().ResetUserNodeHitCount(node);
                RunDungeon();
            }
            return;
        }
        const int id = node->NodeId();
        const auto rewards = R().GetNodeRewardList(id, node->Level());
        if (rewards.empty()) return Fail("no reward for node " + std::to_string(id));
        const std::string kind = kinds_.KindOf(id);
        if (kind == "RotateNodeView") {
            // A spin lasts about the turn: three full turns pay, hits meanwhile are ignored.
            if (!spinning_.insert(id).second) return;
            // All three turns are paid at once. The id stays in `spinning_` until EndTurn, which
            // is what makes later hits of the same shot return above.
            for (int turn = 0; turn < 3; ++turn) R().EarnNodeReward(rewards.front(), kvx::MoveSource::Blades);
        } else if (kind == "MultiplierNodeView") {
            if (multipliersOn_.insert(id).second) R().UpdateNodeMultiplier(rewards.front());
        } else if (kind == "GroupToggleNodeView") {
            // The insert comes before the test for a reward, so a building without one is toggled
            // too. A second hit fails the insert and pays nothing until the group is dealt again.
            for (Group& group : groups_)
                if (group.nodes.contains(id) && group.toggled.insert(id).second && group.rewarded.contains(id))
                    R().EarnNodeReward(rewards.front(), kvx::MoveSource::Toggles);
        } else if (kind == "SpawnNodeView") {
            // A hit here puts the collectibles out and pays nothing; CollectLoose pays for each as
            // it is gathered. While some are still out, another hit adds none.
            if (out_[id] == 0) out_[id] = kinds_.buildings.at(id).collectibles;
        } else if (kind == "DropRewardNodeView" || kind == "Map1Jester") {
            Rest& rest = rests_[id];
            if (rest.turns > 0) return;
            // The extra 1 is for the end of the shot now running. With 3 set, that end leaves 2,
            // and two full turns later the count is 0 and the coins go. No more coins are dropped
            // than the building has spots for.
            rest = {kActiveTurnCount + 1, std::min(kDropCount, kinds_.buildings.at(id).dropSpots)};
        } else {
            R().HitUserNode(node, 1);
            if (node->CurrentHitCount() < trigger) return;
            R().ResetUserNodeHitCount(node);
            R().EarnNodeReward(rewards.front());
        }
    }

    // Collectibles out and coins lying on the board: a hit of the ball gathers each of them now and
    // then (one chance in kLooseChance, as sixty shots of automatic shooting on map 1 collect them).
    void CollectLoose() {
        // `k` starts from the count before the loop, so taking an item away does not shorten the
        // rolls. With three items out, a hit rolls three times at 1 in 85, about 0.035 items on
        // average.
        for (auto& [id, out] : out_)
            for (int k = out; k > 0; --k) {
                if (Roll(1, kLooseChance) != 1) continue;
                --out;
                const auto node = R().GetUserNode(id);
                const auto rewards = R().GetNodeRewardList(id, node->Level());
                if (!rewards.empty()) R().EarnNodeReward(rewards.front(), kvx::MoveSource::Collectibles);
            }
        for (auto& [id, rest] : rests_)
            for (int k = rest.coins; k > 0; --k) {
                if (Roll(1, kLooseChance) != 1) continue;
                --rest.coins;
                const auto node = R().GetUserNode(id);
                const auto rewards = R().GetNodeRewardList(id, node->Level());
                if (rewards.empty()) continue;
                const int coins = R().GetNodeCoinReward(static_cast<int>(rewards.front()->RewardAmount));
                R().AddNodeCoinRecord(id, coins);
                // The result needs a name to live until the end of the pass: an unnamed temporary
                // would be gone before EarnCoin runs.
                auto as = R().CurrencyMoveRecord.RecordAllAs(kvx::MoveSource::DroppedCoins, id);
                R().EarnCoin(coins);
            }
    }

    // The board's end of a turn: multipliers off, blades slowed down, a rest turn counted for the
    // walkers (their coins go when it ends), used-up toggle groups dealt again.
    void EndTurn() {
        multipliersOn_.clear();
        spinning_.clear();
        // The test for above 0 keeps a finished rest from counting below zero. The entry stays in
        // the map with 0 turns, which lets the next hit start it again.
        for (auto& [id, rest] : rests_)
            if (rest.turns > 0 && --rest.turns == 0) rest.coins = 0;
        DealGroups(false);
        // Shot calls EndTurn before PayPocket, so this reset is done by the time Pay reads the
        // coin multiplier.
        R().ResetMultiplier();
    }

    // Without `all`, a group that still has an untoggled reward is left as it is. Otherwise its
    // nodes are shuffled and the first `rewardCount` carry the rewards: of five nodes with a count
    // of 2, two at random. The count is capped at the group's size, and a group not dealt yet has
    // no rewards, so it is not waiting.
    void DealGroups(bool all) {
        for (Group& group : groups_) {
            bool waiting = false;
            for (int id : group.rewarded) waiting = waiting || !group.toggled.contains(id);
            if (waiting && !all) continue;
            std::vector<int> order(group.nodes.begin(), group.nodes.end());
            std::shuffle(order.begin(), order.end(), rng_);
            group.rewarded = std::set<int>(order.begin(), order.begin() + std::min<std::size_t>(group.rewardCount, order.size()));
            group.toggled.clear();
        }
    }

    // The launch energy is read once, up front, so everything the pocket pays is scaled by the
    // energy at that moment. Map pieces take their own way out, since they can complete the map.
    void PayPocket(int slotNumber) {
        const auto slot = R().GetUserSlot(slotNumber);
        const int le = Data()->LaunchEnergy();
        if (slot->MapPieceAmount() > 0) {
            R().EarnCurrency(kvx::CurrencyType::MapPiece, slot->MapPieceAmount() * le);
            R().UpdateSlot(slot, true, false);
            // Comes after the pieces are earned and before ProgressMap, which looks for the
            // pending unlock that this check can bring about.
            R().CheckUpdateMap(R().GetUserMap(Data()->CurrentMapId()));
            ProgressMap();
            return;
        }
        // Copies of the slot's reward, taken before UpdateSlot gives it the next one. A video
        // reward replaces both the type and the amount, chosen by the slot's current rarity.
        std::string type = slot->CurrentSlotRewardType();
        int amount = slot->CurrentRewardAmount();
        if (Data()->EarnVideoSlotReward()) {
            if (const auto video = R().GetVideoSlotReward(slot->CurrentRarity())) {
                type = video->SlotRewardType;
                amount = video->RewardAmount;
            } else {
                Fail("no video reward");
            }
        }
        Pay(type, amount, le);
        R().UpdateSlot(slot, false, false);
        if (slot->CurrentSlotRewardType().empty()) Fail("slot " + std::to_string(slotNumber) + " was not refilled");
    }

    // Scales by launch energy in most branches with one multiplication, but a frenzy takes
    // `amount` as seconds and passes the energy on, an attack runs `amount` times with the energy
    // applied to each payment, and a steal takes it as balls. An unknown type is a failure, so new
    // slot content can't pass unnoticed.
    void Pay(const std::string& type, int amount, int le) {
        namespace T = kvx;
        if (type == T::SlotRewardType::Coin) {
            const int coins = R().GetMapSlotRewardCoin(Data()->CurrentMapId(), amount);
            // The cast drops the fraction. At 100 coins, energy 3 and a multiplier of 1.5 this is
            // 450, and the same number goes to the shot's record and to the wallet.
            const auto paid =
                static_cast<std::int64_t>(R().UserRuntime->CoinMultiplier() * static_cast<float>(coins * le));
            R().AddShootEarnCoin(paid);
            R().EarnCoin(paid);
        } else if (type == T::SlotRewardType::Energy) {
            R().EarnEnergy(amount * le);
        } else if (type == T::SlotRewardType::Shield) {
            R().CheckCompleteQuestTask(T::QuestTaskType::Shield);
            for (int i = 0; i < amount * le; ++i) R().EarnShield(1);
        } else if (type == T::SlotRewardType::Gem || type == T::SlotRewardType::MapPiece) {
            R().EarnCurrency(type, amount * le);
            if (type == T::SlotRewardType::MapPiece) ProgressMap();
        } else if (type == T::SlotRewardType::Frenzy) {
            Frenzy(amount, le);
        } else if (type == T::SlotRewardType::Attack) {
            for (int i = 0; i < amount; ++i) Attack(le);
        } else if (type == T::SlotRewardType::Steal) {
            Steal(amount, le);
        } else {
            Fail("a slot paid " + type);
        }
    }

    void Frenzy(int seconds, int le) {
        R().InitFrenzyMode();
        R().CheckCompleteQuestTask(kvx::QuestTaskType::Frenzy);
        std::int64_t coins = 0;
        // Whole balls only: 15 seconds give 7 balls and 14 seconds of ticking. The coins are
        // summed and paid once, after the mode is finished.
        for (int ball = 0; ball < seconds / kFrenzyBallSeconds; ++ball) {
            R().StartFrenzyMode();
            for (int hits = Roll(3, 8); hits > 0; --hits)
                coins += RandomBuilding()->CurrentNodeLevel()->FrenzyCoin * le;
            Tick(kFrenzyBallSeconds);
        }
        R().FinishFrenzyMode();
        R().EarnCoin(coins);
    }

    void Attack(int le) {
        const auto info = R().GetAttackMapInfo();
        if (!info || !info->TargetPlayer) return Fail("no attack target");
        const auto& map = Data()->CurrentMap();
        const int coins = info->AttackSuccess ? map->AttackSuccessEarnCoin : map->AttackFailEarnCoin;
        // The skill amount is a fraction on top of 1: 0.5 with 1000 coins and energy 3 pays 4500.
        R().EarnCoin(static_cast<std::int64_t>((1 + R().GetActiveSkillAmount(kvx::ActiveSkillId::AttackCoinBuff)) *
                                               static_cast<float>(coins) * static_cast<float>(le)));
        R().CheckCompleteQuestTask(info->AttackSuccess ? kvx::QuestTaskType::AttackSuccess
                                                       : kvx::QuestTaskType::AttackFail);
        R().UpdateAttackCount();
        R().CheckUpdateFakePlayerAttackQueue();
        R().GetAttackBonusChest();
    }

    void Steal(int balls, int le) {
        const auto info = R().GetStealMapInfo();
        // Without a target nothing is paid and neither the steal count nor the queue moves on. The
        // target's list must not be empty, because the rolls below pick an index from it.
        if (!info || !info->TargetPlayer) return Fail("no steal target");
        // Each ball touches a few buildings of the target's board; a touched building with a weight is stolen.
        std::vector<bool> touched(info->UserNodeList.size(), false);
        for (int ball = 0; ball < balls; ++ball)
            for (int hits = Roll(1, 3); hits > 0; --hits)
                touched[static_cast<std::size_t>(Roll(0, static_cast<int>(touched.size()) - 1))] = true;
        int total = 0, stolen = 0;
        for (std::size_t i = 0; i < touched.size(); ++i) {
            total += info->UserNodeList[i]->CurrentStealWeight;
            if (touched[i]) stolen += info->UserNodeList[i]->CurrentStealWeight;
        }
        // A building touched twice counts once, as `touched` is a flag. With weights 1, 1 and 2
        // and the last one touched, the share is 2 / 4 = 0.5; a steal coin of 1000 at energy 3
        // then pays 1500 without a buff. A total of 0 gives a share of 0 and avoids the division.
        const float share = total > 0 ? static_cast<float>(stolen) / static_cast<float>(total) : 0.0f;
        R().EarnCoin(static_cast<std::int64_t>((1 + R().GetActiveSkillAmount(kvx::ActiveSkillId::StealCoinBuff)) *
                                               share * static_cast<float>(info->TargetStealCoin) *
                                               static_cast<float>(le)));
        R().UpdateStealCount();
        R().CheckCompleteQuestTask(stolen == total ? kvx::QuestTaskType::StealPerfect
                                                   : kvx::QuestTaskType::StealNotPerfect);
        R().UpdateFakePlayerStealQueue();
    }

    // Plays one dungeon from entry to chest. The entry is counted before InitDungeon, so an
    // attempt that finds no dungeon counts too. A run without a crown still completes its quest
    // task but earns no chest.
    void RunDungeon() {
        const auto map = R().GetUserMap(Data()->CurrentMapId());
        R().UpdateDungeonEntryCount(map);
        ++dungeons_;
        if (!R().InitDungeon(map)) return Fail("no dungeon on map " + std::to_string(map->MapId()));
        R().StartDungeon();
        const auto& runtime = R().UserRuntime;
        for (int strikes = Roll(10, 90); strikes > 0 && runtime->DungeonBossHP() > 0; --strikes)
            R().BossTakeDamage(map, Roll(1, 3));
        const auto config = map->DungeonConfig();
        const int hp = runtime->DungeonBossHP();
        // Tested from the best result down, because a low remainder meets the weaker limits too.
        // With Reward2HP 20 and Reward1HP 40, 15 left gives two crowns, 30 one and 50 none; three
        // need exactly 0.
        const int crowns = hp == 0 ? 3 : hp <= config->Reward2HP ? 2 : hp <= config->Reward1HP ? 1 : 0;
        R().CheckCompleteQuestTask(crowns == 3 ? kvx::QuestTaskType::Dungeon3Star
                                               : kvx::QuestTaskType::DungeonNon3Star);
        if (crowns == 0) return;
        const int chest = crowns == 3   ? config->Reward3ChestId
                          : crowns == 2 ? config->Reward2ChestId
                                        : config->Reward1ChestId;
        if (!R().EarnChest(chest, map->MapId())) Fail("no chest " + std::to_string(chest));
        // The bonus chest is the fallback: it is asked for when the dungeon has no chest sequence
        // or when the sequence does not give one.
        if (config->BonusChestSequence <= 0 || !R().CheckEarnChestSequence(config->BonusChestSequence))
            R().GetDungeonBonusChest();
    }

    // Repairs and upgrades whatever the player can pay for, then moves on when the map is complete.
    void Upgrade() {
        // Goes round until a pass buys nothing, since a building repaired in one pass can be
        // upgraded in the next. A pass raises a building by one level at most, which spreads the
        // money over the map. The limit of 50 ends the loop even if something stays affordable.
        for (int pass = 0, bought = 1; bought && pass < 50; ++pass) {
            bought = 0;
            for (const auto& [id, node] : R().UserNodeDict()) {
                if (node->Node()->MapId != Data()->CurrentMapId()) continue;
                if (node->NeedRepair()) {
                    if (R().CanSpendCoin(node->CurrentNodeLevel()->RepairCoin)) {
                        R().RepairUserNode(node);
                        ++repairs_;
                        bought = 1;
                    }
                    continue;
                }
                const auto next = node->NextNodeLevel();
                // No next level means the building is at its top. A level unlocked by map
                // experience is not for sale, so it is passed over as well.
                if (!next || next->UnlockType == kvx::UnlockType::MapExp) continue;
                if (!R().CanSpendCurrency(next->UnlockType, next->UnlockAmount)) continue;
                R().UpgradeUserNode(node);
                ++upgrades_;
                bought = 1;
            }
        }
        R().UpdateCanUpgradeCount();
        ProgressMap();
    }

    // Has two halves: buying the missing pieces for a complete map, then moving to a map whose
    // unlock is pending. The pending map is looked up again for the second half, so an unlock
    // brought about by the purchase is used in the same call.
    void ProgressMap() {
        const auto map = R().GetUserMap(Data()->CurrentMapId());
        if (map->AvailableMapExp() == map->TotalMapExp() && !R().IsNextMapUnlocked(map->MapId()) &&
            !R().GetPendingUnlockUserMap(map->MapId())) {
            // The upgrade panel's map-piece box: the missing pieces for gems.
            const int missing = map->Map()->RequireMapPieceCount - Data()->UserMapPiece();
            // With 10 pieces required and 7 held, 3 are missing. The price is asked for that
            // number each time, and the gems are spent before the pieces are earned.
            if (missing > 0 && R().CanSpendGem(R().GetMapPiecePurchaseGem(missing))) {
                R().SpendGem(R().GetMapPiecePurchaseGem(missing));
                R().EarnMapPiece(missing);
                R().CheckUpdateMap(map);
            }
        }
        if (const auto pending = R().GetPendingUnlockUserMap(map->MapId())) {
            R().ClearMapPiece();
            R().UnlockUserMap(pending);
            // The current map has to change before EnterMap, which sets up whatever map is
            // current.
            R().UpdateCurrentMapId(pending->MapId());
            openedAt_[pending->MapId()] = shots_;
            EnterMap();
        }
    }

    // The first steal target, chosen when the game loads the map (and when the tutorial is skipped).
    void ChooseStealTarget() {
        // A queue that has left 0 is kept, so a restart or a second call does not choose another
        // target.
        if (R().UserFakePlayer()->StealQueue() == 0) R().UpdateFakePlayerStealQueue();
    }
    void LoadMap() {
        ChooseStealTarget();
        EnterMap();
    }

    // What the map screen does when it opens: pending attacks, pack slots, empty pockets.
    void EnterMap() {
        // The board is set up anew: its kinds start at rest and its toggle groups are dealt.
        out_.clear();
        // Coins and collectibles still lying are lost here, also when the player comes back from a
        // pause. Lit multipliers and spinning blades need no clearing, because EndTurn has emptied
        // those sets before any path leads here.
        rests_.clear();
        DealGroups(true);
        R().InitMapApplyPendingAttackCount(Data()->CurrentMapId());
        R().CheckUpdateNextBundlePackConfig(1);
        R().CheckUpdateNextBundlePackConfig(2);
        // Just the empty slots are filled; a slot with a reward keeps it across pauses and
        // restarts.
        for (const auto& slot : R().UserSlotList())
            if (slot->CurrentSlotRewardType().empty()) R().UpdateSlot(slot, false, false);
        R().UpdateCanUpgradeCount();
    }

    // Card sets, pets, quest levels, the daily spin and the daily deals.
    void Collect() {
        // A complete set is left uncollected while the pet it would give has no next level. For a
        // set with several pet rewards the last one in the list decides.
        for (const auto& [id, set] : R().CardSetDict()) {
            if (!R().IsCardSetComplete(id)) continue;
            bool petAtTop = false;
            for (const auto& reward : R().GetRewardList(set->RewardGroup))
                if (reward->RewardType == kvx::RewardType::Pet)
                    petAtTop = !R().GetUserPet(reward->RewardReferenceId)->NextPetLevel();
            if (petAtTop) continue;
            R().CollectCardSetReward(set);
            OpenChests(R().GetRewardList(set->RewardGroup));
        }
        for (const auto& [id, pet] : R().UserPetDict())
            if (pet->CurrentPetLevel() && pet->FeedCooldownRemainTime() == 0 && R().CanCastActiveSkill(pet))
                R().CastActiveSkill(pet);
        if (const auto quest = R().TypeBQuest;
            quest && quest->QuestReward() && quest->Exp() + quest->PendingExp() >= quest->QuestReward()->RequireExp) {
            PayQuestReward(*quest->QuestReward());
            R().ApplyPendingExp(quest);
            R().UserQuestLevelUp(quest);
        }
        // A spin's bonus can be more spin energy, so the cap of 20 keeps a lucky run from going on
        // without end.
        for (int spins = 0; spins < 20 && Data()->DailySpinEnergy() > 0; ++spins) DailySpin();
        for (const auto& deal : R().UserDailyDealList()) {
            if (deal->Purchased()) continue;
            const auto& price = deal->CurrentPurchaseType();
            // Free and video deals are taken at once, coin and gem deals when they can be paid.
            // Any other price type is passed over.
            if (price == kvx::PurchaseType::Free || price == kvx::PurchaseType::Video ||
                ((price == kvx::PurchaseType::Coin || price == kvx::PurchaseType::Gem) &&
                 R().CanSpendCurrency(price, deal->CurrentPurchaseCost()))) {
                if (price == kvx::PurchaseType::Video) R().WatchVideo();
                R().PurchaseUserDailyDeal(deal);
            }
        }
    }

    // Opens the chests among the rewards and skips the other kinds, which the callers' own reward
    // calls deal with. A chest that can't be earned is a failure.
    void OpenChests(const std::vector<std::shared_ptr<kvx::Reward>>& rewards) {
        for (const auto& reward : rewards)
            if (reward->RewardType == kvx::RewardType::Chest && !R().EarnChest(reward->RewardReferenceId, 0))
                Fail("no chest " + std::to_string(reward->RewardReferenceId));
    }

    // A pet without a next level gives nothing, unlike in Collect, where such a card set is held
    // back.
    void PayQuestReward(const kvx::QuestReward& reward) {
        if (reward.RewardType == kvx::RewardType::Chest) {
            R().EarnChest(reward.RewardReferenceId, 0);
        } else if (reward.RewardType == kvx::RewardType::Pet) {
            const auto pet = R().GetUserPet(reward.RewardReferenceId);
            if (pet->NextPetLevel()) R().UpgradeUserPet(pet);
        } else {
            R().EarnCurrency(reward.RewardType, reward.RewardAmount);
        }
    }

    // The energy goes first, so even a spin that fails below brings the loop in Collect nearer its
    // end. The force group and index are updated before the pockets and the jackpot are read.
    void DailySpin() {
        R().SpendDailySpinEnergy();
        R().GetDailySpinForceGroup();
        R().UpdateDailySpinForceIndex();
        const auto pockets = R().GetDailySpinSlotConfig();
        const auto jackpot = R().GetDailySpinJackpotConfig();
        if (!pockets || !jackpot) return Fail("no daily spin pockets or jackpot");
        // The third pocket is the jackpot: 1000 coins with a multiplier of 2.5 become 2500, with
        // any fraction dropped. The five pockets are equally likely here, and half of the spins go
        // on to a bonus.
        const int coins[] = {pockets->Slot1Coin, pockets->Slot2Coin,
                             static_cast<int>(static_cast<float>(pockets->Slot3Coin) * jackpot->Multiplier),
                             pockets->Slot4Coin, pockets->Slot5Coin};
        R().EarnCoin(coins[Roll(0, 4)]);
        if (Roll(0, 1) == 0) return;
        const auto bonus = R().GetDailySpinBonusReward();
        if (!bonus) return Fail("no daily spin bonus");
        if (bonus->RewardType == kvx::RewardType::Card)
            R().EarnCard(bonus->RewardReferenceId, 0, true);
        else if (bonus->RewardType == kvx::RewardType::DailySpinEnergy)
            R().EarnDailySpinEnergy(bonus->RewardAmount);
        else
            R().EarnCurrency(bonus->RewardType, bonus->RewardAmount);
    }

    // The purchase grant step for the pack in slot 1, as a real-money purchase completes.
    void BuyPackOnOffer() {
        // A pack that has run out is not a failure; the soak then plays on without a purchase.
        if (Data()->Pack1RemainTime() <= 0) return;
        const auto product = R().GetStoreProduct(Data()->Pack1StoreProductId());
        if (!product) return Fail("no product in pack slot 1");
        R().UpdatePurchaseCount(product->StoreProductId);
        OpenChests(R().EarnRewardGroup(R().GetStoreProductRewardGroup(product)));
        R().CheckStartIAPSlotRewardQueue(product->IAPSlotRewardQueue);
        R().CheckIAPUpdateChangeSteal(product);
        R().OnBundlePackPurchased(product->StoreProductId);
        R().RecordPaidPrice(product->PurchaseCost);
        // Committed at once, so the purchase is in the file before the pause that follows.
        game_->Commit();
    }

    // The sign-out time is set before the commit, so that it is saved with the rest. The old time
    // is kept because the resume needs both ends of the gap, and the map is entered again to apply
    // attacks that came in meanwhile.
    void Pause(int seconds) {
        R().UpdateSignOutTime(now_);
        game_->Commit();
        const DateTime signOut = now_;
        now_ = now_.AddSeconds(seconds);
        R().ResumeUpdateGameTime(signOut, now_, true);
        EnterMap();
        Collect();
        CheckWallet();
    }

    // A restart: the progress file read anew holds exactly what was committed.
    void Reopen() {
        R().UpdateSignOutTime(now_);
        game_->Commit();
        // Taken after the commit and before the game is closed: this is what the reopened file has
        // to match.
        const auto committed = devtoolstest::Dump(game_->db.Connection());
        // The old game must be gone before the new one opens the same files. The Dao caches are
        // emptied too; otherwise rows could come from memory, and the comparison would say nothing
        // about the file.
        game_.reset();
        kvx::ResetDaoCachesForTests();
        game_ = std::make_unique<Game>(package_, dataDir_);
        // Writes back the rows just loaded, without any play in between. A value lost in reading
        // or in writing then shows as a difference from the first dump.
        devtoolstest::SaveEverything(R());
        game_->Commit();
        const auto reopened = devtoolstest::Dump(game_->db.Connection());
        if (reopened != committed) {
            // Runs over the longer list, with "-" standing for a row that one side lacks. It stops
            // at the first difference, because one missing row shifts all that follow.
            for (std::size_t i = 0; i < std::max(committed.size(), reopened.size()); ++i)
                if (i >= committed.size() || i >= reopened.size() || committed[i] != reopened[i]) {
                    Fail("reopened " + (i < reopened.size() ? reopened[i] : "-") + " committed " +
                         (i < committed.size() ? committed[i] : "-"));
                    break;
                }
        }
        game_->StartUp();
        // No time has passed, so both ends of the gap are the same.
        R().ResumeUpdateGameTime(now_, now_, false);
        LoadMap();
    }

    // Runs after each shot and each pause, so an overspent currency is reported close to the step
    // that caused it.
    void CheckWallet() {
        const auto& d = *Data();
        if (d.UserCoin() < 0 || d.UserGem() < 0 || d.UserEnergy() < 0 || d.StackEnergy() < 0 || d.UserFood() < 0 ||
            d.UserShield() < 0 || d.UserMapPiece() < 0 || d.DailySpinEnergy() < 0)
            Fail("a currency went negative after shot " + std::to_string(shots_) + ": coin " +
                 std::to_string(d.UserCoin()) + ", gem " + std::to_string(d.UserGem()) + ", energy " +
                 std::to_string(d.UserEnergy()) + "+" + std::to_string(d.StackEnergy()) + ", food " +
                 std::to_string(d.UserFood()) + ", shield " + std::to_string(d.UserShield()) + ", map piece " +
                 std::to_string(d.UserMapPiece()));
    }

    // Held by reference, since Reopen builds each new game from it; the package must outlive the
    // player.
    const testing_support::GamePackage& package_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Game> game_;
    // The game's own clock, moved by Tick and Pause alone, so the result does not depend on the
    // real time.
    DateTime now_ = DateTime::FromParts(2024, 3, 1, 8, 0, 0);
    // Drives the player's choices. The random source the test installs for the rules has a seed of
    // its own.
    std::mt19937 rng_{20240301};
    int shots_ = 0, upgrades_ = 0, repairs_ = 0, dungeons_ = 0;
    std::map<int, int> openedAt_;  // the shot at which each map after the first opened

    // The building kinds: their state on the board of the current map.
    struct Group {
        // `rewarded` and `toggled` are subsets of the nodes; the group is used up once `rewarded`
        // lies wholly inside `toggled`.
        std::set<int> nodes;
        int rewardCount = 0;
        std::set<int> rewarded, toggled;
    };
    struct Rest {
        int turns = 0;  // turn ends to come
        int coins = 0;  // dropped coins still lying
    };
    static constexpr int kActiveTurnCount = 2;  // DropRewardNodeView's defaults
    static constexpr int kDropCount = 3;
    static constexpr int kLooseChance = 85;
    BoardKinds kinds_;
    // Must stay below `kinds_`: members are initialised in the order of their declaration, and
    // this one reads it. The groups start undealt until the first LoadMap.
    std::vector<Group> groups_ = MakeGroups(kinds_);
    std::set<int> multipliersOn_, spinning_;
    std::map<int, int> out_;  // a spawn building's collectibles out
    std::map<int, Rest> rests_;

    static std::vector<Group> MakeGroups(const BoardKinds& kinds) {
        std::vector<Group> groups;
        for (const auto& g : kinds.groups)
            groups.push_back({std::set<int>(g.nodeIds.begin(), g.nodeIds.end()), g.rewardCount, {}, {}});
        return groups;
    }
    std::vector<std::string> failures_;
};

TEST(Soak, TwoWeeksOfPlayOnTheDefaultContent) {
    testing_support::GameState state;
    // Installed before the player is built, so the rules draw seeded bytes from their first
    // start-up on.
    tavro::ScopedRandomByteSource random(std::make_shared<tavro::SeededRandomByteSource>(7));
    const testing_support::GamePackage package(devtoolstest::DefaultContentSql());
    engine::TempDir data;
    engine::Harness harness(engine::HarnessOptions{.content = package.Content(), .dataDir = data.Path()});
    auto analytics = std::make_shared<kvx::TenjinService>();
    analytics->Init();
    tavro::SC::RegisterSingleton<sdk::IAttributionService>(analytics);
    engine::LogCapture log;

    const auto start = std::chrono::steady_clock::now();
    Player player(package, data.Path());
    for (int day = 1; day <= kDays; ++day) player.PlayDay(day);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak, %d days: %s; %.2f s, %.0f shots per second\n", kDays, player.Summary().c_str(), seconds,
                player.Shots() / seconds);
    RecordProperty("shots_per_second", static_cast<int>(player.Shots() / seconds));

    // About 36 shots a session over 56 sessions. A lower count means that play stalled, most
    // likely for want of energy, and that the other checks saw too little.
    EXPECT_GE(player.Shots(), 2000);
    // The message is evaluated on failure alone, so front() is not reached with an empty list.
    EXPECT_TRUE(player.Failures().empty()) << player.Failures().front();
    std::vector<std::string> bad;
    // Any line above or below Info counts, and an Info line too when it says "not found". The
    // first 20 are kept for the message.
    for (const auto& line : log.Lines())
        if ((line.level != engine::LogLevel::Info || line.text.find("not found") != std::string::npos) &&
            bad.size() < 20)
            bad.push_back(std::string(engine::ToString(line.level)) + ": " + line.text);
    EXPECT_TRUE(bad.empty()) << [&] {
        std::string text;
        for (const auto& b : bad) text += "\n  " + b;
        return text;
    }();
}

}  // namespace
