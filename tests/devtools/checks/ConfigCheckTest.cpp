// The configuration check on the default content and on copies of it broken in one invariant each.
#include "devtools/DefaultContent.h"
#include "devtools/checks/ConfigCheck.h"
#include "engine/core/Log.h"
#include "support/GamePackage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The default content, built once for the whole test program.
const testing_support::GamePackage& DefaultPackage() {
    // A function-local static is built at the first call, so a run that never asks for the package
    // does not pay for it. It is shared by the tests and handed out as const: a test that needs
    // other data works on a file from BrokenCopy, never on this one.
    static const testing_support::GamePackage package(devtoolstest::DefaultContentSql());
    return package;
}

// Puts each line on a row of its own for a failure message. The break comes before the line, so
// the list starts below the text it is streamed after, and an empty list adds nothing.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n  " + line;
    return text;
}

// The broken cases rest on this one: only if the default content is free of problems can a
// reported line be put down to the SQL of its case. When new rules or new default rows disagree,
// this test fails first and lists every problem.
TEST(ConfigCheck, TheDefaultContentHasNoProblem) {
    testing_support::GameState state;
    const kvx::ConfigCheckResult result = kvx::CheckConfiguration(DefaultPackage().Path() / "app.gamedata");
    EXPECT_TRUE(result.Problems.empty()) << Lines(result.Problems);
}

// A copy of the default content in `dir`, changed by `sql`.
fs::path BrokenCopy(const engine::TempDir& dir, const std::string& name, const std::string& sql) {
    const fs::path file = dir.Path() / name;
    // Without further options copy_file throws if the target exists, so two copies in the same
    // folder need different names, as with far.gamedata and sparse.gamedata below.
    fs::copy_file(DefaultPackage().Path() / "app.gamedata", file);
    // The connection is local and is destroyed on return, so the caller opens the changed file
    // after this connection is gone.
    tavro::SQLiteConnection connection(file.string());
    // `sql` may hold several statements separated by semicolons. The pack's chest without a name
    // needs two: one points the reward at chest 5, the next deletes that chest's name.
    testing_support::RunSql(connection, sql);
    return file;
}

// One row of the table below: a change to the default content and the complaint it must cause. The
// rows depend on the default content's ids and amounts, so a change there can leave an UPDATE or
// DELETE without a matching row; the content then stays whole and the case fails because nothing
// is reported.
struct BrokenCase {
    // Shown with a failure through SCOPED_TRACE, since all rows run inside a single test.
    const char* what;
    // Many rows go just past a limit: a tenth reward tile where the chest panel has 9, or
    // need_repair_count 9 on a map with 8 attackable buildings. The 32-bit rows do the same:
    // 2147483648 is one more than the largest signed value, and 4294967297 is 2^32 + 1, which
    // would pass for a cost of 1 if its upper bits were dropped.
    const char* sql;      // run on a copy of the default content
    // Searched for as a substring, so it may leave out the start or the end of the line. It should
    // still hold the ids and numbers that tell this fault from a similar one, as "map 3: has 2
    // dungeon buildings, not 1" does.
    const char* problem;  // a part of the line that must report it
};

// clang-format off
const BrokenCase kBroken[] = {
    {"a key twice", "INSERT INTO general_config (\"key\", \"value\") VALUES ('TotalEnergy', 60)",
     "general_config: key TotalEnergy appears 2 times"},
    {"a key missing", "DELETE FROM general_config WHERE \"key\" = 'DailySpinCount'",
     "general_config: key DailySpinCount is missing"},
    {"a divisor of 0", "UPDATE general_config SET \"value\" = 0.5 WHERE \"key\" = 'EnergyRechargeTime'",
     "general_config: EnergyRechargeTime must be at least 1"},
    {"a first dungeon already charged", "UPDATE general_config SET \"value\" = 30 WHERE \"key\" = 'InitialDungeonHitCount'",
     "InitialDungeonHitCount must be below the trigger hit count 30"},
    {"an empty table", "DELETE FROM daily_spin_jackpot_config", "daily_spin_jackpot_config: the table has no rows"},
    {"map 1 requiring map pieces", "UPDATE map SET require_map_piece_count = 2 WHERE map_id = 1",
     "map 1 must require 0 map pieces"},
    {"maps requiring each other", "UPDATE map SET require_map_id = 4 WHERE map_id = 3",
     "map 3: its chain of required maps does not lead to map 1"},
    {"a map requiring no map", "UPDATE map SET require_map_id = 9 WHERE map_id = 4",
     "map 4: require_map_id 9 is not another map"},
    {"a map without its name", "DELETE FROM other_text WHERE other_text_type = 'MapName' AND reference_id = 3",
     "other_text: map 3 has no MapName text for the select-map panel"},
    {"a card without its name", "DELETE FROM other_text WHERE other_text_type = 'CardName' AND reference_id = 1209",
     "other_text: card 1209 has no CardName text"},
    {"a store chest without its name", "DELETE FROM other_text WHERE other_text_type = 'ChestName' AND reference_id = 2",
     "other_text: chest 2 (given by store product 402) has no ChestName text"},
    {"a pack's chest without its name",
     "UPDATE reward SET reward_reference_id = 5 WHERE reward_group = 2602 AND reward_type = 'Chest';"
     "DELETE FROM other_text WHERE other_text_type = 'ChestName' AND reference_id = 5",
     "other_text: chest 5 (given by store product 602) has no ChestName text"},
    {"no node 102 on map 1", "DELETE FROM node WHERE node_id = 102",
     "building 102 must be an attackable building of map 1"},
    {"a steal board that can carry no weight", "UPDATE map SET steal_node_count = 1 WHERE map_id = 2",
     "map 2: steal_node_count 1 must be at least 1 and above its 1 buildings whose steal_weight is 0"},
    {"a map with no attackable building", "UPDATE node SET can_attack = 0 WHERE map_id = 4",
     "map 4: has no building that can be attacked"},
    {"two dungeon buildings", "UPDATE node_level SET display_type = 'Dungeon', unlock_type = 'MapExp' WHERE node_id = 305",
     "map 3: has 2 dungeon buildings, not 1"},
    {"a building level gap", "DELETE FROM node_level WHERE node_id = 204 AND \"level\" = 3",
     "node_level of node 204: no row at position 3"},
    {"a level without reward", "DELETE FROM node_reward WHERE node_id = 507 AND \"level\" = 5",
     "node_reward: node 507 level 5 has no reward"},
    {"a dungeon level out of reach", "UPDATE node_level SET unlock_amount = 5000 WHERE node_id = 209 AND \"level\" = 4",
     "node 209 level 4: needs 5000 map experience, but map 2 holds only 800"},
    {"a dungeon closed at level 1", "UPDATE node_level SET unlock_amount = 10 WHERE node_id = 109 AND \"level\" = 1",
     "node 109 level 1: a dungeon's first level must need 0 map experience"},
    {"a third crown short of a defeated boss", "UPDATE dungeon_config SET reward_3_hp = 5 WHERE dungeon_config_id = 23",
     "dungeon_config 23: reward_3_hp must be 0"},
    {"a dungeon level without its row", "DELETE FROM dungeon_config WHERE map_id = 5 AND \"level\" = 3",
     "dungeon_config: map 5 has no row for dungeon level 3"},
    {"crowns out of order", "UPDATE dungeon_config SET reward_2_hp = reward_1_hp WHERE dungeon_config_id = 12",
     "dungeon_config 12: hit points must fall"},
    {"no text for a notification", "DELETE FROM notification_text WHERE notification_text_type = 'Stolen'",
     "notification_text: no English text for Stolen"},
    {"a slot without its pocket on a map", "DELETE FROM slot_index WHERE map_id = 5 AND slot = 4",
     "slot_index: map 5 has no row for slot 4"},
    {"a queue gap", "DELETE FROM slot_reward_queue WHERE reward_queue = 23 AND \"index\" = 7",
     "slot_reward_queue 23: no row at position 7"},
    {"a tutorial queue without its shield", "UPDATE slot_reward_queue SET slot_reward_type = 'Coin' WHERE reward_queue = 1 AND slot_reward_type = 'Shield'",
     "slot_reward_queue 1: the initial tutorial needs an Attack, then a Steal, then a Shield row"},
    {"no steal for a guest's stacked energy", "UPDATE slot_reward_queue SET slot_reward_type = 'Coin' WHERE reward_queue BETWEEN 31 AND 35 AND slot_reward_type = 'Steal'",
     "slot_config no_fb_stack_energy_reward_queue: the queues of the slots deal no Steal, so a tutorial step of it that a pocket paid too early never starts again"},
    {"a queue dealing quest experience", "UPDATE slot_reward_queue SET slot_reward_type = 'QuestExp' WHERE reward_queue = 2 AND \"index\" = 1",
     "slot_reward_queue 2 position 1: slot_reward_type \"QuestExp\" is not paid by the map screen"},
    {"a missing map_slot_reward_coin row", "DELETE FROM map_slot_reward_coin WHERE map_id = 4 AND reward_amount = 20",
     "map_slot_reward_coin: no row for map 4 and amount 20"},
    {"a map-piece rider that never comes", "UPDATE map_piece_slot_reward_queue SET require_shoot_count = 0 WHERE \"index\" = 2",
     "map_piece_slot_reward_queue 2: require_shoot_count and reward_amount must be above 0"},
    {"a missing video reward", "DELETE FROM video_slot_reward WHERE watch_count = 10 AND rarity = 3",
     "video_slot_reward: no row for watch count 10 and rarity 3"},
    {"a card set of eight", "DELETE FROM card WHERE card_id = 4207", "card_set 42: holds 8 cards, not 9"},
    {"no low-rate card for a draw", "UPDATE card SET low_rate_group = 2 WHERE map_id = 2 AND rarity = 4",
     "card: no card of map 2, rarity 4 in the low-rate group 1"},
    {"bonus cards on a chest of no map", "INSERT INTO bonus_card_config VALUES (3, 1, 1, 1, 0, 0, 1)",
     "bonus_card_config: chest 3 is opened with no map"},
    {"chest 4 drawing one card more than its panel has tiles", "UPDATE chest SET a_4_count = a_4_count + 1 WHERE chest_id = 4",
     "chest 4: its largest draw needs 10 reward tiles, more than the 9 of the chest panel"},
    {"a chest sequence gap", "DELETE FROM chest_sequence WHERE sequence = 2 AND \"index\" = 2",
     "chest_sequence 2: no row at position 2"},
    {"an unknown reward type", "UPDATE reward SET reward_type = 'coin' WHERE reward_id = 21011",
     "reward 21011: reward_type \"coin\" is unknown"},
    {"a simulated player missing", "DELETE FROM fake_player WHERE player_id = 11",
     "fake_player_attack_queue 8: player 11 does not exist"},
    {"too few early simulated players", "UPDATE fake_player SET map_id = 4 WHERE map_id <= 3",
     "fake_player: fewer than 2 players on maps 1 to 3"},
    {"more damage than buildings", "UPDATE fake_player_attack_queue SET need_repair_count = 9 WHERE \"index\" = 3",
     "fake_player_attack_queue 3: need_repair_count 9 is above the 8 attackable buildings of map 1"},
    {"a missing steal value row", "DELETE FROM steal_value_config WHERE map_id = 3 AND steal_value_type = 2",
     "steal_value_config: no row for map 3 and value type 2"},
    {"a coin product paying gems first", "UPDATE reward SET reward_type = 'Gem' WHERE reward_id = 21021",
     "store_product 102: the first reward of group 2102 must be Coin"},
    {"a price above every coin pack", "UPDATE node_level SET unlock_amount = 9000000 WHERE node_id = 307 AND \"level\" = 5",
     "store_product: with 3 maps open no Coin product pays the 9000000 of node 307 level 5 (the most is 960000)"},
    {"an original price of no product", "UPDATE store_product SET original_cost_sku = 'quorvell.nothing' WHERE store_product_id = 601",
     "store_product 601: original_cost_sku quorvell.nothing is no product's sku"},
    {"a pack without an original price", "UPDATE store_product SET original_cost_sku = '' WHERE store_product_id = 613",
     "store_product 613: a \"BundlePack\" product with an empty original_cost_sku"},
    {"a follow-up without an original price", "UPDATE store_product SET original_cost_sku = '' WHERE store_product_id = 701",
     "store_product 701: a \"FollowUpPack\" product with an empty original_cost_sku"},
    {"a pack's chest that does not exist", "UPDATE reward SET reward_reference_id = 99 WHERE reward_id = 26023",
     "store_product 602: reward 26023 names chest 99, which does not exist"},
    {"a pet reward naming no pet", "INSERT INTO reward VALUES (26015, 2601, 'Pet', 99, 1)",
     "reward 26015: a \"Pet\" reward naming pet 99, which does not exist"},
    {"no energy offer", "UPDATE store_product SET store_type = 'Energy' WHERE store_product_id = 501",
     "store_product: no \"NoEnergy\" product (the out-of-energy pop-up offers it)"},
    {"an energy offer paying gems first", "UPDATE reward SET reward_type = 'Gem' WHERE reward_id = 25011",
     "store_product 501: the \"NoEnergy\" product's first reward is not \"Energy\""},
    {"a chest product giving coins", "UPDATE reward SET reward_type = 'Coin', reward_reference_id = 0 WHERE reward_group = 2402",
     "store_product 402: reward group 2402 (unlocked maps: 1) is not one \"Chest\" reward naming a chest"},
    {"a chest product giving two chests", "INSERT INTO reward VALUES (24012, 2401, 'Chest', 2, 1)",
     "store_product 401: reward group 2401 (unlocked maps: 1) is not one \"Chest\" reward naming a chest"},
    {"a coin product's richer group of multipliers alone",
     "UPDATE reward SET reward_type = 'TimesFive' WHERE reward_group = (SELECT reward_group FROM store_product_override_reward "
     "WHERE store_product_id = 103 AND unlock_map_count = 3)",
     "store_product 103: reward group 3033 (unlocked maps: 3) holds no reward but a prize multiplier"},
    {"a store product without its name", "DELETE FROM other_text WHERE other_text_type = 'StoreProductName' AND reference_id = 203",
     "other_text: store product 203 of the store's \"Gem\" section has no StoreProductName text"},
    {"a product for gems giving a chest", "INSERT INTO reward VALUES (23012, 2301, 'Chest', 1, 1)",
     "store_product 301: priced in Gem, its reward group 2301 holds a \"Chest\" reward"},
    {"a bought queue without rows", "UPDATE store_product SET iap_slot_reward_queue = 103 WHERE store_product_id = 104",
     "store_product 104: slot reward queue 103 has no rows"},
    {"no starter pack for slot 2", "DELETE FROM bundle_pack_config WHERE store_product_id = 602",
     "bundle_pack_config: no \"Starter\" pack for slot 2"},
    {"a daily deal gap", "DELETE FROM daily_deal WHERE slot = 3 AND \"index\" = 5", "daily_deal: slot 3 has no row at position 5"},
    {"a card deal without a premium card", "UPDATE daily_deal SET reward_reference_id = 2 WHERE slot = 2 AND \"index\" = 1",
     "daily_deal slot 2 position 1: no card of rarity 2 on map 0"},
    {"a card deal without a coin price", "DELETE FROM daily_deal_card_coin_cost WHERE unlock_map_count = 4 AND card_rarity = 5",
     "daily_deal_card_coin_cost: no price for 4 unlocked maps and card rarity 5"},
    {"a tutorial step missing", "DELETE FROM tutorial WHERE tutorial_id = 803", "tutorial: step 803 has no row"},
    {"launch energy 10 missing", "DELETE FROM launch_energy_config WHERE launch_energy = 10",
     "launch_energy_config: launch energy 10 has no row"},
    {"launch energy 5 missing", "DELETE FROM launch_energy_config WHERE launch_energy = 5",
     "launch_energy_config: launch energy 5 has no row"},
    {"launch energy 10 open without an activation", "UPDATE launch_energy_config SET require_activate = 0 WHERE launch_energy = 10",
     "launch_energy_config: launch energy 10 must require an activation (require_activate 1)"},
    {"a listed building without its description", "DELETE FROM other_text WHERE other_text_type = 'NodeDescription' AND reference_id = 304",
     "other_text: node 304 is listed in the upgrade panel but has no NodeDescription text"},
    {"an ordinary level without reward", "DELETE FROM node_reward WHERE node_id = 101 AND \"level\" = 2",
     "node_reward: node 101 level 2 has no reward"},
    {"two pets with one skill", "UPDATE pet SET active_skill_id = 105 WHERE pet_id = 6",
     "pet 6: active skill 105 already belongs to pet 5"},
    {"a pet no set hatches", "DELETE FROM reward WHERE reward_group = 1043 AND reward_type = 'Pet'",
     "pet 8: card set 43 does not hatch it"},
    {"a pet finding a chest that does not exist", "UPDATE pet_level SET active_skill_amount = 99 WHERE pet_id = 2 AND \"level\" = 3",
     "pet_level of pet 2 level 3: skill 102 opens chest 99, which does not exist"},
    {"recharge cuts adding up to 1", "UPDATE pet_level SET passive_skill_amount = 1 WHERE pet_id = 10 AND \"level\" = 5",
     "pet_level: the recharge cuts of skill 202 at the top levels add up to 1"},
    {"event 1 of the wrong type", "UPDATE server_event SET event_type = 1 WHERE event_id = 1",
     "server_event: event 1 must exist with event_type 2"},
    {"a quest level gap", "DELETE FROM quest_reward WHERE event_id = 1 AND \"level\" = 4",
     "quest_reward of event 1: no row at position 4"},
    // The rules' own consistency checks.
    {"a pet level failing the pet-level check", "UPDATE pet_level SET active_skill_chance = 0 WHERE pet_id = 1 AND \"level\" = 2",
     "pet 1 skill 101 level 2 wrong ActiveSkillChance"},
    {"a chest with too many tiles", "UPDATE chest SET m_1_max_count = 4 WHERE chest_id = 53", "chest 53 has max reward count 11"},
    {"a reward of no pet", "UPDATE reward SET reward_reference_id = 99 WHERE reward_id = 10122",
     "RewardGroup 1012 RewardType Pet wrong RewardReferenceId"},
    {"a board without a building level", "DELETE FROM fake_player_node_level WHERE player_id = 7 AND node_id = 203",
     "FakePlayerNodeLevel player 7 node 203 not found"},
    {"a map without a card for a group", "DELETE FROM card WHERE map_id = 1 AND rarity = 2 AND low_rate_group = 2",
     "no card found for map id 1, rarity 2, low rate group 0 + 2"},
    // Values the row types cannot hold.
    {"a building cost beyond 32 bits", "UPDATE node_level SET unlock_amount = 4294967297 WHERE node_level_id = 3",
     "node_level.unlock_amount of the row with node_level_id 3: 4294967297 is out of range"},
    {"a reward amount just beyond 32 bits", "UPDATE slot_reward_queue SET reward_amount = 2147483648 WHERE slot_reward_queue_id = 5",
     "slot_reward_queue.reward_amount of the row with slot_reward_queue_id 5: 2147483648 is out of range"},
};
// clang-format on

TEST(ConfigCheck, EveryBrokenInvariantIsReported) {
    // Each row starts again from an unchanged copy, so faults do not add up and the rows can stand
    // in any order. A failed row does not stop the loop, and one run shows every rule that went
    // unreported.
    for (const BrokenCase& broken : kBroken) {
        SCOPED_TRACE(broken.what);
        testing_support::GameState state;
        // A new folder for each row lets every copy carry the same name, app.gamedata; in a shared
        // folder the second copy_file would throw.
        engine::TempDir dir;
        // The copy is made and changed before the check starts, as BrokenCopy returns only the
        // path of the finished file.
        const kvx::ConfigCheckResult result = kvx::CheckConfiguration(BrokenCopy(dir, "app.gamedata", broken.sql));
        // One matching line is enough, and others are allowed, because a single change can break
        // several rules. Deleting a row may leave a gap in a sequence and also a reference to
        // nothing. The failure message prints the whole list, which shows whether the rule kept
        // silent or only its wording changed.
        EXPECT_TRUE(std::any_of(result.Problems.begin(), result.Problems.end(),
                                [&](const std::string& p) { return p.find(broken.problem) != std::string::npos; }))
            << "expected: " << broken.problem << "\nreported:" << Lines(result.Problems);
    }
}

// A far position is one problem for the whole gap (counting to it one by one would not end), and a group
// with many problems lists the first ones and the count.
TEST(ConfigCheck, AGapIsOneProblemAndALongListIsCut) {
    testing_support::GameState state;
    engine::TempDir dir;
    // Keeps only the lines about the positions of queue 2. The colon and the space belong to the
    // prefix: without them the lines of queue 23 would match too, and so would those that begin
    // "slot_reward_queue 2 position 1".
    auto queueTwo = [](const kvx::ConfigCheckResult& result) {
        std::vector<std::string> lines;
        for (const auto& p : result.Problems)
            if (p.rfind("slot_reward_queue 2: ", 0) == 0) lines.push_back(p);
        return lines;
    };

    // Queue 2 holds 14 rows; its first one moves to the last position there is.
    const auto far = kvx::CheckConfiguration(
        BrokenCopy(dir, "far.gamedata",
                   "UPDATE slot_reward_queue SET \"index\" = 2147483647 WHERE slot_reward_queue_id = "
                   "(SELECT min(slot_reward_queue_id) FROM slot_reward_queue WHERE reward_queue = 2)"));
    // The rows stood at positions 1 to 14. With the first one moved away, 2 to 14 and 2147483647
    // are taken, which leaves two gaps: position 1 alone, and 15 to 2147483646. A gap of one
    // position is worded "no row at position", a longer one as a range with both ends included.
    EXPECT_EQ(queueTwo(far), (std::vector<std::string>{"slot_reward_queue 2: no row at position 1",
                                                       "slot_reward_queue 2: positions 15 to 2147483646 missing"}))
        << Lines(far.Problems);
    // The limit covers the whole report, not just queue 2: no other check may answer the far
    // position with a line for each missing one either.
    EXPECT_LT(far.Problems.size(), 20u) << Lines(far.Problems);

    // Queues 2 and 3 (26 rows) as one queue at every second position from 26 on: positions 1 to 25 are
    // missing, then every odd one up to 75, 26 problems.
    const auto sparse = kvx::CheckConfiguration(BrokenCopy(dir, "sparse.gamedata",
                                                           "UPDATE slot_reward_queue SET reward_queue = 2, \"index\" = "
                                                           "2 * slot_reward_queue_id WHERE reward_queue IN (2, 3)"));
    // The rows land on the even positions 26 to 76. The first gap is 1 to 25, and the odd
    // positions 27 to 75 are 25 gaps of one, which makes the 26 problems. Queue 3 loses all its
    // rows by the same change; whatever other checks say about that is dropped by queueTwo.
    const auto lines = queueTwo(sparse);
    // 20 problems are listed and one closing line stands for the rest, hence 21. This has to be an
    // ASSERT, because the lines below index into the vector and a shorter one would be read past
    // its end.
    ASSERT_EQ(lines.size(), 21u) << Lines(sparse.Problems);
    EXPECT_EQ(lines[0], "slot_reward_queue 2: positions 1 to 25 missing");
    EXPECT_EQ(lines[1], "slot_reward_queue 2: no row at position 27");
    // From index 1 on, line k names position 25 + 2k: 27 at index 1 and 63 at index 19, the last
    // one listed in full.
    EXPECT_EQ(lines[19], "slot_reward_queue 2: no row at position 63");
    // 26 problems less the 20 listed leave 6, the positions 65, 67, 69, 71, 73 and 75. The number
    // in brackets counts all problems of the group, including those already listed.
    EXPECT_EQ(lines[20], "slot_reward_queue 2: 6 more problems of its positions (26 in all)");
}

// Covers the two ends of the tool: a configuration that cannot be read, and the report that turns
// a result into log lines and a return value. The result of the first part is the input of the
// second.
TEST(ConfigCheck, TheReportEndsWithTheCountAndFailsOnAnyProblem) {
    testing_support::GameState state;
    engine::TempDir dir;
    // Nothing was written to the folder, so the file does not exist. The check must answer with a
    // problem rather than an exception, and with that one alone: no rule may go on to report its
    // tables as empty.
    const kvx::ConfigCheckResult missing = kvx::CheckConfiguration(dir.Path() / "app.gamedata");
    // An ASSERT, since Problems[0] is read right below and again in the report part.
    ASSERT_EQ(missing.Problems.size(), 1u);
    EXPECT_EQ(missing.Problems[0], "cannot read the configuration file " + (dir.Path() / "app.gamedata").string());

    // Created after the check, so it holds only what ReportConfigCheck logs and the exact
    // comparisons below are not disturbed by earlier lines.
    engine::LogCapture log;
    EXPECT_EQ(kvx::ReportConfigCheck(missing), 1);
    // Problems come first and the count last, so the end of a long output still tells the outcome.
    // The wording does not change with the number: one problem reads "1 problems".
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{missing.Problems[0], "1 problems"}));
    // Texts() carries no levels, so the level of the problem line is tested separately; it has to
    // be Warning.
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, missing.Problems[0]));
    // Without this the lines of the first report would still stand before those of the second, and
    // the comparison below would fail.
    log.Clear();
    // The first braces are an empty list of problems, the second a check that was skipped. A
    // skipped check is logged but is no problem, so the return value stays 0.
    EXPECT_EQ(kvx::ReportConfigCheck({{}, {"CheckCard is not built yet"}}), 0);
    // The skipped check is still named, so "0 problems" cannot be taken to mean that every check
    // ran.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"skipped: CheckCard is not built yet", "0 problems"}));
}

}  // namespace
