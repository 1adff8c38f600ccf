// The player's attacks and steals: targets from the queues and revenge, their boards and coins, the steal
// queues, and the re-rolls of the steal target after shots, videos and purchases.
#include "RulesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using rulestest::RulesWorld;
using rulestest::ScriptedBytes;
using rulestest::SeededBytes;

// Simulated players 7 and 8 on map 2 (eight buildings, 201 not attackable), 9 on map 3, 10 on map 5 (out of
// reach while only map 1 is unlocked).
std::string AttackSeed() {
    // Rows go in on top of the small seed, and several are irregular on purpose because later
    // tests depend on them. Player 7 has no level for building 208 and two for 202 (2, then 9),
    // value type 2 on map 2 is configured twice (500, then 999), and value type 9 on map 2 has its
    // minimum above its maximum.
    return std::string(testing_support::kSmallSeed) + R"(
UPDATE general_config SET "value" = 5 WHERE "key" = 'ChangeStealShootCount';
INSERT INTO general_config ("key", "value") VALUES ('ChangeStealRemainEnergy', 10), ('ChangeStealValueType', 1);
INSERT INTO map (map_id, steal_node_count) VALUES (2, 3), (3, 0);
INSERT INTO node (node_id, map_id, can_attack, steal_weight) VALUES
  (101, 1, 1, 5), (201, 2, 0, 10), (202, 2, 1, 20), (203, 2, 1, 0), (204, 2, 1, 40), (205, 2, 1, 50), (206, 2, 1, 60),
  (207, 2, 1, 70), (208, 2, 1, 80), (301, 3, 1, 1);
INSERT INTO fake_player (player_id, name, map_id) VALUES (7, 'Ann', 2), (8, 'Bo', 2), (9, 'Cy', 3), (10, 'Di', 5);
INSERT INTO fake_player_node_level (player_id, node_id, level) VALUES
  (7, 201, 1), (7, 202, 2), (7, 203, 3), (7, 204, 4), (7, 205, 5), (7, 206, 6), (7, 207, 7), (7, 202, 9);
INSERT INTO fake_player_attack_queue ("index", player_id, attack_success, need_repair_count) VALUES
  (1, 7, 1, 2), (2, 8, 0, 0);
INSERT INTO fake_player_init_steal_queue ("index", player_id, no_fb_steal_min_coin, no_fb_steal_max_coin,
                                          steal_min_coin, steal_max_coin) VALUES
  (1, 7, 100, 200, 1000, 2000), (2, 8, 300, 300, 3000, 3000), (3, 9, 400, 400, 4000, 4000);
INSERT INTO fake_player_steal_queue ("index", steal_value_type) VALUES (1, 2), (2, 1);
INSERT INTO steal_value_config (steal_value_type, map_id, steal_min_coin, steal_max_coin) VALUES
  (2, 2, 500, 500), (1, 2, 600, 600), (2, 2, 999, 999), (2, 3, 700, 700), (1, 3, 800, 800), (9, 2, 900, 100);
)";
}

// World shared by these tests: the attack seed plus one user_map row. Passing false keeps map 1
// locked, which leaves the re-roll without any candidate.
struct AttackWorld : RulesWorld {
    explicit AttackWorld(bool mapUnlocked = true) : RulesWorld(AttackSeed()) {
        // The base class is constructed first, so this row is written to a database that already
        // holds the seed.
        db.Connection().Execute(std::string("INSERT INTO user_map (map_id, is_unlocked) VALUES (1, ") +
                                (mapUnlocked ? "1" : "0") + ")");
    }
    const std::shared_ptr<kvx::UserFakePlayer>& Fake() { return rules->UserFakePlayer(); }
    // Player and coins form one target, so tests set both together and compare both through
    // Target(). A re-roll that changed just one of them would then show up.
    void SetTarget(int playerId, std::int64_t coin) {
        Fake()->SetNextStealPlayerId(playerId);
        Fake()->SetNextStealCoin(coin);
    }
    std::pair<int, std::int64_t> Target() { return {Fake()->NextStealPlayerId(), Fake()->NextStealCoin()}; }
};

// Keeps the board's order, so comparing the result checks the shuffle as well as the set of
// buildings.
std::vector<int> NodeIds(const std::vector<std::shared_ptr<kvx::UserNode>>& board) {
    std::vector<int> ids;
    for (const auto& node : board) ids.push_back(node->NodeId());
    return ids;
}

// Random values for buildings 201-208 that order them 201, 208, 207, 206, 205, 204, 203, 202.
const std::vector<std::uint8_t> kBoardOrder{0, 70, 60, 50, 40, 30, 20, 10};

TEST(AttackTargets, TheQueueTargetShowsItsBoardWithTheFirstAttackableBuildingsDamaged) {
    AttackWorld w;
    w.Fake()->SetAttackQueue(3);  // one past the last row
    // One byte per building in id order, and the lowest value comes first: 201 draws 0, 208 draws
    // 10, 207 draws 20, up to 202 with 70. The attack's success comes from the queue row here, so
    // no byte is spent on it.
    ScriptedBytes bytes(kBoardOrder);
    engine::LogCapture log;
    const auto info = w.rules->GetAttackMapInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(w.Fake()->AttackQueue(), 1) << "the queue starts over at row 1";
    EXPECT_EQ(info->AttackQueuePlayerId, 7);
    EXPECT_EQ(info->TargetPlayerId, 7);
    EXPECT_EQ(info->TargetPlayer, w.rules->GetFakePlayer(7));
    EXPECT_EQ(info->MapId, 2);
    EXPECT_TRUE(info->AttackSuccess);
    EXPECT_EQ(NodeIds(info->UserNodeList), (std::vector<int>{201, 208, 207, 206, 205, 204, 203, 202}));
    std::vector<int> damaged;
    std::vector<int> levels;
    for (const auto& node : info->UserNodeList) {
        if (node->NeedRepair()) damaged.push_back(node->NodeId());
        levels.push_back(node->Level());
        // The board entry must refer to the same node as the rules' dictionary, looked up by its
        // id.
        EXPECT_EQ(node->Node(), *w.rules->NodeDict().Find(node->NodeId()));
    }
    // The queue row asks for two damaged buildings. They are taken along the shuffled board,
    // skipping those with can_attack 0: 201 is passed over, then 208 and 207 are hit.
    EXPECT_EQ(damaged, (std::vector<int>{208, 207})) << "201 cannot be attacked and stays intact";
    // In board order: 201 has level 1, 208 has no row and falls back to 1, then 207 down to 203
    // show 7 to 3, and 202 shows 2 rather than its later row's 9.
    EXPECT_EQ(levels, (std::vector<int>{1, 1, 7, 6, 5, 4, 3, 2})) << "the first level row wins";
    EXPECT_EQ(
        log.Texts(engine::LogLevel::Info),
        (std::vector<std::string>{"get attack info from fake player attack queue",
                                  "attack map info: player id = 7, attack success = True, need repair count = 2"}));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "fake player 7 has no level for node 208; level 1 is shown"));

    // Showing the board leaves the queue at row 1. This separate call moves it to row 2, and the
    // commit makes the new position visible to SQL.
    w.rules->CheckUpdateFakePlayerAttackQueue();
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT attack_queue FROM user_fake_player"), 2);
}

TEST(AttackTargets, ARevengeVisitRollsItsSuccessAndLeavesTheQueueAlone) {
    // The two bytes sit on either side of the boundary: 128 is the lowest that succeeds and 127
    // the highest that fails. Each case gets a fresh world, so neither sees the other's queue or
    // revenge choice.
    for (const auto& [byte, success] : {std::pair<std::uint8_t, bool>{128, true}, {127, false}}) {
        AttackWorld w;
        w.rules->UpdateTargetAttackPlayerId(9);
        ScriptedBytes bytes({byte, 0});  // the success, then map 3's one building
        engine::LogCapture log;
        const auto info = w.rules->GetAttackMapInfo();
        ASSERT_NE(info, nullptr);
        // Player 7 comes from queue row 1, which is read even though the visit goes to player 9.
        EXPECT_EQ(info->AttackQueuePlayerId, 7) << "still offered as the random choice";
        EXPECT_EQ(info->TargetPlayerId, 9);
        EXPECT_EQ(info->MapId, 3);
        EXPECT_EQ(info->AttackSuccess, success);
        ASSERT_EQ(NodeIds(info->UserNodeList), std::vector<int>{301});
        // Building 301 can be attacked, yet a revenge board shows no damage, whichever way the
        // success roll went.
        EXPECT_FALSE(info->UserNodeList[0]->NeedRepair());
        EXPECT_TRUE(log.Has("get attack info from revenge target player"));
        EXPECT_TRUE(log.Has(std::string("attack map info: player id = 9, attack success = ") +
                            (success ? "True" : "False") + ", need repair count = 0"));
        // The same call that moves the queue on after a queue visit must do nothing after a
        // revenge visit, or row 1 would be skipped without having been played.
        w.rules->CheckUpdateFakePlayerAttackQueue();
        EXPECT_EQ(w.Fake()->AttackQueue(), 1);

        // The two scripted bytes are spent, and the next board needs eight more. Their order does
        // not matter here, so seeded values will do.
        SeededBytes more(1);
        log.Clear();
        // The revenge choice lasts for one visit, so the second call falls back to queue row 1.
        EXPECT_EQ(w.rules->GetAttackMapInfo()->TargetPlayerId, 7);
        EXPECT_TRUE(log.Has("get attack info from fake player attack queue"));
    }
}

TEST(AttackTargets, MissingTargetsAndQueuesGiveNoVisit) {
    {
        AttackWorld w;
        // The seed has no player 42, so the lookup fails before a board is built.
        w.rules->UpdateTargetAttackPlayerId(42);
        engine::LogCapture log;
        EXPECT_EQ(w.rules->GetAttackMapInfo(), nullptr);
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "attack target player 42 not found"));
        SeededBytes bytes(2);
        EXPECT_EQ(w.rules->GetAttackMapInfo()->TargetPlayerId, 7) << "the failed revenge choice is used up";

        // No steal target was set in this world, so the stored id is still 0 and matches no
        // player.
        EXPECT_EQ(w.rules->GetStealMapInfo(), nullptr);
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "steal target player 0 not found"));
    }
    // Both looped queues warn when they have no row 1 to start over at.
    RulesWorld bare;
    engine::LogCapture log;
    EXPECT_EQ(bare.rules->GetAttackMapInfo(), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "fake player attack queue has no row 1"));
    EXPECT_EQ(bare.rules->GetFakePlayerStealQueue(), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "fake player steal queue has no row 1"));
}

TEST(StealTargets, TheFirstStealNodeCountBuildingsOfTheRandomOrderCarryTheirWeights) {
    AttackWorld w;
    // The steal map reads the stored target, so it has to be set before GetStealMapInfo.
    w.SetTarget(7, 1000);
    // Order 201, 203, 208, ...: building 203's own weight is 0 and still uses one of the three places.
    ScriptedBytes bytes({0, 70, 1, 50, 40, 30, 20, 10});
    engine::LogCapture log;
    const auto info = w.rules->GetStealMapInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->TargetPlayer, w.rules->GetFakePlayer(7));
    EXPECT_EQ(info->MapId, 2);
    EXPECT_EQ(info->TargetStealCoin, 1000);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "steal map info: player id = 7, target steal coin = 1000"));
    std::vector<std::pair<int, int>> weights;
    for (const auto& node : info->UserNodeList) weights.emplace_back(node->NodeId(), node->CurrentStealWeight);
    // Map 2 has steal_node_count 3, so the first three places keep their configured weights: 201
    // with 10, 203 with 0, 208 with 80. The remaining five show 0 whatever their own weight is.
    // Building 201 counts although it cannot be attacked.
    EXPECT_EQ(weights, (std::vector<std::pair<int, int>>{
                           {201, 10}, {203, 0}, {208, 80}, {207, 0}, {206, 0}, {205, 0}, {204, 0}, {202, 0}}));
    // Damage belongs to attacks: player 7's attack row asks for two repairs, but the steal board
    // ignores it.
    for (const auto& node : info->UserNodeList) EXPECT_FALSE(node->NeedRepair());
}

TEST(StealTargets, ScriptedTargetsComeFirstThenTheLoopedQueueDrawsTargets) {
    AttackWorld w;
    // Calls 1-3: one coin draw each. Calls 4-6: two candidates, then the coins.
    ScriptedBytes bytes({0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 0, 0});
    std::vector<std::tuple<int, int, int, std::int64_t>> walk;
    for (int call = 0; call < 6; ++call) {
        w.rules->UpdateFakePlayerStealQueue();
        walk.emplace_back(w.Fake()->InitStealQueue(), w.Fake()->StealQueue(), w.Fake()->NextStealPlayerId(),
                          w.Fake()->NextStealCoin());
    }
    EXPECT_EQ(walk, (std::vector<std::tuple<int, int, int, std::int64_t>>{
                        {1, 0, 7, 100},
                        {2, 0, 8, 300},
                        {3, 0, 9, 400},     // scripted, without a social login
                        {4, 1, 7, 500},     // steal-queue row 1: value type 2
                        {4, 2, 9, 800},     // row 2: value type 1, map 3
                        {4, 1, 8, 500}}));  // past the last row: row 1 again
    // Proves the draw count: three single draws plus three times three make twelve. A coin draw
    // uses its byte even where minimum and maximum are equal, as for 300 to 300.
    EXPECT_EQ(bytes.Remaining(), 0u);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT next_steal_coin FROM user_fake_player WHERE init_steal_queue = 4 AND "
                          "steal_queue = 1 AND next_steal_player_id = 8"),
              500);

    AttackWorld social;
    // With a social login the first scripted row uses its other coin range, 1000 to 2000 instead
    // of 100 to 200. Byte 255 gives the upper end, as byte 0 gave the lower end above.
    social.rules->UserStats()->SetFBConnected(true);
    ScriptedBytes top({255});
    social.rules->UpdateFakePlayerStealQueue();
    EXPECT_EQ(social.Target(), (std::pair<int, std::int64_t>{7, 2000}));
}

TEST(StealTargets, AReRollWithoutCandidateOrCoinsKeepsTheWholeTarget) {
    engine::LogCapture log;
    {
        AttackWorld locked(false);  // no unlocked map: nobody is in reach
        locked.SetTarget(7, 123);
        // This watch brings the counter from 1 to 0 and so triggers a re-roll, which finds nobody.
        locked.rules->CheckVideoUpdateChangeSteal();
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "steal target re-roll: no candidate; player 7 is kept"));
        EXPECT_EQ(locked.Target(), (std::pair<int, std::int64_t>{7, 123}));
        EXPECT_EQ(locked.Fake()->VideoChangeStealRemainWatchCount(), 1) << "the counter is set back all the same";
    }
    AttackWorld w;
    w.SetTarget(7, 123);
    auto product = std::make_shared<kvx::StoreProduct>();
    // The product sets a value type but no shot count, so the re-roll happens inside the purchase
    // call itself.
    product->ChangeStealValueType = 9;
    // Player 9 (map 3) has no coins of value type 9: the target stays.
    ScriptedBytes bytes({255, 0, 0, 255, 255});
    w.rules->CheckIAPUpdateChangeSteal(product);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "steal value config not found for map 3 and value type 9"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "steal target re-roll: no coins for player 9; player 7 is kept"));
    EXPECT_EQ(w.Target(), (std::pair<int, std::int64_t>{7, 123}));
    EXPECT_EQ(w.Fake()->IAPChangeStealValueType(), 0) << "the bought re-roll is over";
    // Player 8 (map 2) has them, configured upside down: drawn between the two.
    w.rules->CheckIAPUpdateChangeSteal(product);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "SecureRandom.Range: max 100 is less than min 900, drawing from 100 to 900"));
    EXPECT_EQ(w.Target(), (std::pair<int, std::int64_t>{8, 900}));

    // The script is used up by now, and a coin draw needs a byte even for the fixed range 500 to
    // 500.
    SeededBytes more(1);
    EXPECT_EQ(w.rules->GetStealCoin(2, 2), 500) << "the first row of (map, value type)";
    EXPECT_EQ(w.rules->GetStealCoin(5, 1), std::nullopt);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "steal value config not found for map 5 and value type 1"));
}

TEST(StealReRolls, ShotsVideosAndPurchasesDrawTheTargetAgain) {
    AttackWorld w;
    w.SetTarget(7, 1);
    // The draws are not scripted in this test, so the checks below accept every outcome the rules
    // allow instead of one exact target.
    SeededBytes bytes(17);
    engine::LogCapture log;
    // The configured count is 5. Six shots take it down to 0, where it stays: the sixth does not
    // go negative, and without a re-roll the counter is not set back.
    for (int shot = 0; shot < 6; ++shot) w.rules->CheckShootUpdateChangeSteal();
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"ChangeStealRemainShootCount = 4", "ChangeStealRemainShootCount = 3",
                                        "ChangeStealRemainShootCount = 2", "ChangeStealRemainShootCount = 1",
                                        "ChangeStealRemainShootCount = 0", "ChangeStealRemainShootCount = 0"}));
    EXPECT_EQ(w.Target(), (std::pair<int, std::int64_t>{7, 1})) << "energy above the threshold: no re-roll";
    // Possible results for the configured value type 1: 600 coins on map 2 (players 7 and 8) and
    // 800 on map 3 (player 9). It reads the target at the time of the call, so it can be reused
    // after each re-roll.
    auto isDrawn = [&] {
        const auto [player, coin] = w.Target();
        return (player == 8 && coin == 600) || (player == 9 && coin == 800) || (player == 7 && coin == 600);
    };
    // Exactly the configured threshold of 10, which already counts as low energy. The counter is
    // waiting at 0, so the next shot re-rolls and sets it back to 5.
    w.rules->UserData()->SetUserEnergy(10);
    w.rules->CheckShootUpdateChangeSteal();
    EXPECT_NE(w.Target().first, 7) << "never the same target twice in a row";
    EXPECT_TRUE(isDrawn());
    EXPECT_EQ(w.Fake()->ChangeStealRemainShootCount(), 5);

    // A bought re-roll after two shots; the low-energy counter waits meanwhile, and a second purchase
    // while it is pending changes nothing.
    auto product = std::make_shared<kvx::StoreProduct>();
    product->ChangeStealValueType = 2;
    product->ChangeStealRemainShootCount = 2;
    w.rules->CheckIAPUpdateChangeSteal(product);
    // Empties the log so that the exact list below holds the lines of one shot.
    log.Clear();
    w.rules->CheckShootUpdateChangeSteal();
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), std::vector<std::string>{"IAPChangeStealRemainShootCount = 1"});
    // A pending purchase takes the shot for its own counter, so the ordinary one stays at 5
    // although energy is still low.
    EXPECT_EQ(w.Fake()->ChangeStealRemainShootCount(), 5);
    auto other = std::make_shared<kvx::StoreProduct>();
    other->ChangeStealValueType = 1;
    w.rules->CheckIAPUpdateChangeSteal(other);
    EXPECT_EQ(w.Fake()->IAPChangeStealValueType(), 2);
    const auto before = w.Target();
    // The second shot brings the purchase's counter to 0. The re-roll uses the bought value type
    // 2, giving 500 on map 2 or 700 on map 3, and both purchase fields are cleared, which lets a
    // later purchase start again.
    w.rules->CheckShootUpdateChangeSteal();
    EXPECT_NE(w.Target().first, before.first);
    EXPECT_TRUE(w.Target().second == 500 || w.Target().second == 700) << "value type 2";
    EXPECT_EQ(w.Fake()->IAPChangeStealValueType(), 0);
    EXPECT_EQ(w.Fake()->IAPChangeStealRemainShootCount(), 0);
    w.rules->CheckIAPUpdateChangeSteal(std::make_shared<kvx::StoreProduct>());  // no value type: nothing
    EXPECT_EQ(w.Fake()->IAPChangeStealValueType(), 0);

    // The video counter (1 per the configuration) re-rolls at every watch; at 0 it does nothing.
    log.Clear();
    const auto beforeVideo = w.Target();
    w.rules->CheckVideoUpdateChangeSteal();
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "VideoChangeStealRemainWatchCount = 0"));
    EXPECT_NE(w.Target().first, beforeVideo.first);
    // A video re-roll uses the configured value type 1 again, not the type bought earlier. Player
    // 7 may be drawn here if someone else was the target before.
    EXPECT_TRUE(isDrawn());
    EXPECT_EQ(w.Fake()->VideoChangeStealRemainWatchCount(), 1);
    // Forces the counter to 0 before the watch. The call then neither re-rolls nor sets the
    // counter back to 1, unlike a watch that reaches 0 by counting down.
    w.Fake()->SetVideoChangeStealRemainWatchCount(0);
    const auto idle = w.Target();
    w.rules->CheckVideoUpdateChangeSteal();
    EXPECT_EQ(w.Target(), idle);
    EXPECT_EQ(w.Fake()->VideoChangeStealRemainWatchCount(), 0);
    w.Commit();
    // The stored value shows that the purchase and the videos left the ordinary shot counter as
    // its own re-roll had set it.
    EXPECT_EQ(w.db.Scalar("SELECT change_steal_remain_shoot_count FROM user_fake_player"), 5);
}

// --- With the other groups ----------------------------------------------------------------------------------------

TEST(AttacksWithOtherGroups, TheStealPetRaisesTheTargetsCoinsWhileItsSkillRuns) {
    AttackWorld w;
    auto level = std::make_shared<kvx::PetLevel>();
    // The bonus is a fraction added to the target's coins: 1000 plus half of 1000 gives the 1500
    // expected below. As 0.5 is exact in floating point, the result can be compared for equality.
    level->ActiveSkillAmount = 0.5f;
    auto pet = std::make_shared<kvx::UserPet>();
    pet->SetCurrentPetLevel(level);
    // The skill counts as running while it has time left, so the pet needs a remaining time
    // besides being registered under StealCoinBuff.
    pet->SetActiveSkillRemainTime(10);
    w.rules->ActiveSkillPetDict.Set(kvx::ActiveSkillId::StealCoinBuff, pet);
    w.SetTarget(7, 1000);
    SeededBytes bytes(1);
    EXPECT_EQ(w.rules->GetStealMapInfo()->TargetStealCoin, 1500);
}

}  // namespace
