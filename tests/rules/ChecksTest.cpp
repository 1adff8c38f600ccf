// The configuration consistency checks: the exact warnings of card coverage, chest reward counts, pet
// skill values, reward references and amounts, and the simulated players' building levels.
#include "RulesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using rulestest::RulesWorld;
using Lines = std::vector<std::string>;

// The checks look at the configuration, so no player rows are prepared. The world is built before
// a test starts its log capture, which keeps messages from building it out of the compared lists.
RulesWorld Checked(const char* seed) { return RulesWorld(std::string(testing_support::kSmallSeed) + seed); }

TEST(ConfigurationChecks, EveryMapAndRarityNeedsACardOfEachLowRateGroup) {
    // Map 0 has no rarity 1 and 2 to check; its rarity 3 lacks group 2, rarity 4 lacks group 1. Map 1 only
    // covers rarity 1.
    RulesWorld w = Checked(R"(
INSERT INTO card (card_id, card_set_id, map_id, rarity, low_rate_group) VALUES
  (1, 1, 0, 1, 1), (2, 1, 0, 2, 1), (3, 1, 0, 3, 1), (4, 1, 0, 4, 2), (5, 1, 0, 5, 0),
  (6, 2, 1, 1, 1), (7, 2, 1, 1, 2);
)");
    engine::LogCapture log;
    // A card of group 0 serves both groups, hence the wording 0 + 1 and 0 + 2 in the warnings:
    // card 5 alone covers rarity 5 of map 0, while card 3 of group 1 leaves group 2 open for
    // rarity 3.
    w.rules->CheckCard();
    // The whole list is compared, so the order counts too: map, then rarity, then group. Map 1
    // lacks both groups for rarities 2 to 5, which makes 8 lines after the 2 of map 0.
    EXPECT_EQ(log.Texts(LogLevel::Warning), (Lines{"no card found for map id 0, rarity 3, low rate group 0 + 2",
                                                   "no card found for map id 0, rarity 4, low rate group 0 + 1",
                                                   "no card found for map id 1, rarity 2, low rate group 0 + 1",
                                                   "no card found for map id 1, rarity 2, low rate group 0 + 2",
                                                   "no card found for map id 1, rarity 3, low rate group 0 + 1",
                                                   "no card found for map id 1, rarity 3, low rate group 0 + 2",
                                                   "no card found for map id 1, rarity 4, low rate group 0 + 1",
                                                   "no card found for map id 1, rarity 4, low rate group 0 + 2",
                                                   "no card found for map id 1, rarity 5, low rate group 0 + 1",
                                                   "no card found for map id 1, rarity 5, low rate group 0 + 2"}));
}

TEST(ConfigurationChecks, AChestWithTenOrMoreRewardTilesIsReported) {
    // Chest 1: 3 + 2 + 1 + 1 + 1, gems, food and a bonus card = 11; chest 2 the same without the bonus
    // card = 10; chest 3 without gems, food and bonus card = 8; chest 4 only premium-set cards, 9 + 9 = 18;
    // chest 5 with 4 + 5 premium-set cards = 9 fits.
    RulesWorld w = Checked(R"(
INSERT INTO chest (chest_id, m_1_max_count, m_2_max_count, m_3_max_count, m_4_count, m_5_count, p_4_count, p_5_count,
                   a_4_count, a_5_count, reward_gem, reward_food) VALUES
  (1, 3, 2, 1, 1, 0, 0, 0, 1, 0, 5, 2), (2, 3, 2, 1, 1, 0, 0, 0, 1, 0, 5, 2),
  (3, 3, 2, 1, 1, 0, 0, 0, 1, 0, 0, 0), (4, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 0), (5, 0, 0, 0, 0, 0, 4, 5, 0, 0, 0, 0);
INSERT INTO bonus_card_config (chest_id, m_1_count) VALUES (1, 1);
)");
    engine::LogCapture log;
    // Ranged counts enter with their maximum. Gems and food take one tile each whatever their
    // amount: the 5 gems and 2 food of chest 2 add 2, giving 8 + 2 = 10.
    w.rules->CheckChest();
    // Chest 2 with 10 and chest 5 with 9 pin the limit from both sides, so moving it by one in
    // either direction fails here.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (Lines{"chest 1 has max reward count 11", "chest 2 has max reward count 10",
                     "chest 4 has max reward count 18"}));
}

TEST(ConfigurationChecks, PetLevelsAreCheckedByTheirPetsActiveSkill) {
    RulesWorld w = Checked(R"(
INSERT INTO pet (pet_id, active_skill_id) VALUES (1, 101), (2, 103), (3, 107), (4, 109), (5, 110), (6, 0);
INSERT INTO pet_level (pet_id, level, active_skill_chance, active_skill_amount, active_skill_duration, feed_cooldown_time) VALUES
  (1, 1, 0, 0, 0, 0), (1, 2, 1.5, 0, 10, 0), (1, 3, 1, 0, 10, 0),
  (2, 1, 0, 0, 0, 0), (2, 2, 0, 0.5, 30, 0),
  (3, 1, 0, 1, 60, 0), (3, 2, 0, 100, 0, 600),
  (4, 1, 0.5, 0, 0, 0), (5, 1, 0.2, 0, 5, 0), (6, 1, 0, 0, 0, 0), (99, 1, 0, 0, 0, 0);
)");
    engine::LogCapture log;
    // The active skill decides which values matter. For 101 the chance must be above 0 and at most
    // 1: 0 and 1.5 are reported, 1 passes. For 103 a chance of 0 is no concern, but amount and
    // duration are. For 107 a duration of 60 is reported and 0 passes, and the cooldown must not
    // be 0. 109 needs an amount, while 110 passes with amount 0. Pet 6 with skill 0 gets no
    // warning.
    w.rules->CheckPetLevel();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "pet level 1 of pet 99 has no pet row; it is not checked"));
    // A level can give several lines, one per wrong value, and their order is part of the
    // comparison: for skill 109 the duration comes before the amount.
    EXPECT_EQ(log.Texts(LogLevel::Warning), (Lines{
                                                "pet 1 skill 101 level 1 wrong ActiveSkillChance",
                                                "pet 1 skill 101 level 1 wrong ActiveSkillDuration",
                                                "pet 1 skill 101 level 2 wrong ActiveSkillChance",
                                                "pet 2 skill 103 level 1 wrong ActiveSkillAmount",
                                                "pet 2 skill 103 level 1 wrong ActiveSkillDuration",
                                                "pet 3 skill 107 level 1 wrong ActiveSkillDuration",
                                                "pet 3 skill 107 level 1 wrong FeedCooldownTime",
                                                "pet 4 skill 109 level 1 wrong ActiveSkillDuration",
                                                "pet 4 skill 109 level 1 wrong ActiveSkillAmount",
                                                "pet level 1 of pet 99 has no pet row; it is not checked",
                                            }));
}

TEST(ConfigurationChecks, RewardsNeedTheirReferencedRowsAndPositiveAmounts) {
    RulesWorld w = Checked(R"(
INSERT INTO card (card_id, card_set_id, map_id, rarity, low_rate_group) VALUES (301, 1, 0, 3, 0);
INSERT INTO chest (chest_id) VALUES (5);
INSERT INTO reward (reward_id, reward_group, reward_type, reward_reference_id, reward_amount) VALUES
  (1, 10, 'Card', 301, 1), (2, 10, 'Card', 999, 1), (3, 11, 'Chest', 5, 1), (4, 11, 'Pet', 77, 1),
  (5, 12, 'Coin', 0, 0), (6, 12, 'TimesFive', 0, -1), (7, 12, 'DailySpinEnergy', 0, 0), (8, 12, 'Gem', 0, 5);
)");
    engine::LogCapture log;
    // Card, Chest and Pet rows are looked up by their reference: 999 and 77 fail, 301 and 5 are
    // found. The Coin, TimesFive and Gem rows carry reference 0 without a warning, but for them an
    // amount of 0 or -1 is reported.
    w.rules->CheckReward();
    for (const char* line :
         {"RewardGroup 10 RewardType Card wrong RewardReferenceId",
          "RewardGroup 11 RewardType Pet wrong RewardReferenceId", "RewardGroup 12 RewardType Coin wrong RewardAmount",
          "RewardGroup 12 RewardType TimesFive wrong RewardAmount"})
        EXPECT_TRUE(log.Has(LogLevel::Warning, line)) << line;
    EXPECT_FALSE(log.Contains("DailySpinEnergy")) << "a type the rules do not grant is not checked";
    // A line names the group and type, not the reward id. Group 10 has a good and a bad Card row,
    // and the exact list shows that just one of them was reported.
    EXPECT_EQ(log.Texts(LogLevel::Warning), (Lines{"RewardGroup 10 RewardType Card wrong RewardReferenceId",
                                                   "RewardGroup 11 RewardType Pet wrong RewardReferenceId",
                                                   "RewardGroup 12 RewardType Coin wrong RewardAmount",
                                                   "RewardGroup 12 RewardType TimesFive wrong RewardAmount"}));
}

TEST(ConfigurationChecks, EverySimulatedPlayerNeedsALevelForEachBuildingOfItsMap) {
    RulesWorld w = Checked(R"(
INSERT INTO map (map_id) VALUES (2);
INSERT INTO node (node_id, map_id) VALUES (101, 1), (102, 1), (201, 2);
INSERT INTO fake_player (player_id, name, map_id) VALUES (7, 'Rook', 1), (8, 'Wren', 2);
INSERT INTO fake_player_node_level (player_id, node_id, level) VALUES (7, 101, 2), (7, 102, 1), (8, 101, 1);
)");
    engine::LogCapture log;
    // The search starts from the buildings of the player's own map. Player 8 is on map 2 and needs
    // node 201; its level for node 101 belongs to map 1, does not fill the gap and is not reported
    // as surplus. Player 7 has both nodes of map 1 and gets no line.
    w.rules->CheckFakePlayer();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "FakePlayerNodeLevel player 8 node 201 not found"));
    EXPECT_EQ(log.Texts(LogLevel::Warning), (Lines{"FakePlayerNodeLevel player 8 node 201 not found"}));
}

}  // namespace
