// The record of what the rules' operations paid and spent, by balance of the player record and source:
// the building rewards, the launches (stack first) and the timer's recharge (up to the cap).
#include "RulesFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using kvx::Balance;
using kvx::MoveSource;
using rulestest::Energy;
using rulestest::EnergyOf;
using rulestest::EnergySeed;
using rulestest::RulesWorld;
using rulestest::SetEnergy;

std::shared_ptr<kvx::NodeReward> Reward(const char* type, float amount) {
    auto reward = std::make_shared<kvx::NodeReward>();
    reward->NodeId = 101;
    reward->NodeRewardType = type;
    reward->RewardAmount = amount;
    return reward;
}

TEST(CurrencyMoves, EveryPaymentAndSpendIsRecordedUnderItsSourceAndTheBalancesMoveByExactlyThat) {
    RulesWorld w(EnergySeed());
    kvx::UserService& rules = *w.rules;
    rules.InitUserRuntime();  // energy cap 30, recharge 5
    kvx::UserData& data = *rules.UserData();
    SetEnergy(data, {29, 0, 0});
    data.SetLaunchEnergy(2);
    std::array<std::int64_t, kvx::kBalances.size()> start{};
    for (Balance b : kvx::kBalances) start[static_cast<std::size_t>(b)] = kvx::BalanceOf(data, b);

    rules.EarnNodeReward(Reward("Coin", 10.7f));  // 10 x launch energy 2
    rules.EarnNodeReward(Reward("Gem", 3));
    rules.EarnNodeReward(Reward("Energy", 4));  // 1 up to the cap, 3 into the stack
    rules.LaunchBall();                         // 2 from the stack
    data.SetLaunchEnergy(5);
    rules.LaunchBall();  // the stack's last 1, then 4 from energy
    rules.RechargeEnergy(1);  // 5, of which 4 fit under the cap
    EXPECT_EQ(EnergyOf(data), (Energy{30, 0, 300}));

    const kvx::CurrencyMoves& moves = rules.CurrencyMoveRecord;
    EXPECT_EQ(moves.Of(Balance::Coin, MoveSource::Buildings), 20);
    EXPECT_EQ(moves.Of(Balance::Gem, MoveSource::Buildings), 3);
    EXPECT_EQ(moves.Of(Balance::Energy, MoveSource::Buildings), 1);
    EXPECT_EQ(moves.Of(Balance::StackEnergy, MoveSource::Buildings), 3);
    EXPECT_EQ(moves.Of(Balance::StackEnergy, MoveSource::Launch), -3);
    EXPECT_EQ(moves.Of(Balance::Energy, MoveSource::Launch), -4);
    EXPECT_EQ(moves.Of(Balance::Energy, MoveSource::Recharge), 4);
    for (Balance b : kvx::kBalances) {
        std::int64_t sum = 0;
        for (const auto& [source, amount] : moves.Sources(b)) sum += amount;
        EXPECT_EQ(kvx::BalanceOf(data, b) - start[static_cast<std::size_t>(b)], sum) << kvx::BalanceName(b);
    }
}

// The rewarded videos: the upgrade panel's coins and the map screen's one energy, above the cap.
TEST(CurrencyMoves, TheRewardedVideosRecordTheirCoinsAndTheirEnergyAboveTheCap) {
    RulesWorld w(EnergySeed("UPDATE map SET watch_video_earn_coin = 300, paid_watch_video_earn_coin = 600 WHERE map_id = 1;"));
    kvx::UserService& rules = *w.rules;
    rules.InitUserRuntime();
    rules.InitUserMap();
    kvx::UserData& data = *rules.UserData();
    SetEnergy(data, {30, 0, 0});
    const std::int64_t coins = data.UserCoin();

    rules.WatchVideoEarnEnergy();
    rules.WatchVideoEarnCoin(rules.GetUserMap(1));
    EXPECT_EQ(data.UserEnergy(), 31);
    EXPECT_EQ(data.UserCoin(), coins + 300);
    EXPECT_EQ(rules.CurrencyMoveRecord.Of(Balance::Energy, MoveSource::Videos), 1);
    EXPECT_EQ(rules.CurrencyMoveRecord.Of(Balance::Coin, MoveSource::Videos), 300);
}

}  // namespace
