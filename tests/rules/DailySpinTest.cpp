// Daily spin: the free and bought spins, the pocket coins by progress, and the layout, jackpot and bonus
// cycles with their three wrap rules.
#include "RulesFixture.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rulestest::RulesWorld;

// Seven normal maps and an event map, all open from the start.
constexpr std::string_view kDailySpinSeed = R"(
INSERT INTO general_config ("key", "value") VALUES ('DailySpinCount', 3.9), ('DailySpinIAPEnergyCount', 5);
INSERT INTO map (map_id, require_map_id, event_id) VALUES
  (1, 0, 0), (2, 0, 0), (3, 0, 0), (4, 0, 0), (5, 0, 0), (6, 0, 0), (7, 0, 0), (8, 0, 9);
INSERT INTO daily_spin_slot_config (unlock_map_count, slot_1_coin) VALUES (1, 10), (2, 20), (3, 30), (4, 40), (5, 50);
INSERT INTO daily_spin_force_sequence ("index", "group") VALUES (1, 1), (2, 2), (3, 3), (4, 1);
INSERT INTO daily_spin_jackpot_config ("index", multiplier, add_coin_per_second) VALUES (1, 1, 10), (2, 1.5, 20), (3, 2, 30);
INSERT INTO daily_spin_bonus_reward ("index", reward_type, reward_amount) VALUES
  (1, 'Coin', 100), (2, 'DailySpinEnergy', 12), (4, 'Gem', 5);
)";

TEST(DailySpin, FreeSpinsAreReplacedByTheDailyCountAndBoughtSpinsAdded) {
    RulesWorld w(kDailySpinSeed);
    auto& rules = *w.rules;
    auto& data = *rules.UserData();
    // No rule has run yet apart from UserData, so a player starts with the configured daily count
    // and with each of the three cycles at position 1.
    EXPECT_EQ(data.DailySpinEnergy(), 3) << "3.9 truncated";
    EXPECT_EQ(data.DailySpinIAPEnergy(), 0);
    EXPECT_EQ(data.DailySpinForceIndex(), 1);
    EXPECT_EQ(data.DailySpinJackpotIndex(), 1);
    EXPECT_EQ(data.DailySpinBonusRewardIndex(), 1);

    rules.EarnDailySpinEnergy(12);
    EXPECT_EQ(data.DailySpinEnergy(), 15);
    // The refill sets the count and does not add to it: the 15 held become 3, where adding would
    // give 18.
    rules.RefillDailySpinEnergy();
    EXPECT_EQ(data.DailySpinEnergy(), 3) << "bonus spins do not carry over";
    rules.SpendDailySpinEnergy();
    // Each call adds the configured 5 spins, and the two kinds of spin are counted apart: 5 + 5 -
    // 1 leaves 9 here, while the free spins go from 3 to 2.
    rules.EarnDailySpinIAPEnergy();
    rules.EarnDailySpinIAPEnergy();
    rules.SpendDailySpinIAPEnergy();
    EXPECT_EQ(data.DailySpinEnergy(), 2);
    EXPECT_EQ(data.DailySpinIAPEnergy(), 9);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT daily_spin_energy FROM user_data"), 2);
    EXPECT_EQ(w.db.Scalar("SELECT daily_spin_iap_energy FROM user_data"), 9);
}

TEST(DailySpin, ThePocketCoinsFollowTheUnlockedNormalMapsUpToTheHighestRow) {
    RulesWorld w(kDailySpinSeed);
    auto& rules = *w.rules;
    rules.InitUserMap();
    struct Case {
        int unlocked;  // maps 1..n open (the event map always is)
        int row;       // 0: none
    };
    // Seven open maps go past the last row, so the row for 5 is used. With no map open, no row
    // applies and the answer is null, read below as 0.
    for (const Case& c : {Case{7, 5}, Case{5, 5}, Case{2, 2}, Case{0, 0}}) {
        // All seven maps are set in each case, so no case depends on the one before. Map 8 stays
        // open throughout and must not be counted, since it belongs to an event.
        for (int mapId = 1; mapId <= 7; ++mapId) rules.GetUserMap(mapId)->SetIsUnlocked(mapId <= c.unlocked);
        EXPECT_EQ(rules.GetUnlockMapCount(), c.unlocked);
        const auto config = rules.GetDailySpinSlotConfig();
        EXPECT_EQ(config ? config->UnlockMapCount : 0, c.row) << c.unlocked;
    }
}

TEST(DailySpin, TheLayoutCycleWrapsByRowCountAndTheJackpotStopsAtTheTop) {
    RulesWorld w(kDailySpinSeed);
    auto& rules = *w.rules;
    auto& data = *rules.UserData();
    std::vector<int> positions, groups;
    // The group is read before the index moves. Position 4 has group 1, the same as position 1, so
    // the wrap after four rows shows in the positions and not in the groups.
    for (int ball = 0; ball < 5; ++ball) {
        positions.push_back(data.DailySpinForceIndex());
        groups.push_back(rules.GetDailySpinForceGroup());
        rules.UpdateDailySpinForceIndex();
    }
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 1}));
    EXPECT_EQ(groups, (std::vector<int>{1, 2, 3, 1, 1}));
    // An index with no row gives group 0 and a warning, and the next update brings it back to 1,
    // so a stray stored value does not stop the cycle.
    data.SetDailySpinForceIndex(7);
    engine::LogCapture log;
    EXPECT_EQ(rules.GetDailySpinForceGroup(), 0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "cant find daily spin force sequence index 7"));
    rules.UpdateDailySpinForceIndex();
    EXPECT_EQ(data.DailySpinForceIndex(), 1);

    std::vector<int> levels;
    // Unlike the layout cycle, the jackpot stays on its highest row, 3, until it is reset.
    for (int day = 0; day < 4; ++day) {
        rules.IncrementDailySpinJackpotIndex();
        levels.push_back(data.DailySpinJackpotIndex());
    }
    EXPECT_EQ(levels, (std::vector<int>{2, 3, 3, 3}));
    EXPECT_FLOAT_EQ(rules.GetDailySpinJackpotConfig()->Multiplier, 2.0f);
    rules.ResetDailySpinJackpotIndex();
    EXPECT_EQ(rules.GetDailySpinJackpotConfig()->Index, 1);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT daily_spin_jackpot_index FROM user_data"), 1);
    EXPECT_EQ(w.db.Scalar("SELECT daily_spin_force_index FROM user_data"), 1);
}

TEST(DailySpin, TheBonusCycleSkipsMissingPositionsAndWrapsAfterTheHighestIndex) {
    RulesWorld w(kDailySpinSeed);
    auto& rules = *w.rules;
    // The player's data is asked for before the capture starts, so the exact list of warnings
    // below holds only what the reward calls log.
    rules.UserData();
    engine::LogCapture log;
    std::vector<int> rewards;
    // Each call answers the current position and then moves on. Position 3 has no row, so it gives
    // null but is still passed. The wrap goes by the highest index, 4; wrapping by the row count
    // of 3 would never reach the gems.
    for (int bumper = 0; bumper < 5; ++bumper) {
        const auto reward = rules.GetDailySpinBonusReward();
        rewards.push_back(reward ? reward->Index : 0);
    }
    EXPECT_EQ(rewards, (std::vector<int>{1, 2, 0, 4, 1}));
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"cant find daily spin bonus reward, index = 3"});
    EXPECT_EQ(rules.UserData()->DailySpinBonusRewardIndex(), 2);
}

TEST(DailySpin, EmptyTablesAnswerNoneAndMoveNothing) {
    RulesWorld w(R"(INSERT INTO general_config ("key", "value") VALUES ('DailySpinCount', 2);)");
    auto& rules = *w.rules;
    auto& data = *rules.UserData();
    engine::LogCapture log;
    EXPECT_EQ(rules.GetDailySpinSlotConfig(), nullptr);
    rules.IncrementDailySpinJackpotIndex();
    EXPECT_EQ(data.DailySpinJackpotIndex(), 1);
    EXPECT_EQ(rules.GetDailySpinJackpotConfig(), nullptr);
    // With no rows at all the position stays at 1, whereas a gap inside a filled table is stepped
    // over.
    EXPECT_EQ(rules.GetDailySpinBonusReward(), nullptr);
    EXPECT_EQ(data.DailySpinBonusRewardIndex(), 1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "cant find daily spin bonus reward, index = 1"));
}

}  // namespace
