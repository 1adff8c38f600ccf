// The rules of several feature groups together, as the screens and the clock drive them after the start-up
// steps: a shot, an upgrade that completes a map, a reward group with a chest and a pet, the simulated
// players against shields and the block skill, a purchase grant, and the new calendar day.
#include "RulesFixture.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using rulestest::RulesWorld;
using rulestest::ScriptedBytes;
using rulestest::SeededBytes;
using tavro::DateTime;

// The date-time the fixture leaves the rules at. Tests that go away or play on count from it, so
// kNoon.AddSeconds(-3700) is 10:58:20 on the same day and no midnight lies between.
const DateTime kNoon = DateTime::FromParts(2024, 5, 1, 12, 0, 0);

// Map 1 (6 pieces to leave, experience 10 + 20) with buildings 101 and 103 and the dungeon building 104;
// map 2 follows it. Slots 1-5 draw from queue 11 (13 with stacked energy); launch energy 3 draws from queue
// 3; queue 20 is a bought queue. Simulated players 7 and 8 on map 1, 9 on map 2. Pet 3 raises the energy
// cap, pet 5 the building coins (skill 105), pet 10 blocks attacks (skill 110).
constexpr std::string_view kWorldSeed = R"(
INSERT INTO general_config ("key", "value") VALUES
  ('InitialCoin', 1000), ('InitialGem', 10), ('InitialEnergy', 20), ('InitialFood', 3), ('EnergyRechargeTime', 300),
  ('TotalEnergy', 30), ('EnergyRechargeAmount', 5), ('MaxShieldCount', 3), ('FakePlayerOnlineAttackInterval', 600),
  ('FakePlayerStealInterval', 1800), ('FakePlayerOfflineAttackInterval', 1200), ('ChangeStealShootCount', 2),
  ('ChangeStealRemainEnergy', 1000), ('ChangeStealValueType', 1), ('VideoChangeStealWatchCount', 1),
  ('DailySpinCount', 3), ('Rarity4LowRateGroupIndexCount', 1000);
INSERT INTO map (map_id, require_map_id, require_map_piece_count, max_damaged_node_count, stolen_base_coin,
                 stolen_portion, event_id) VALUES (1, 0, 6, 5, 100, 0.1, 0), (2, 1, 0, 5, 100, 0.1, 0);
INSERT INTO map_piece_slot_reward_queue ("index", require_shoot_count, rarity, reward_amount) VALUES (1, 12, 1, 1);
INSERT INTO quest_exp_slot_reward_queue ("index", require_shoot_count, rarity) VALUES (1, 7, 1);
INSERT INTO node (node_id, map_id, can_attack) VALUES (101, 1, 1), (103, 1, 1), (104, 1, 0), (201, 2, 1);
INSERT INTO node_level (node_id, "level", unlock_type, unlock_amount, unlock_exp, repair_coin, display_type) VALUES
  (101, 1, '', 0, 0, 100, 'Normal'), (101, 2, 'Coin', 500, 10, 200, 'Normal'),
  (103, 1, '', 0, 0, 100, 'Normal'), (103, 2, 'Coin', 300, 20, 200, 'Normal'),
  (104, 1, 'MapExp', 0, 0, 0, 'Dungeon'), (104, 2, 'MapExp', 30, 0, 0, 'Dungeon'),
  (201, 1, '', 0, 0, 0, 'Normal'), (201, 2, 'Coin', 100, 5, 0, 'Normal');
INSERT INTO node_reward (node_id, "level", node_reward_type, reward_amount, weight) VALUES (101, 1, 'Coin', 10, 1);
INSERT INTO dungeon_config (dungeon_config_id, map_id, "level", total_hp, dungeon_duration) VALUES
  (1, 1, 0, 50, 30), (2, 1, 1, 100, 60);
INSERT INTO launch_energy_config (launch_energy, require_activate) VALUES (1, 0), (2, 0), (3, 0), (5, 1), (10, 1);
INSERT INTO slot_config (slot, no_fb_reward_queue, reward_queue, no_fb_stack_energy_reward_queue, stack_energy_reward_queue)
  VALUES (1, 11, 11, 13, 13), (2, 11, 11, 13, 13), (3, 11, 11, 13, 13), (4, 11, 11, 13, 13), (5, 11, 11, 13, 13);
INSERT INTO slot_reward_queue (reward_queue, "index", slot_reward_type, reward_amount, rarity) VALUES
  (3, 1, 'Coin', 300, 3), (3, 2, 'Gem', 5, 4), (11, 1, 'Coin', 100, 1), (11, 2, 'Shield', 1, 2),
  (13, 1, 'Energy', 2, 2), (20, 1, 'Gem', 50, 5), (20, 2, 'Gem', 60, 5);
INSERT INTO map_slot_reward_coin (map_id, reward_amount, final_reward_amount) VALUES (1, 100, 250), (1, 300, 750);
INSERT INTO fake_player (player_id, name, map_id) VALUES (7, 'Ann', 1), (8, 'Bo', 1), (9, 'Cy', 2);
INSERT INTO fake_player_attack_queue ("index", player_id, attack_success, need_repair_count) VALUES (1, 7, 1, 1);
INSERT INTO fake_player_init_steal_queue ("index", player_id) VALUES (1, 8);
INSERT INTO steal_value_config (steal_value_type, map_id, steal_min_coin, steal_max_coin) VALUES
  (1, 1, 400, 400), (1, 2, 800, 800), (2, 1, 4000, 4000), (2, 2, 8000, 8000);
INSERT INTO pet (pet_id, active_skill_id, passive_skill_id) VALUES (3, 106, 201), (5, 105, 0), (10, 110, 0);
INSERT INTO pet_level (pet_id, "level", active_skill_chance, active_skill_amount, passive_skill_amount) VALUES
  (3, 1, 0, 10, 2), (3, 2, 0, 20, 5), (5, 1, 0, 0.5, 0), (10, 1, 0, 0, 0);
INSERT INTO card_set (card_set_id, map_id, reward_group) VALUES (7, 0, 0);
INSERT INTO card (card_id, card_set_id, map_id, rarity, card_pool_cap, low_rate_group) VALUES (41, 7, 0, 4, 9, 0);
INSERT INTO chest (chest_id, icon_id, reward_gem, p_4_count) VALUES (5, 5, 5, 1);
INSERT INTO reward (reward_id, reward_group, reward_type, reward_reference_id, reward_amount) VALUES
  (1, 40, 'Coin', 0, 100), (2, 40, 'Chest', 5, 1), (3, 40, 'Pet', 3, 1),
  (4, 50, 'Coin', 0, 500), (5, 50, 'TimesFiveAndTen', 0, 600), (6, 60, 'Chest', 5, 1), (7, 70, 'Gem', 0, 100);
INSERT INTO store_product (store_product_id, store_type, reward_group, purchase_type, purchase_cost, sku,
                           iap_slot_reward_queue, change_steal_remain_shoot_count, change_steal_value_type) VALUES
  (1, 'BundlePack', 50, 'IAP', 4.99, 'pack.starter', 20, 0, 2), (2, 'Chest', 60, 'IAP', 1.99, 'chest.one', 0, 0, 0),
  (3, 'Gem', 70, 'IAP', 0.99, 'gem.small', 20, 2, 2);
INSERT INTO bundle_pack_config (store_product_id, pack_type, "order", duration, slot, require_reference_id,
                                highest_purchased_iap_value, follow_up_store_product_id,
                                no_purchase_follow_up_store_product_id) VALUES (1, 'Starter', 1, 3600, 1, 0, 0, 0, 0);
INSERT INTO tutorial (tutorial_id, require_tutorial_id) VALUES (501, 0), (601, 0);
INSERT INTO server_event (event_id, event_type, duration) VALUES (1, 2, 3600);
INSERT INTO quest_task (event_id, quest_task_group, quest_task_type, earn_exp) VALUES (1, 1, 'UpgradeRepair', 5);
INSERT INTO daily_spin_jackpot_config ("index", multiplier) VALUES (1, 1), (2, 2), (3, 3);
INSERT INTO daily_deal (slot, "index", reward_type, reward_amount, purchase_type, purchase_cost,
                        paid_purchase_type, paid_purchase_cost) VALUES
  (1, 1, 'Coin', 100, 'Free', 0, 'Free', 0), (2, 1, 'Gem', 5, 'Free', 0, 'Free', 0), (3, 1, 'Energy', 10, 'Free', 0, 'Free', 0),
  (1, 2, 'Coin', 200, 'Free', 0, 'Free', 0), (2, 2, 'Gem', 6, 'Free', 0, 'Free', 0), (3, 2, 'Energy', 20, 'Free', 0, 'Free', 0);
)";

// A player after the sixteen start-up steps and the map screen's pack check, with `playerRows` written to
// the progress file before them (the initial tutorial is finished unless told otherwise), the clock's
// date-time at noon and analytics recorded.
struct GameWorld : RulesWorld {
    // The order matters. The tutorial rows and playerRows have to be on file before
    // InitialisePlayerRows reads the progress, and the later steps change records that this call
    // makes. A test therefore sees its rows as a returning player's saved state, not as edits to a
    // running game.
    explicit GameWorld(const std::string& playerRows = {}, bool initialTutorialFinished = true)
        : RulesWorld(kWorldSeed) {
        if (initialTutorialFinished) rulestest::FinishInitialTutorial(*this);
        if (!playerRows.empty()) rulestest::Sql(*this, playerRows);
        // Makes the draws of the start-up steps repeat from run to run. The scope ends with the
        // constructor, so a test that needs known or repeatable draws later has to install its own
        // source.
        SeededBytes bytes(11);
        // A failed start-up is reported without stopping, because a fatal assertion cannot be used
        // in a constructor. The first failure message is then the one to read; later ones may only
        // follow from it.
        if (auto failure = rules->InitialisePlayerRows(db.Connection())) ADD_FAILURE() << *failure;
        rules->CheckUpdateNextBundlePackConfig(1);
        rules->CheckUpdateNextBundlePackConfig(2);
        // Has to come after the start-up steps, since it edits the card cycles they load. It puts
        // the low-rate position at 1000 with the current index at 0, far beyond what these tests
        // draw.
        rulestest::NoLowRateDraws(*rules);
        // Zero elapsed seconds set the date-time without letting a timer run down, so the timers a
        // test reads are those from its rows or from start-up.
        rules->UpdateGameProgress(0, kNoon);
        // Recording starts last, so events sent during start-up are not in the list and a test can
        // compare the whole of Sent() with what its own actions caused.
        analytics = rulestest::RecordAnalytics();
    }
    // These accessors dereference what the rules hold, so they are for use once start-up has
    // loaded the player's rows. The references stay tied to this world's rules and must not
    // outlive it.
    kvx::UserData& Data() { return *rules->UserData(); }
    kvx::UserFakePlayer& Fake() { return *rules->UserFakePlayer(); }
    std::shared_ptr<kvx::UserNode> Node(int id) { return rules->GetUserNode(id); }
    std::shared_ptr<kvx::UserMap> Map(int id) { return rules->GetUserMap(id); }
    // Counts the rows that have this type now. An attack that waits and is later carried out is
    // looked up under PendingAttack first and AttackSuccess afterwards.
    int HistoryOfType(int type) {
        const auto& history = rules->UserHistoryList();
        return static_cast<int>(std::count_if(history.begin(), history.end(),
                                              [type](const auto& row) { return row->HistoryType() == type; }));
    }

    std::shared_ptr<rulestest::RecordingAnalytics> analytics;
};

// The steal target has changed to another simulated player, with the coins of its map for the value type
// (map 1: 400 for type 1 and 4000 for type 2; map 2 twice that).
void ExpectStealReRolled(GameWorld& w, int previousTarget, int valueType) {
    // The new target is random, so the check accepts whichever player was drawn and works out the
    // coins from that player's map. For value type 2, a draw of player 9 on map 2 must give 2 x
    // 4000 = 8000, and a draw of 7 or 8 must give 4000.
    const int target = w.Fake().NextStealPlayerId();
    EXPECT_NE(target, previousTarget);
    // The fatal assertion below leaves this helper only, not the calling test, and guards the read
    // of player->MapId.
    const auto player = w.rules->GetFakePlayer(target);
    ASSERT_NE(player, nullptr) << target;
    const std::int64_t mapOne = valueType == 1 ? 400 : 4000;
    EXPECT_EQ(w.Fake().NextStealCoin(), player->MapId == 1 ? mapOne : 2 * mapOne) << target;
}

// Follows one shot through launch, building hit, slot payout and slot refill, and checks the
// balance after each payment. The seeded steal counter of 1 makes this single shot enough for a
// re-roll, and the seeded steal coin of 1 matches no configured amount, so a new value cannot be
// mistaken for the old one.
TEST(CrossGroups, AShotSpendsStackedEnergyPaysScaledBuildingCoinsAndTheSlotAndCountsForTheStealReRoll) {
    // The coin pet's skill runs; the player has stacked energy and has chosen launch energy 3.
    GameWorld w(R"(
INSERT INTO user_pet (pet_id, "level", active_skill_remain_time, feed_cooldown_remain_time) VALUES (5, 1, 60, 0);
INSERT INTO user_fake_player (attack_queue, steal_queue, init_steal_queue, online_attack_remain_time,
                              steal_remain_time, change_steal_remain_shoot_count, video_change_steal_remain_shoot_count,
                              next_steal_player_id, next_steal_coin) VALUES (1, 0, 0, 600, 1800, 1, 1, 7, 1);
)");
    auto& data = w.Data();
    // Stacked energy of 4 covers the launch cost of 3, which leaves 4 - 3 = 1 on the stack and the
    // ordinary 6 untouched.
    rulestest::SetEnergy(data, {6, 4, 0});
    ASSERT_TRUE(w.rules->UpdateLaunchEnergy(3));
    // The balance is taken before the launch, and later checks add to it: 45 for the building,
    // then 250 for the slot.
    const std::int64_t coins = data.UserCoin();

    ASSERT_TRUE(w.rules->CanLaunchBall());
    w.rules->LaunchBall();
    EXPECT_EQ(rulestest::EnergyOf(data), (rulestest::Energy{6, 1, 0})) << "the stack pays first; the timer waits";

    // The ball hits building 101 once and its view asks for the reward: 10 x 3 x 1 x 1.5 coins.
    const auto building = w.Node(101);
    // The hit and the payment are separate calls. The 10 comes from the node_reward row, the 3
    // from the launch energy and the 1.5 from the running pet skill, whose amount is 0.5. Without
    // the 60 seconds left on that skill the reward would be 30.
    w.rules->HitUserNode(building, 1);
    const auto paid = w.rules->EarnNodeReward(w.rules->GetNodeRewardList(101, building->Level()));
    ASSERT_NE(paid, nullptr);
    // Clears the hit count after the reward has been paid, so this hit does not carry over to the
    // next ball.
    w.rules->CheckResetUserNodeHitCount(building);
    EXPECT_EQ(data.UserCoin(), coins + 45);
    EXPECT_EQ(w.rules->ShootEarnCoin, 45);
    EXPECT_EQ(w.rules->NodeCoinRecordDict.Find(101)->RewardAmount, 45);
    EXPECT_EQ(building->CurrentHitCount(), 0);

    // The ball drops into slot 2: the screen pays what it shows, then the rules refill it from queue 3.
    const auto slot = w.rules->GetUserSlot(2);
    ASSERT_EQ(slot->CurrentSlotRewardType(), "");
    slot->SetCurrentSlotRewardType("Coin");
    slot->SetCurrentRewardAmount(100);
    // The slot keeps the unscaled amount, and the map's table turns it into the sum paid: 100 on
    // map 1 becomes 250. Paying CurrentRewardAmount directly would give 100.
    w.rules->EarnCurrency(slot->CurrentSlotRewardType(),
                          w.rules->GetMapSlotRewardCoin(data.CurrentMapId(), slot->CurrentRewardAmount()));
    EXPECT_EQ(data.UserCoin(), coins + 45 + 250);
    // The capture opens just before the refill, so the log lines checked below can only come from
    // it.
    engine::LogCapture log;
    // The refill takes row 1 of queue 3, not a row of the slot's own queues 11 or 13, although one
    // stacked energy is left. The slot then holds the unscaled 300; the map's scaling to 750 is
    // applied when it is paid. The queue's index moves on to 2.
    w.rules->UpdateSlot(slot, false, false);
    EXPECT_EQ(slot->CurrentSlotRewardType(), "Coin");
    EXPECT_EQ(slot->CurrentRewardAmount(), 300);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "=== slot 2 updated with reward queue 3 index = 1, rarity = 3"));
    EXPECT_EQ(w.rules->GetUserSlotRewardQueue(3)->CurrentIndex(), 2);

    // The refill counted the shot for the steal target: its counter ran out at low energy, so it re-rolled.
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "ChangeStealRemainShootCount = 0"));
    // The ordinary re-roll uses value type 1, so the coins must be 400 or 800. The player's energy
    // is far below the limit of 1000, which lets the counter decide, and the counter then starts
    // again at ChangeStealShootCount, 2.
    ExpectStealReRolled(w, 7, 1);
    EXPECT_EQ(w.Fake().ChangeStealRemainShootCount(), 2);

    // The changes are in memory until the commit, and the queries below read the database. The
    // stored coins are the start balance plus 45 + 250 = 295.
    w.Commit();
    rulestest::ExpectStored(w, {
                                   {"SELECT user_coin FROM user_data", coins + 295},
                                   {"SELECT stack_energy FROM user_data", 1},
                                   {"SELECT shoot_count FROM user_stats", 1},
                                   {"SELECT current_index FROM user_slot_reward_queue WHERE reward_queue = 3", 2},
                                   {"SELECT current_amount FROM user_slot WHERE slot = 2", 300},
                                   {"SELECT change_steal_remain_shoot_count FROM user_fake_player", 2},
                               });
}

// Building 103 starts at its top level and 101 one level below, so a single upgrade brings map 1
// to 30 experience. That raises dungeon building 104, makes map 2 pending and spends the map
// pieces. The second half damages and repairs a building to show that completing the map again
// does not spend pieces twice.
TEST(CrossGroups, AnUpgradeThatCompletesAMapMakesTheNextOnePendingSpendsThePiecesOnceAndCreditsTheQuest) {
    GameWorld w("INSERT INTO user_node (node_id, \"level\", need_repair) VALUES (101, 1, 0), (103, 2, 0)");
    auto& data = w.Data();
    // Exactly the 6 pieces that map 1 asks for, so the spending below must leave 0.
    data.SetUserMapPiece(6);
    const auto quest = w.rules->TypeBQuest;
    ASSERT_NE(quest, nullptr);
    ASSERT_EQ(quest->EventId(), 1);
    // The 20 comes from building 103 standing at level 2; building 101 at level 1 adds nothing
    // yet.
    EXPECT_EQ(w.Map(1)->AvailableMapExp(), 20);
    EXPECT_EQ(w.Node(104)->Level(), 1);

    EXPECT_TRUE(w.rules->UpgradeUserNode(w.Node(101))) << "the dungeon building follows the map's experience";
    EXPECT_EQ(data.UserCoin(), 500);
    EXPECT_EQ(data.UserStar(), 1);
    // The two experience values differ on purpose. MapExp rises by the 10 this upgrade earned,
    // while AvailableMapExp is worked out from the buildings as they stand, 10 for 101 and 20 for
    // 103, and is what building 104 follows.
    EXPECT_EQ(w.Map(1)->MapExp(), 10);
    EXPECT_EQ(w.Map(1)->AvailableMapExp(), 30);
    EXPECT_EQ(w.Node(104)->Level(), 2);
    // The dungeon configuration moves with building 104: its level 1 row is the one with 100 hit
    // points, in place of the level 0 row with 50.
    EXPECT_EQ(w.Map(1)->DungeonConfig()->Level, 1);
    EXPECT_EQ(quest->PendingExp(), 5) << "the upgrade credits its quest task";
    EXPECT_TRUE(w.Map(2)->PendingUnlock());
    EXPECT_EQ(data.UserMapPiece(), 0);
    EXPECT_EQ(w.rules->GetPendingUnlockUserMap(1), w.Map(2));
    // The piece event carries 6, the number held when the map was completed, although the balance
    // is already 0 here. Comparing the whole list also shows that the upgrade sent nothing else.
    EXPECT_EQ(w.analytics->Sent(),
              (rulestest::SentEvents{{"funnel_b_star_count_0010", "1"}, {"map_piece_count_1", "6"}}));

    // Damage makes the map incomplete and lowers the dungeon building; the repair restores both and runs
    // the pending step again, which does not spend the pieces earned while map 2 waits.
    data.SetUserMapPiece(7);
    // Setting the flag does not refresh the totals, so the test runs the two follow-up steps
    // itself, experience first because the map check reads it. The damaged 103 no longer counts
    // its 20, and the remaining 10 is below the 30 that level 2 of building 104 needs.
    w.Node(103)->SetNeedRepair(true);
    w.rules->UpdateAvailableExp(w.Map(1));
    EXPECT_TRUE(w.rules->CheckUpdateMap(w.Map(1)));
    EXPECT_EQ(w.Node(104)->Level(), 1);
    // The repair does its own follow-up: experience returns to 30 and 104 rises without further
    // calls. It costs the 200 coins of level 2, taking 500 to 300, and credits the quest with
    // another 5.
    EXPECT_TRUE(w.rules->RepairUserNode(w.Node(103)));
    EXPECT_EQ(w.Node(104)->Level(), 2);
    EXPECT_EQ(data.UserMapPiece(), 7);
    EXPECT_EQ(data.UserCoin(), 300) << "the repair's price";
    EXPECT_EQ(quest->PendingExp(), 10);

    // The map-complete screen's confirm.
    w.rules->ClearMapPiece();
    w.rules->UnlockUserMap(w.Map(2));
    w.rules->UpdateCurrentMapId(2);
    EXPECT_TRUE(w.Map(2)->IsUnlocked());
    EXPECT_EQ(w.rules->GetUnlockMapCount(), 2);
    // The count is refreshed after the map change, since it is about the current map. Building 201
    // costs 100, and it is the only building of map 2.
    w.rules->UpdateCanUpgradeCount();
    EXPECT_EQ(w.rules->UserRuntime->CanUpgradeCount(), 1) << "building 201 of the new map is within 300 coins";

    w.Commit();
    rulestest::ExpectStored(w, {
                                   {"SELECT is_unlocked FROM user_map WHERE map_id = 2", 1},
                                   {"SELECT user_map_piece FROM user_data", 0},
                                   {"SELECT current_map_id FROM user_data", 2},
                                   {"SELECT pending_exp FROM user_quest WHERE event_type = 2", 10},
                               });
}

// Shows who pays what: the group pays its coin and pet rows and hands all rows back, while the
// chest row is left for the caller. Granting the same group three times then walks the pet through
// hatching, levelling and its top level.
TEST(CrossGroups, ARewardGroupPaysCoinsHatchesAndLevelsThePetAndTheCallerOpensItsChest) {
    GameWorld w;
    auto& data = w.Data();
    const std::int64_t coins = data.UserCoin();
    const int gems = data.UserGem();
    EXPECT_EQ(w.rules->UserRuntime->TotalEnergy(), 30);

    const auto rows = w.rules->EarnRewardGroup(40);
    // A fatal check, because the rows are searched below for the chest row and the result is
    // dereferenced.
    ASSERT_EQ(rows.size(), 3u) << "every row comes back, paid or not";
    EXPECT_EQ(data.UserCoin(), coins + 100);
    EXPECT_EQ(data.UserGem(), gems) << "the chest is not opened by the group";
    const auto pet = w.rules->GetUserPet(3);
    EXPECT_EQ(pet->Level(), 1) << "hatched";
    EXPECT_EQ(data.EquippedPetId(), 3) << "the first pet is equipped";
    EXPECT_EQ(data.UserStar(), 1);
    EXPECT_EQ(w.rules->UserRuntime->TotalEnergy(), 32) << "its passive skill raises the energy cap at once";

    // The reward view opens the group's chest row: 5 gems and the premium card of rarity 4, new.
    const auto& chestRow =
        *std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r->RewardType == "Chest"; });
    // No random source is set here. The outcome does not depend on the draw, since card 41 is the
    // only card of rarity 4 and the chest gives one card of that rarity.
    const auto chest = w.rules->EarnChest(chestRow->RewardReferenceId, 0);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(data.UserGem(), gems + 5);
    ASSERT_EQ(chest->EarnCardInfoList.size(), 1u);
    EXPECT_EQ(chest->EarnCardInfoList[0].Card->CardId, 41);
    EXPECT_TRUE(chest->EarnCardInfoList[0].IsNew);
    EXPECT_EQ(data.UserStar(), 1 + 4) << "a first copy earns its rarity in stars";
    // Set 7 holds only card 41, so the first copy completes it.
    EXPECT_TRUE(w.rules->GetUserCardSet(7)->IsCompleted());

    // A second grant levels the pet; a third finds it at its top level and grants no star.
    w.rules->EarnRewardGroup(40);
    // The passive amount of the new level replaces the old one instead of adding to it: the cap is
    // 30 + 5 = 35, not 30 + 2 + 5. The level brings one star, from 5 to 6.
    EXPECT_EQ(pet->Level(), 2);
    EXPECT_EQ(data.UserStar(), 6);
    EXPECT_EQ(w.rules->UserRuntime->TotalEnergy(), 35);
    engine::LogCapture log;
    w.rules->EarnRewardGroup(40);
    EXPECT_EQ(pet->Level(), 2);
    EXPECT_EQ(data.UserStar(), 6);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "pet 3 is at its top level 2; no level up"));
    // The coin row is paid on all three grants, 3 x 100, even when the pet row has nothing left to
    // give.
    EXPECT_EQ(data.UserCoin(), coins + 300);

    // One copy of card 41 is stored because the chest rows returned by the second and third grants
    // were not opened.
    w.Commit();
    rulestest::ExpectStored(w, {
                                   {"SELECT \"level\" FROM user_pet WHERE pet_id = 3", 2},
                                   {"SELECT user_star FROM user_data", 6},
                                   {"SELECT quantity FROM user_card WHERE card_id = 41", 1},
                                   {"SELECT equipped_pet_id FROM user_data", 3},
                               });
}

// Takes attacks through their three outcomes, blocked by the pet, blocked by a shield and left
// waiting, first for time away and then during play. Entering the map finally turns the waiting
// attacks into damage.
TEST(CrossGroups, SimulatedPlayersAttackOfflineAndOnlineAgainstTheBlockSkillAndShieldsAndRobForTheTimeAway) {
    // The block pet is owned (chance 0: only the value 0 blocks); one shield; the robbery timer has 100 s
    // left and the scripted steal targets are used up.
    GameWorld w(R"(
INSERT INTO user_pet (pet_id, "level", active_skill_remain_time, feed_cooldown_remain_time) VALUES (10, 1, 0, 0);
INSERT INTO user_fake_player (attack_queue, steal_queue, init_steal_queue, online_attack_remain_time,
                              steal_remain_time, change_steal_remain_shoot_count) VALUES (1, 1, 2, 600, 100, 2);
INSERT INTO user_node (node_id, "level", need_repair) VALUES (101, 2, 0), (103, 2, 0);
)");
    auto& data = w.Data();
    // One shield stops one attack, so of the two that get past the pet the second has to wait. The
    // 2000 coins make the stolen tenth a round 200.
    data.SetUserShield(1);
    data.SetUserCoin(2000);
    // Brings the map to its full 30 experience and the dungeon building to level 2 before the
    // attacks, so that their later fall is visible.
    w.rules->UpdateAvailableExp(w.Map(1));
    ASSERT_EQ(w.Map(1)->AvailableMapExp(), 30);
    ASSERT_TRUE(w.rules->CheckUpdateMap(w.Map(1)));
    ASSERT_EQ(w.Node(104)->Level(), 2);

    {
        // Away 3,700 s (same day): three attacks of the 1,200 s interval, then the robbery. Each attack picks
        // its attacker (one candidate) and rolls the pet; the robbery picks its thief (one candidate).
        ScriptedBytes bytes({9, 0, 9, 255, 9, 255, 9});
        engine::LogCapture log;
        w.rules->ResumeUpdateGameTime(kNoon.AddSeconds(-3700), kNoon, true);
        // All seven bytes used means the rules made exactly the expected number of draws.
        EXPECT_EQ(bytes.Remaining(), 0u);
        EXPECT_EQ(log.Count("fake player attack fail! pet skill activated"), 1u);
        EXPECT_EQ(log.Count("fake player attack fail! shield - 1"), 1u);
        EXPECT_EQ(log.Count("fake player pending attack count + 1"), 1u);
        EXPECT_EQ(data.UserShield(), 0);
        EXPECT_EQ(data.UserCoin(), 1800) << "a tenth of the coins is stolen";
        // The robbery timer had 100 seconds left, so it fell due while away and has started again
        // at its full interval.
        EXPECT_EQ(w.Fake().StealRemainTime(), 1800);
    }
    // Rows of type 0 are left out. Sorting makes the check independent of the list's own order,
    // and since the text begins with the type, it groups by type and then by time. The three
    // attacks lie 3600, 2400 and 1200 seconds before noon: the two blocked ones are type 2, the
    // waiting one is type 4.
    std::vector<std::string> times;
    for (const auto& row : w.rules->UserHistoryList())
        if (row->HistoryType() != 0)
            times.push_back(std::to_string(row->HistoryType()) + " " + row->HistoryTriggerTime().ToString());
    std::sort(times.begin(), times.end());
    EXPECT_EQ(times, (std::vector<std::string>{"2 2024-05-01 11:00:00", "2 2024-05-01 11:20:00",
                                               "3 2024-05-01 11:58:20", "4 2024-05-01 11:40:00"}));

    // While playing, the online attack falls due: no shield, the pet fails, so it waits as well.
    w.Fake().SetOnlineAttackRemainTime(1);
    {
        // One attacker pick and one failed pet roll. The earlier script has gone out of scope, so
        // these bytes are the ones the online attack reads.
        ScriptedBytes bytes({9, 255});
        DateTime now = kNoon;
        rulestest::RunOneSecond(w, now);
        EXPECT_EQ(bytes.Remaining(), 0u);
    }
    // One attack waits from the time away and one from play; both are kept until the map is
    // entered.
    EXPECT_EQ(w.HistoryOfType(kvx::HistoryType::PendingAttack), 2);
    EXPECT_EQ(w.Fake().OnlineAttackRemainTime(), 600);

    // Entering the map damages a building for each waiting attack; the map loses their experience.
    SeededBytes bytes(5);
    // Which building is hit first depends on the draw, but the result does not. Two attacks wait
    // and map 1 has two buildings that can be attacked, 101 and 103, so both end damaged and their
    // 10 + 20 experience is gone. Building 104 has can_attack 0.
    const auto last = w.rules->InitMapApplyPendingAttackCount(1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(w.HistoryOfType(kvx::HistoryType::AttackSuccess), 2);
    EXPECT_TRUE(w.Node(101)->NeedRepair());
    EXPECT_TRUE(w.Node(103)->NeedRepair());
    EXPECT_EQ(w.Map(1)->AvailableMapExp(), 0);
    EXPECT_EQ(w.Node(104)->Level(), 1) << "the dungeon building falls with the experience";
}

// The purchase grant of the view manager, in its order, for the rules it calls.
void GrantPurchase(kvx::UserService& rules, std::string_view sku) {
    // The purchase count and the paid price are recorded even before the initial tutorial is
    // finished; the rewards, the bought queue, the re-roll and the pack's end need it finished.
    const auto product = rules.GetStoreProductBySku(sku);
    rules.UpdatePurchaseCount(product->StoreProductId);
    if (rules.IsInitTutorialFinished()) {
        rules.EarnRewardGroup(rules.GetStoreProductRewardGroup(product));
        rules.CheckStartIAPSlotRewardQueue(product->IAPSlotRewardQueue);
        rules.CheckIAPUpdateChangeSteal(product);
        // The two branches exclude each other. A product outside the packs has its chest opened
        // here only when that chest is its group's single row: chest.one qualifies, while
        // gem.small has a single row that is gems.
        if (product->StoreType == "BundlePack") {
            rules.OnBundlePackPurchased(product->StoreProductId);
        } else if (const auto list = rules.GetRewardList(product->RewardGroup);
                   list.size() == 1 && list.front()->RewardType == "Chest") {
            rules.EarnChest(list.front()->RewardReferenceId, 0);
        }
    }
    if (product->PurchaseType == "IAP") rules.RecordPaidPrice(product->PurchaseCost);
    // The unit of work goes first, so that its changes are in the database when that is committed.
    // The test reads the file straight after this without a commit of its own.
    rules.CommitUnitOfWork();
    rules.CommitDatabase();
}

// Runs one grant per row of the table in a fresh world, compares memory and file with the expected
// values, then refills a slot to see the bought queue and the bought re-roll at work.
TEST(CrossGroups, APurchaseGrantPaysStartsItsQueueAndReRollEndsItsPackAndReachesTheFileAtOnce) {
    struct Case {
        const char* sku;
        bool tutorialFinished;
        std::int64_t coins;  // beyond the first 1000
        int gems;            // beyond the first 10
        int packTimer;       // slot 1's timer after the grant (the starter pack is offered for 3600 s)
        // The queue is 0 when none was started. The shots are those still to be counted before a
        // bought re-roll; 0 stands both for a re-roll already done and for a product that brings
        // none, and the next field tells these apart.
        int iapQueue, reRollShots;
        bool reRolled;
        int timesFiveAndTen;  // seconds added to launch energies 5 and 10
    };
    // Both pack.starter and chest.one have a shot count of 0, but only the first re-rolls, because
    // its value type is 2 and that of chest.one is 0. With the tutorial unfinished the pack timer
    // is 0 although no pack was ended.
    const Case cases[] = {
        {"pack.starter", true, 500, 0, 0, 20, 0, true, 600},  // a re-roll at once (no shots to wait for)
        {"gem.small", true, 0, 100, 3600, 20, 2, false, 0},   // the re-roll waits for two shots
        {"chest.one", true, 0, 5, 3600, 0, 0, false, 0},      // its one chest is opened now
        {"pack.starter", false, 0, 0, 0, 0, 0, false, 0},     // counted and priced only
    };
    for (const Case& c : cases) {
        GameWorld w({}, c.tutorialFinished);
        const auto product = w.rules->GetStoreProductBySku(c.sku);
        // Taken before the grant, since a re-roll replaces the target at once.
        const int target = w.Fake().NextStealPlayerId();
        if (c.tutorialFinished) {
            ASSERT_EQ(w.Data().Pack1StoreProductId(), 1) << "the starter pack is on offer";
        }
        SeededBytes bytes(3);
        GrantPurchase(*w.rules, c.sku);

        auto& data = w.Data();
        EXPECT_EQ(w.rules->GetUserStoreProduct(product->StoreProductId)->PurchaseCount(), 1) << c.sku;
        EXPECT_EQ(data.UserCoin(), 1000 + c.coins) << c.sku;
        EXPECT_EQ(data.UserGem(), 10 + c.gems) << c.sku;
        EXPECT_EQ(data.Pack1RemainTime(), c.packTimer) << c.sku;
        EXPECT_EQ(data.CurrentIAPSlotRewardQueue(), c.iapQueue) << c.sku;
        EXPECT_EQ(w.Fake().IAPChangeStealRemainShootCount(), c.reRollShots) << c.sku;
        // Value type 2 expects 4000 or 8000 coins, which cannot be confused with the 400 or 800 of
        // an ordinary re-roll.
        if (c.reRolled)
            ExpectStealReRolled(w, target, 2);
        else
            EXPECT_EQ(w.Fake().NextStealPlayerId(), target) << c.sku;
        EXPECT_FLOAT_EQ(w.rules->UserStats()->HighestPurchasedIAPValue(), product->PurchaseCost) << c.sku;
        for (int launchEnergy : {5, 10})
            EXPECT_EQ(w.rules->GetUserLaunchEnergyConfig(launchEnergy)->ActiveRemainTime(), c.timesFiveAndTen) << c.sku;

        // Everything is on file without a pause.
        rulestest::ExpectStored(w, {
                                       {"SELECT user_coin FROM user_data", 1000 + c.coins},
                                       {"SELECT user_gem FROM user_data", 10 + c.gems},
                                       {"SELECT current_iap_slot_reward_queue FROM user_data", c.iapQueue},
                                   });
        EXPECT_EQ(w.db.Scalar("SELECT purchase_count FROM user_store_product WHERE store_product_id = " +
                              std::to_string(product->StoreProductId)),
                  1)
            << c.sku;
        // Without the rewards there is no bought queue or re-roll to follow any further.
        if (!c.tutorialFinished) continue;
        // The next refills come from the bought queue; shots count down the bought re-roll.
        const auto slot = w.rules->GetUserSlot(1);
        // The first refill counts as the first shot. It takes 50 from row 1 of queue 20 when that
        // was started, and otherwise 100 from row 1 of the slot's own queue 11.
        w.rules->UpdateSlot(slot, false, false);
        EXPECT_EQ(slot->CurrentRewardAmount(), c.iapQueue == 20 ? 50 : 100) << c.sku;
        if (c.reRollShots == 2) {
            // The second shot brings the bought counter from 2 to 0 and takes the last of the two
            // rows of queue 20. So the re-roll happens, its value type is cleared to 0 and the
            // queue ends, all in this one call.
            w.rules->UpdateSlot(slot, false, false);
            ExpectStealReRolled(w, target, 2);
            EXPECT_EQ(w.Fake().IAPChangeStealValueType(), 0);
            EXPECT_EQ(data.CurrentIAPSlotRewardQueue(), 0) << "the bought queue ended after its last row";
        }
    }
}

// Both ways of reaching the next day go through the same checks, so play and resume have to agree
// on what a new day renews. A later resume on that day then shows that the renewal is tied to the
// date and not to the resume.
TEST(CrossGroups, ANewCalendarDayDuringPlayAndAcrossAResumeRefillsSpinsRaisesTheJackpotAndRenewsVideosAndDeals) {
    const DateTime beforeMidnight = DateTime::FromParts(2024, 5, 1, 23, 59, 59);
    struct Case {
        const char* name;
        std::function<void(GameWorld&)> crossMidnight;
    };
    const Case cases[] = {
        {"during play",
         [&](GameWorld& w) {
             DateTime now = beforeMidnight;
             rulestest::RunOneSecond(w, now);  // 2024-05-02 00:00:00
         }},
        {"across a resume",
         [&](GameWorld& w) {
             w.rules->ResumeUpdateGameTime(beforeMidnight, DateTime::FromParts(2024, 5, 2, 8, 0, 0), false);
         }},
    };
    for (const Case& c : cases) {
        GameWorld w;
        // The same time for both arguments means no time away: the clock moves from noon to one
        // second before midnight without anything being earned or falling due in between.
        w.rules->ResumeUpdateGameTime(beforeMidnight, beforeMidnight, false);
        auto& data = w.Data();
        ASSERT_EQ(data.RemainSecondToNextDay(), 1);
        // Two spins, two watched videos and a bought deal move each value away from its fresh
        // state. Without them a renewal that did nothing would pass the checks.
        w.rules->SpendDailySpinEnergy();
        w.rules->SpendDailySpinEnergy();
        data.SetVideoButtonWatchCount(2);
        ASSERT_TRUE(w.rules->PurchaseUserDailyDeal(w.rules->GetUserDailyDeal(1)));

        c.crossMidnight(w);
        EXPECT_EQ(data.DailySpinEnergy(), 3) << c.name;
        EXPECT_EQ(data.DailySpinJackpotIndex(), 2) << c.name;
        EXPECT_EQ(data.VideoButtonWatchCount(), 0) << c.name;
        // The deals move on to their second set, so slot 1 offers 200 coins instead of 100 and can
        // be bought again.
        EXPECT_EQ(data.DailyDealIndex(), 2) << c.name;
        const auto deal = w.rules->GetUserDailyDeal(1);
        EXPECT_FALSE(deal->Purchased()) << c.name;
        EXPECT_EQ(deal->CurrentRewardAmount(), 200) << c.name;

        // A pause and a resume later on the same new day change none of it again.
        w.rules->SpendDailySpinEnergy();
        // One spin was just spent, leaving 2, so a second refill would show as 3. The resume
        // starts from the sign-out time the rules stored, as a real pause would, and both times
        // lie on 2 May.
        w.rules->UpdateSignOutTime(DateTime::FromParts(2024, 5, 2, 8, 30, 0));
        w.rules->ResumeUpdateGameTime(data.SignOutTime(), DateTime::FromParts(2024, 5, 2, 9, 0, 0), true);
        EXPECT_EQ(data.DailySpinEnergy(), 2) << c.name;
        EXPECT_EQ(data.DailySpinJackpotIndex(), 2) << c.name;
        EXPECT_EQ(data.DailyDealIndex(), 2) << c.name;
        w.Commit();
        rulestest::ExpectStored(w, {
                                       {"SELECT daily_spin_jackpot_index FROM user_data", 2},
                                       {"SELECT daily_deal_index FROM user_data", 2},
                                       {"SELECT video_button_watch_count FROM user_data", 0},
                                   });
    }
}

// These entry points can be reached before the start-up steps have made the runtime record. The
// test uses a plain RulesWorld, which has not run those steps, and expects the record to appear
// with usable values.
TEST(CrossGroups, RulesCalledBeforeStartUpMakeTheRuntimeRecordTheyNeed) {
    // GetNodeCoinReward checks its own result too: with a new record's multiplier of 1, 10 coins
    // stay 10. BossTakeDamage is given a null argument and still has to leave a record behind.
    const std::pair<const char*, std::function<void(kvx::UserService&)>> calls[] = {
        {"GetNodeCoinReward", [](kvx::UserService& r) { EXPECT_EQ(r.GetNodeCoinReward(10), 10); }},
        {"ResetMultiplier", [](kvx::UserService& r) { r.ResetMultiplier(); }},
        {"StartFrenzyMode", [](kvx::UserService& r) { r.StartFrenzyMode(); }},
        {"StartDungeon", [](kvx::UserService& r) { r.StartDungeon(); }},
        {"BossTakeDamage", [](kvx::UserService& r) { r.BossTakeDamage(nullptr, 5); }},
        {"UpdateGameProgress", [](kvx::UserService& r) { r.UpdateGameProgress(1.5f, kNoon); }},
        {"ResumeUpdateGameTime",
         [](kvx::UserService& r) { r.ResumeUpdateGameTime(kNoon, kNoon.AddSeconds(400), false); }},
        {"EarnEnergy", [](kvx::UserService& r) { r.EarnEnergy(1); }},
    };
    // A new world for each entry, so that no call can rely on the record an earlier one made.
    for (const auto& [name, call] : calls) {
        RulesWorld w(rulestest::EnergySeed());
        ASSERT_EQ(w.rules->UserRuntime, nullptr);
        call(*w.rules);
        // Fatal, because the next two checks dereference the record. They show that it was filled
        // in and not merely created: the energy cap is 30 and the coin multiplier 1, where a zero
        // multiplier would wipe out coin rewards.
        ASSERT_NE(w.rules->UserRuntime, nullptr) << name;
        EXPECT_EQ(w.rules->UserRuntime->TotalEnergy(), 30) << name;
        EXPECT_FLOAT_EQ(w.rules->UserRuntime->CoinMultiplier(), 1) << name;
    }
}

}  // namespace
