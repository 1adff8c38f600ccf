// Maps and buildings: the start-up rows, map experience, pending unlocks with map pieces, the dungeon
// building following the map's experience, upgrades and repairs, building rewards and the small state.
#include "RulesFixture.h"
#include "engine/core/Log.h"
#include "framework/SecureRandom.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using rulestest::MakeRuntime;
using rulestest::NoticeCounter;
using rulestest::RulesWorld;

// Map 1 (6 pieces to leave) with two buildings and its dungeon building 104; map 2 follows it, map 3 is an
// event map that also requires it, map 4 follows map 2. Map 1's complete experience is 10 + 30 + 20 = 60.
constexpr std::string_view kMapSeed = R"(
INSERT INTO general_config ("key", "value") VALUES ('InitialCoin', 1000), ('InitialDungeonHitCount', 8.9);
INSERT INTO map (map_id, require_map_id, require_map_piece_count, event_id) VALUES
  (1, 0, 6, 0), (2, 1, 0, 0), (3, 1, 0, 7), (4, 2, 0, 0);
INSERT INTO node (node_id, map_id, init_need_repair) VALUES (101, 1, 0), (102, 1, 1), (104, 1, 0), (201, 2, 0);
INSERT INTO node_level (node_id, "level", unlock_type, unlock_amount, unlock_exp, repair_coin, display_type) VALUES
  (101, 1, '', 0, 0, 100, 'Normal'), (101, 2, 'Coin', 500, 10, 200, 'Normal'), (101, 3, 'Gem', 20, 30, 400, 'Premium'),
  (102, 1, '', 0, 0, 100, 'Normal'), (102, 2, 'Coin', 600, 20, 200, 'Normal'),
  (104, 1, 'MapExp', 0, 0, 0, 'Dungeon'), (104, 2, 'MapExp', 30, 0, 0, 'Dungeon'), (104, 3, 'MapExp', 60, 0, 0, 'Dungeon'),
  (201, 1, '', 0, 0, 0, 'Normal');
INSERT INTO node_reward (node_id, "level", node_reward_type, reward_amount, weight) VALUES
  (101, 1, 'Coin', 10.7, 85), (101, 1, 'Gem', 2, 85), (101, 1, 'CoinMultiplier', 0.5, 85);
INSERT INTO dungeon_config (dungeon_config_id, map_id, "level", total_hp, dungeon_duration) VALUES
  (1, 1, 0, 50, 30), (2, 1, 1, 100, 60), (3, 1, 2, 200, 90);
INSERT INTO tutorial (tutorial_id) VALUES (601);
)";

// The start-up steps of this group (and the tutorial rows the map rules ask about).
struct MapWorld : RulesWorld {
    // Buildings are made before maps, in the same order as in the start-up test, because a map's
    // available experience is summed from the levels and damage of its buildings.
    explicit MapWorld(std::string_view seed = kMapSeed) : RulesWorld(seed) {
        MakeRuntime(*rules);
        rules->InitUserNode();
        rules->InitUserMap();
        rules->InitUserTutorial();
    }
    std::shared_ptr<kvx::UserNode> Node(int id) { return rules->GetUserNode(id); }
    std::shared_ptr<kvx::UserMap> Map(int id) { return rules->GetUserMap(id); }
    // Brings a building to a level (and its links along).
    void SetLevel(int nodeId, int level) {
        // Setting the level alone would leave the current and next level rows pointing at the old
        // level; UpdateNodeLevel moves them. No price is paid, and no star or map experience is
        // earned on this path.
        Node(nodeId)->SetLevel(level);
        rules->UpdateNodeLevel(Node(nodeId));
    }
    // Every building of map 1 at its top level and intact.
    void CompleteMapOne() {
        // Building 101 brings 10 + 30 and building 102 brings 20, which makes the full 60 of the
        // map.
        SetLevel(101, 3);
        SetLevel(102, 2);
        // Building 102 starts damaged, and a damaged building's experience is not available, so
        // without the repair the map would stop at 40.
        Node(102)->SetNeedRepair(false);
        // CheckUpdateMap reads the stored available experience, so it has to be recomputed before
        // anyone calls that.
        rules->UpdateAvailableExp(Map(1));
    }
};

TEST(MapsStartUp, BuildingAndMapRowsAreMadeLinkedAndSaved) {
    RulesWorld w(kMapSeed);
    // A stored building keeps its charge only when its level unlocks by map experience.
    w.db.Connection().Execute(
        "INSERT INTO user_node (node_id, level, need_repair, current_hit_count) VALUES "
        "(101, 1, 0, 5), (104, 2, 0, 7), (201, 5, 0, 3)");
    engine::LogCapture log;
    w.rules->InitUserNode();
    w.rules->InitUserMap();

    const auto n101 = w.rules->GetUserNode(101), n102 = w.rules->GetUserNode(102), n104 = w.rules->GetUserNode(104);
    // Level 1 of 101 does not unlock by map experience, so its stored 5 is cleared. Level 2 of 104
    // does, so its 7 stays.
    EXPECT_EQ(n101->CurrentHitCount(), 0);
    EXPECT_EQ(n104->CurrentHitCount(), 7);
    // Without a level row there is no unlock type to judge by, so the count is left alone and a
    // warning is logged.
    EXPECT_EQ(w.rules->GetUserNode(201)->CurrentHitCount(), 3);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "node 201 has no node level 5; its hit count is kept"));
    EXPECT_EQ(n102->Level(), 1);
    EXPECT_TRUE(n102->NeedRepair()) << "a new row takes the building's first state";
    EXPECT_EQ(n101->Node(), w.rules->GetNode(101));
    EXPECT_EQ(n101->CurrentNodeLevel(), w.rules->GetNodeLevel(101, 1));
    EXPECT_EQ(n101->NextNodeLevel(), w.rules->GetNodeLevel(101, 2));
    EXPECT_EQ(n104->CurrentNodeLevel()->Level, 2);

    struct MapCase {
        int mapId;
        bool unlocked;
        int total, available;
    };
    // Map 1 has 60 to earn but nothing yet, since its buildings stand at levels worth 0. Maps 2
    // and 3 have no experience to give.
    for (const MapCase& c : {MapCase{1, true, 60, 0}, MapCase{2, false, 0, 0}, MapCase{3, false, 0, 0}}) {
        const auto map = w.rules->GetUserMap(c.mapId);
        ASSERT_NE(map, nullptr) << c.mapId;
        EXPECT_EQ(map->Map(), w.rules->GetMap(c.mapId));
        EXPECT_EQ(map->IsUnlocked(), c.unlocked) << c.mapId;
        EXPECT_EQ(map->TotalMapExp(), c.total) << c.mapId;
        EXPECT_EQ(map->AvailableMapExp(), c.available) << c.mapId;
        EXPECT_FALSE(map->PendingUnlock()) << c.mapId;
    }
    // One line for each of the four maps.
    EXPECT_EQ(log.Count("available MapExp = 0 , MapExp = 0"), 4u);
    EXPECT_EQ(w.rules->GetUnlockMapCount(), 1);

    w.Commit();
    // Three stored rows and the new one for 102; a start must not duplicate rows that exist.
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_node"), 4);
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_map"), 4);
    EXPECT_EQ(w.db.Scalar("SELECT current_hit_count FROM user_node WHERE node_id = 101"), 0);
    EXPECT_EQ(w.db.Scalar("SELECT need_repair FROM user_node WHERE node_id = 102"), 1);
}

TEST(MapsUnlock, TheNextMapOpensWithEnoughPiecesWhichAreSpentOnce) {
    struct Case {
        int pieces;
        bool pending;
        int piecesAfter;
    };
    // Map 1 asks for 6 pieces: one too few, exactly enough, and more than enough. With 9 held the
    // balance goes to 0 and not to 3, so opening takes every piece held.
    for (const Case& c : {Case{5, false, 5}, Case{6, true, 0}, Case{9, true, 0}}) {
        MapWorld w;
        w.rules->UserData()->SetUserMapPiece(c.pieces);
        w.CompleteMapOne();
        w.rules->CheckUpdateMap(w.Map(1));
        EXPECT_EQ(w.Map(2)->PendingUnlock(), c.pending) << c.pieces;
        EXPECT_EQ(w.rules->UserData()->UserMapPiece(), c.piecesAfter) << c.pieces;
        EXPECT_FALSE(w.Map(3)->PendingUnlock()) << "event maps never open through this chain";
        // Map 4 requires map 2, which is at most pending at this point, so one check opens one
        // link of the chain.
        EXPECT_FALSE(w.Map(4)->PendingUnlock());
        // The lookup takes the finished map's id and answers the map waiting behind it, or null
        // when none waits.
        EXPECT_EQ(w.rules->GetPendingUnlockUserMap(1), c.pending ? w.Map(2) : nullptr);
        if (!c.pending) continue;

        // Pieces earned while the map waits for its confirm are never spent again.
        w.rules->UserData()->SetUserMapPiece(4);
        // Map 2 is already pending, so neither the full check nor the direct call may touch the
        // balance again.
        w.rules->CheckUpdateMap(w.Map(1));
        w.rules->UpdatePendingUnlockUserMap(w.Map(1));
        EXPECT_EQ(w.rules->UserData()->UserMapPiece(), 4);

        // Pending is not yet unlocked; the map counts as open after UnlockUserMap has run.
        EXPECT_FALSE(w.rules->IsNextMapUnlocked(1));
        w.rules->UnlockUserMap(w.Map(2));
        EXPECT_TRUE(w.Map(2)->IsUnlocked());
        EXPECT_FALSE(w.Map(2)->PendingUnlock());
        EXPECT_TRUE(w.rules->IsNextMapUnlocked(1));
        EXPECT_EQ(w.rules->GetUnlockMapCount(), 2);
        // No check has run for map 2 since it opened, so map 4 is not pending and the call must
        // change nothing.
        w.rules->UnlockUserMap(w.Map(4));
        EXPECT_FALSE(w.Map(4)->IsUnlocked()) << "only a pending map opens";
    }
}

TEST(MapsUnlock, AMapWithoutDungeonBuildingStillOpensItsSuccessor) {
    MapWorld w;
    // Opened directly, without the pending step, to look at map 2 on its own.
    w.Map(2)->SetIsUnlocked(true);
    w.rules->UserData()->SetUserMapPiece(2);
    engine::LogCapture log;
    // Map 2 needs no piece and is complete at once (its only building has no experience).
    EXPECT_FALSE(w.rules->CheckUpdateMap(w.Map(2)));
    // The call answered false although map 4 became pending: its result tells of a change in the
    // dungeon building's level, and map 2 has no such building.
    EXPECT_TRUE(w.Map(4)->PendingUnlock());
    // The requirement is 0, yet the 2 pieces held are still taken.
    EXPECT_EQ(w.rules->UserData()->UserMapPiece(), 0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "map 2 has no dungeon node"));
}

TEST(MapsDungeonLevel, TheDungeonBuildingFollowsTheAvailableExperienceBothWays) {
    MapWorld w;
    auto& rules = *w.rules;
    rules.UserData()->SetUserGem(20);  // 101's level 3 costs 20 gems
    // Damage alone changes nothing else; the experience has to be recomputed before the check can
    // lower the dungeon building.
    const auto damage102 = [&] {
        w.Node(102)->SetNeedRepair(true);
        rules.UpdateAvailableExp(w.Map(1));
        return rules.CheckUpdateMap(w.Map(1));
    };
    // The fields after the action are the state expected once it has run, and changed is the
    // action's own answer: whether the dungeon building moved to another level.
    struct Step {
        const char* what;
        std::function<bool()> run;
        bool changed;
        int dungeonLevel, available, mapExp, stars, hitCount;
    };
    // The steps build on each other, so their order cannot change. The dungeon building needs 30
    // for level 2 and 60 for level 3. Upgrading 101 gives 10, 102 adds 20 to reach 30, and 101's
    // third level adds 30 to reach 60. Damage to 102 takes its 20 away, and 40 falls back to level
    // 2, while the earned experience stays at 60 and the stars at 3.
    const Step steps[] = {
        {"start", [&] { return rules.CheckUpdateMap(w.Map(1)); }, false, 1, 0, 0, 0, 0},
        {"upgrade 101 to 2", [&] { return rules.UpgradeUserNode(w.Node(101)); }, false, 1, 10, 10, 1, 0},
        {"repair 102", [&] { return rules.RepairUserNode(w.Node(102)); }, false, 1, 10, 10, 1, 0},
        // The first dungeon of the game opens charged while its tutorial is ahead (8.9 truncated).
        {"upgrade 102 to 2", [&] { return rules.UpgradeUserNode(w.Node(102)); }, true, 2, 30, 30, 2, 8},
        {"upgrade 101 to 3", [&] { return rules.UpgradeUserNode(w.Node(101)); }, true, 3, 60, 60, 3, 8},
        {"damage 102", damage102, true, 2, 40, 60, 3, 8},
        {"repair 102 again", [&] { return rules.RepairUserNode(w.Node(102)); }, true, 3, 60, 60, 3, 8},
    };
    for (const Step& s : steps) {
        // The action runs inside this check, so the lines below see its result.
        EXPECT_EQ(s.run(), s.changed) << s.what;
        EXPECT_EQ(w.Node(104)->Level(), s.dungeonLevel) << s.what;
        EXPECT_EQ(w.Map(1)->AvailableMapExp(), s.available) << s.what;
        EXPECT_EQ(w.Map(1)->MapExp(), s.mapExp) << s.what;
        EXPECT_EQ(rules.UserData()->UserStar(), s.stars) << s.what;
        EXPECT_EQ(w.Node(104)->CurrentHitCount(), s.hitCount) << s.what;
        ASSERT_NE(w.Map(1)->DungeonConfig(), nullptr) << s.what;
        // Dungeon configurations count from 0 and building levels from 1, so building level 3 goes
        // with configuration level 2.
        EXPECT_EQ(w.Map(1)->DungeonConfig()->Level, s.dungeonLevel - 1) << s.what;
        EXPECT_EQ(w.Node(104)->CurrentNodeLevel()->Level, s.dungeonLevel) << s.what;
    }
    // The two repair steps count; damaging the building does not.
    EXPECT_EQ(rules.UserStats()->RepairCount(), 2);
    EXPECT_FALSE(rules.UserStats()->ShowMapPieceRequirement()) << "the player is on map 1";

    engine::LogCapture log;
    // Level 3 is the last row of 101, so the upgrade is refused before a star is given or the
    // level moves.
    EXPECT_FALSE(rules.UpgradeUserNode(w.Node(101)));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "node 101 is at its top level 3; it cannot be upgraded"));
    EXPECT_EQ(rules.UserData()->UserStar(), 3);
    EXPECT_EQ(w.Node(101)->Level(), 3);

    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT level FROM user_node WHERE node_id = 104"), 3);
    EXPECT_EQ(w.db.Scalar("SELECT map_exp FROM user_map WHERE map_id = 1"), 60);
    EXPECT_EQ(w.db.Scalar("SELECT user_star FROM user_data"), 3);
    EXPECT_EQ(w.db.Scalar("SELECT repair_count FROM user_stats"), 2);
}

TEST(MapsDungeonLevel, OnMapTwoLevelTwoShowsTheMapPieceRequirementAndTheTutorialChargeIsOnce) {
    MapWorld w;
    // With tutorial 601 finished beforehand, the dungeon building must open without the 8 free
    // hits seen in the previous test.
    w.rules->CheckFinishTutorial(601);
    w.rules->UpdateCurrentMapId(2);
    // Level 2 of both buildings is worth 10 + 20 = 30, just enough for dungeon level 2. The levels
    // are set without upgrading, so the check below is the first to see the change.
    w.SetLevel(101, 2);
    w.SetLevel(102, 2);
    w.Node(102)->SetNeedRepair(false);
    w.rules->UpdateAvailableExp(w.Map(1));
    EXPECT_TRUE(w.rules->CheckUpdateMap(w.Map(1)));
    EXPECT_EQ(w.Node(104)->Level(), 2);
    EXPECT_EQ(w.Node(104)->CurrentHitCount(), 0) << "the dungeon tutorial is done";
    // The same rise to level 2 left this flag unset while the player was on map 1.
    EXPECT_TRUE(w.rules->UserStats()->ShowMapPieceRequirement());

    // No level row qualifies (a configuration fault): the level is kept.
    engine::LogCapture log;
    // The lowest threshold is 0, so a negative amount is below every level row.
    w.Map(1)->SetAvailableMapExp(-5);
    EXPECT_FALSE(w.rules->CheckUpdateMap(w.Map(1)));
    EXPECT_EQ(w.Node(104)->Level(), 2);
    // The configuration stays paired with the kept building level: 2 goes with 1.
    EXPECT_EQ(w.Map(1)->DungeonConfig()->Level, 1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "dungeon node 104 has no level for available MapExp -5; its level 2 is kept"));
}

TEST(MapsPrices, UpgradesAndRepairsPayTheirPricesAndRewardsArePaid) {
    MapWorld w;
    auto& data = *w.rules->UserData();
    // Enough for each price in the table, so the one refusal comes from the top level and not from
    // the balance.
    data.SetUserCoin(2000);
    data.SetUserGem(50);
    struct Step {
        std::function<void()> run;
        std::int64_t coins;
        int gems;
    };
    // Balances carry over from step to step. The coin reward of 10.7 pays 10, since it is
    // truncated and the launch energy and multiplier are both 1 here.
    const Step steps[] = {
        {[&] { w.rules->UpgradeUserNode(w.Node(101)); }, 1500, 50},  // level 2: 500 coins
        {[&] { w.rules->UpgradeUserNode(w.Node(101)); }, 1500, 30},  // level 3: 20 gems
        {[&] { w.rules->UpgradeUserNode(w.Node(101)); }, 1500, 30},  // at the top: refused, nothing paid
        {[&] { w.rules->RepairUserNode(w.Node(102)); }, 1400, 30},   // level 1's repair: 100 coins
        {[&] { w.rules->EarnNodeReward(w.rules->GetNodeRewardList(101, 1)[0]); }, 1410, 30},  // a coin reward
        {[&] { w.rules->EarnNodeReward(w.rules->GetNodeRewardList(101, 1)[1]); }, 1410, 32},  // a gem reward
    };
    // The index names the step in a failure message, as these steps have no label of their own.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i].run();
        EXPECT_EQ(data.UserCoin(), steps[i].coins) << "step " << i;
        EXPECT_EQ(data.UserGem(), steps[i].gems) << "step " << i;
    }
    // What the scripts' ledger reads: each price and reward under its source.
    const kvx::CurrencyMoves& moves = w.rules->CurrencyMoveRecord;
    // 500 for the upgrade and 100 for the repair: repairs are booked under the same source as
    // upgrades.
    EXPECT_EQ(moves.Of(kvx::Balance::Coin, kvx::MoveSource::Upgrades), -600);
    EXPECT_EQ(moves.Of(kvx::Balance::Gem, kvx::MoveSource::Upgrades), -20);
    // One star for each of the two upgrades that went through; the refused third one leaves no
    // trace.
    EXPECT_EQ(moves.Of(kvx::Balance::Star, kvx::MoveSource::Upgrades), 2);
    EXPECT_EQ(moves.Of(kvx::Balance::Coin, kvx::MoveSource::Buildings), 10);
    EXPECT_EQ(moves.Of(kvx::Balance::Gem, kvx::MoveSource::Buildings), 2);
}

TEST(MapsPrices, AGemPriceAboveTheGemsHeldUpgradesNothing) {
    MapWorld w;
    w.SetLevel(101, 2);  // level 3 costs 20 gems
    auto& data = *w.rules->UserData();
    // One gem short of the price, the closest balance that must be refused.
    data.SetUserGem(19);
    // Taken before the attempt, so the checks below compare with the state just before it and do
    // not depend on the seed.
    const int stars = data.UserStar();
    const int mapExp = w.Map(1)->MapExp();
    engine::LogCapture log;
    EXPECT_FALSE(w.rules->UpgradeUserNode(w.Node(101)));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "spend gem amount 20 is above the 19 gems held"));
    EXPECT_EQ(w.Node(101)->Level(), 2);
    EXPECT_EQ(data.UserGem(), 19) << "never below zero";
    EXPECT_EQ(data.UserStar(), stars);
    EXPECT_EQ(w.Map(1)->MapExp(), mapExp);
    // A refused price must not reach the ledger either, or it would disagree with the balance.
    EXPECT_EQ(w.rules->CurrencyMoveRecord.Of(kvx::Balance::Gem, kvx::MoveSource::Upgrades), 0);
}

TEST(NodeRewards, CoinsScaleByLaunchEnergyMultiplierAndPetSkillInSinglePrecision) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int coins, launchEnergy;
        float multiplier, skill;
        int expected;
    };
    // The reward is coins x energy x multiplier x (1 + skill), cut to a whole number: 10 x 3 x 1.5
    // x 1.5 = 67.5 gives 67. In the case with multiplier 0.5 the product rounds to 4294967296 in
    // single precision, and half of that is one above the int maximum, so it has to be clamped.
    const Case cases[] = {
        {10, 3, 1.5f, 0.0f, 45},
        {10, 3, 1.5f, 0.5f, 67},  // 67.5 truncated
        {10, 1, 1.0f, 0.0f, 10},
        {3, 1, 1.1f, 0.0f, 3},  // 3.3000002 truncated
        {100000, 10, 1.0f, 0.0f, 1000000},
        {kMax, 2, 0.5f, 0.0f, kMax},  // the product needs 64 bits; the result saturates
        {kMax, 10, 1.0f, 0.0f, kMax},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvx::UserService::NodeCoinReward(c.coins, c.launchEnergy, c.multiplier, c.skill), c.expected)
            << c.coins << " x " << c.launchEnergy << " x " << c.multiplier << " x (1 + " << c.skill << ")";

    MapWorld w;
    // The same numbers as the first case above, now read from the player's row and the runtime
    // record: 10 x 3 x 1.5 = 45.
    w.rules->UserData()->SetLaunchEnergy(3);
    w.rules->UserRuntime->SetCoinMultiplier(1.5f);
    EXPECT_EQ(w.rules->GetNodeCoinReward(10), 45);
    const auto rewards = w.rules->GetNodeRewardList(101, 1);
    ASSERT_EQ(rewards.size(), 3u);
    // The order of truncation shows here: 10 x 4.5 = 45, while scaling 10.7 first would give 48.
    w.rules->EarnNodeReward(rewards[0]);  // 10.7 coins: 10 before scaling
    EXPECT_EQ(w.rules->ShootEarnCoin, 45);
    w.rules->EarnNodeReward(rewards[1]);  // gems are not shot coins
    w.rules->EarnNodeReward(rewards[2]);  // a multiplier row pays nothing here
    EXPECT_EQ(w.rules->ShootEarnCoin, 45);
    // Earning a multiplier row leaves the multiplier alone; UpdateNodeMultiplier is the call that
    // applies it.
    EXPECT_FLOAT_EQ(w.rules->UserRuntime->CoinMultiplier(), 1.5f);
    w.rules->ResetShootEarnCoin();
    EXPECT_EQ(w.rules->ShootEarnCoin, 0);
}

TEST(NodeRewards, TheWeightedPickWalksTheListAndAnEmptyListPaysNothing) {
    MapWorld w;
    const auto rewards = w.rules->GetNodeRewardList(101, 1);  // weights 85, 85, 85: r is the byte itself
    struct Case {
        std::uint8_t byte;
        std::size_t picked;
    };
    // The running sums are 85, 170 and 255, and a row is picked when r does not exceed its sum. So
    // 85 still belongs to the first row and 86 is the first value of the second; the same edge
    // lies between 170 and 171.
    for (const Case& c : {Case{0, 0}, Case{85, 0}, Case{86, 1}, Case{170, 1}, Case{171, 2}, Case{255, 2}}) {
        // The scripted source is replaced for each case and holds a single byte, so each pick may
        // draw just once.
        tavro::ScopedRandomByteSource bytes(std::make_shared<tavro::ScriptedRandomByteSource>(std::vector{c.byte}));
        EXPECT_EQ(w.rules->GetRandomNodeReward(rewards), rewards[c.picked]) << int(c.byte);
    }
    // Weights need not add up to 1: 1, 1, 2 with the highest byte (r = 4) reaches the last row.
    std::vector<std::shared_ptr<kvx::NodeReward>> small;
    // The weights sum to 4 with running sums 1, 2 and 4, so the draw has to be scaled by the real
    // total to reach the last row.
    for (float weight : {1.0f, 1.0f, 2.0f}) {
        small.push_back(std::make_shared<kvx::NodeReward>());
        small.back()->Weight = weight;
    }
    {
        tavro::ScopedRandomByteSource bytes(
            std::make_shared<tavro::ScriptedRandomByteSource>(std::vector<std::uint8_t>{255}));
        EXPECT_EQ(w.rules->GetRandomNodeReward(small), small[2]);
    }

    // One row is paid without a draw (the scripted source has no byte to give); none pays nothing.
    tavro::ScopedRandomByteSource none(std::make_shared<tavro::ScriptedRandomByteSource>(std::vector<std::uint8_t>{}));
    // Launch energy and multiplier are still 1, so the row worth 10.7 adds 10 to the shot's coins.
    EXPECT_EQ(w.rules->EarnNodeReward(std::vector{rewards[0]}), rewards[0]);
    EXPECT_EQ(w.rules->ShootEarnCoin, 10);
    EXPECT_EQ(w.rules->EarnNodeReward(std::vector<std::shared_ptr<kvx::NodeReward>>{}), nullptr);
    // The picker itself also answers null for an empty list, without needing a byte.
    EXPECT_EQ(w.rules->GetRandomNodeReward({}), nullptr);
    EXPECT_EQ(w.rules->ShootEarnCoin, 10);
}

TEST(MapsState, HitsMultiplierFrenzyStarsAndDungeonEntries) {
    MapWorld w;
    auto& rules = *w.rules;
    const auto rewards = rules.GetNodeRewardList(101, 1);
    // The row's 0.5 is added to the multiplier of 1, giving 1.5; the coin row that follows must
    // not change it.
    rules.UpdateNodeMultiplier(rewards[2]);
    rules.UpdateNodeMultiplier(rewards[0]);  // not a multiplier row
    EXPECT_FLOAT_EQ(rules.UserRuntime->CoinMultiplier(), 1.5f);
    rules.ResetMultiplier();
    EXPECT_FLOAT_EQ(rules.UserRuntime->CoinMultiplier(), 1.0f);

    rules.HitUserNode(w.Node(101), 1);
    rules.HitUserNode(w.Node(101), 1);
    rules.HitUserNode(w.Node(104), 3);
    EXPECT_EQ(w.Node(101)->CurrentHitCount(), 2);
    // The checked reset clears 101 but spares a building whose level unlocks by map experience.
    // The plain reset further down clears any building it is given, and 104 loses its 3 hits
    // there.
    rules.CheckResetUserNodeHitCount(w.Node(101));
    rules.CheckResetUserNodeHitCount(w.Node(104));
    EXPECT_EQ(w.Node(101)->CurrentHitCount(), 0);
    EXPECT_EQ(w.Node(104)->CurrentHitCount(), 3) << "the dungeon building keeps its charge";
    rules.ResetUserNodeHitCount(w.Node(104));
    EXPECT_EQ(w.Node(104)->CurrentHitCount(), 0);

    // Subscribed before the mode starts, so no notice can be missed.
    NoticeCounter finished(rules.UserRuntime, kvx::UserRuntime::FrenzyFinishedProperty);
    // InitFrenzyMode arms the mode for one run. Repeated starts count once and repeated finishes
    // notify once, until the next InitFrenzyMode lets another start count.
    rules.InitFrenzyMode();
    rules.StartFrenzyMode();
    rules.StartFrenzyMode();
    rules.FinishFrenzyMode();
    rules.FinishFrenzyMode();
    EXPECT_EQ(rules.UserStats()->FrenzyCount(), 1);
    EXPECT_EQ(finished.Count(), 1);
    rules.InitFrenzyMode();
    rules.StartFrenzyMode();
    EXPECT_EQ(rules.UserStats()->FrenzyCount(), 2);

    rules.EarnStar(4);
    EXPECT_EQ(rules.UserData()->UserStar(), 4);
    EXPECT_EQ(rules.UserData()->DisplayStar(), 0) << "shown once the views ask";
    // Raises the stored entry count from 0 to 1, which is checked in the database at the end.
    rules.UpdateDungeonEntryCount(w.Map(1));
    EXPECT_TRUE(rules.HasNeedRepairNode(1));
    // Building 102, whose configuration makes it start damaged.
    EXPECT_EQ(rules.GetDamagedNodeCount(1), 1);
    EXPECT_FALSE(rules.HasNeedRepairNode(2));
    // Building 101 has levels 1 to 3; an unknown level, building or map answers null.
    EXPECT_EQ(rules.GetNodeLevel(101, 4), nullptr);
    EXPECT_EQ(rules.GetNode(999), nullptr);
    EXPECT_EQ(rules.GetUserMap(999), nullptr);

    // A building of no known map is neither upgraded nor repaired.
    auto stray = std::make_shared<kvx::UserNode>();
    stray->SetNodeId(999);
    // A next level and damage are given so that neither call can be refused for being at the top
    // or intact; the unknown map is the one reason left.
    stray->SetNextNodeLevel(rules.GetNodeLevel(101, 2));
    stray->SetNeedRepair(true);
    engine::LogCapture log;
    EXPECT_FALSE(rules.UpgradeUserNode(stray));
    EXPECT_FALSE(rules.RepairUserNode(stray));
    EXPECT_EQ(log.Count("node 999 stands on no map of the player"), 2u);
    // A new row starts at level 0, and the refused upgrade must leave it there.
    EXPECT_EQ(stray->Level(), 0);
    EXPECT_TRUE(stray->NeedRepair());
    EXPECT_EQ(rules.UserData()->UserStar(), 4);
    EXPECT_EQ(rules.UserStats()->RepairCount(), 0);

    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT frenzy_count FROM user_stats"), 2);
    EXPECT_EQ(w.db.Scalar("SELECT user_star FROM user_data"), 4);
    EXPECT_EQ(w.db.Scalar("SELECT dungeon_entry_count FROM user_map WHERE map_id = 1"), 1);
    EXPECT_EQ(w.db.Scalar("SELECT current_hit_count FROM user_node WHERE node_id = 101"), 0);
}

TEST(MapsAnalytics, RepairStarCountAndMapPieceEventsCarryPaddedCounts) {
    MapWorld w;
    const auto analytics = rulestest::RecordAnalytics();
    auto& rules = *w.rules;
    // The session count travels as the value of the repair and star events, hence the 3 in the
    // expectations.
    rules.UserStats()->SetSessionCount(3);

    struct Case {
        std::function<void()> run;
        rulestest::SentEvents expected;
    };
    // Repairing adds one to the count set here, so 6 gives event 007. The number is captured by
    // value because the returned function outlives this call.
    const auto repairAfter = [&](int repairs) {
        return [&, repairs] {
            rules.UserStats()->SetRepairCount(repairs);
            rules.RepairUserNode(w.Node(102));
        };
    };
    // Upgrading 101 from level 1 adds 10 to the unlocked maps' experience.
    const auto upgradeFrom = [&](int mapExp) {
        return [&, mapExp] {
            // Back to level 1 each time, so that every upgrade is the one worth 10.
            w.SetLevel(101, 1);
            w.Map(1)->SetMapExp(mapExp);
            rules.UpgradeUserNode(w.Node(101));
        };
    };
    // Repair counts are padded to three digits and star counts to four: 32 + 10 gives 0042. The
    // events stop where the digits run out: 999 and 9999 are still sent, while 1000 repairs or
    // 10000 experience send nothing.
    const Case cases[] = {
        {repairAfter(6), {{"node_repair_007", "3"}}},
        {repairAfter(998), {{"node_repair_999", "3"}}},
        {repairAfter(999), {}},
        {upgradeFrom(32), {{"funnel_b_star_count_0042", "3"}}},
        {upgradeFrom(9989), {{"funnel_b_star_count_9999", "3"}}},
        {upgradeFrom(9990), {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Moves the start of Sent past the earlier events, so each case sees its own.
        analytics->Mark();
        cases[i].run();
        EXPECT_EQ(analytics->Sent(), cases[i].expected) << "case " << i;
    }

    // The first time the map is complete, once, with the pieces held (even while too few).
    rules.UserData()->SetUserMapPiece(2);
    w.CompleteMapOne();
    analytics->Mark();
    // Two checks in a row give one event; the flag on the map row remembers that it was sent.
    rules.CheckUpdateMap(w.Map(1));
    rules.CheckUpdateMap(w.Map(1));
    EXPECT_EQ(analytics->Sent(), (rulestest::SentEvents{{"map_piece_count_1", "2"}}));
    EXPECT_TRUE(w.Map(1)->MapPieceStatsSent());
}

}  // namespace
