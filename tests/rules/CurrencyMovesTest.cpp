// The record of what the rules' operations paid and spent, by balance of the player record and source:
// the building rewards, the launches (stack first) and the timer's recharge (up to the cap), and every
// earn and spend under the source a guard names ("other" without one).
#include "RulesFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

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

using BalanceArray = std::array<std::int64_t, kvx::kBalances.size()>;

BalanceArray Balances(const kvx::UserData& data) {
    BalanceArray balances{};
    for (Balance b : kvx::kBalances) balances[static_cast<std::size_t>(b)] = kvx::BalanceOf(data, b);
    return balances;
}

TEST(CurrencyMoves, EveryPaymentAndSpendIsRecordedUnderItsSourceAndTheBalancesMoveByExactlyThat) {
    RulesWorld w(EnergySeed());
    kvx::UserService& rules = *w.rules;
    rules.InitUserRuntime();  // energy cap 30, recharge 5
    kvx::UserData& data = *rules.UserData();
    SetEnergy(data, {29, 0, 0});
    data.SetLaunchEnergy(2);
    const BalanceArray start = Balances(data);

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

// Every primitive earn and spend records what it moved (after the cap, the stack split and saturation):
// under "other" while no guard names a source, under the guard's source while one lives, the outer one
// when guards nest; a refused negative amount records nothing. A building's payment is recorded with the
// building, once its coin record holds it.
TEST(CurrencyMoves, EachEarnAndSpendRecordsWhatItMovedUnderTheGuardsSourceOrOther) {
    RulesWorld w(EnergySeed());
    kvx::UserService& rules = *w.rules;
    rules.InitUserRuntime();  // energy cap 30, 3 shields at most
    kvx::UserData& data = *rules.UserData();
    SetEnergy(data, {28, 0, 0});
    data.SetUserGem(std::numeric_limits<int>::max() - 5);
    auto earnAndSpendAll = [&] {
        rules.EarnCoin(100);
        rules.SpendCoin(30);
        rules.EarnGem(10);  // saturates the first time
        rules.SpendGem(1);
        rules.EarnFood(7);
        rules.SpendFood(2);
        rules.EarnShield(5);  // up to the cap
        rules.SpendShield(1);
        rules.EarnMapPiece(4);
        rules.SpendMapPiece(1);
        rules.ClearMapPiece();
        rules.EarnStar(2);
        rules.EarnEnergy(5);   // to the cap, the rest stacked
        rules.SpendEnergy(4);  // the stack first
        rules.EarnCoin(-5);    // refused
        rules.SpendGem(-1);    // refused
    };
    const kvx::CurrencyMoves& moves = rules.CurrencyMoveRecord;
    auto movedUnder = [&](std::string_view source) {
        BalanceArray moved{};
        for (Balance b : kvx::kBalances) moved[static_cast<std::size_t>(b)] = moves.Of(b, source);
        return moved;
    };
    auto difference = [](const BalanceArray& from, const BalanceArray& to) {
        BalanceArray d{};
        for (std::size_t i = 0; i < d.size(); ++i) d[i] = to[i] - from[i];
        return d;
    };

    const BalanceArray start = Balances(data);
    earnAndSpendAll();
    const BalanceArray middle = Balances(data);
    // coin, gem, energy, stack energy, shield, map piece, star, food
    EXPECT_EQ(difference(start, middle), (BalanceArray{70, 4, 1, 0, 2, 0, 2, 5}));
    EXPECT_EQ(movedUnder(MoveSource::Other), difference(start, middle));
    EXPECT_EQ(moves.Of(Balance::Gem, MoveSource::Other), 4) << "5 of the 10 gems fitted";

    {
        auto asSlots = rules.CurrencyMoveRecord.RecordAllAs(MoveSource::Slots);
        auto inner = rules.CurrencyMoveRecord.RecordAllAs(MoveSource::Chests);
        earnAndSpendAll();
    }
    EXPECT_EQ(movedUnder(MoveSource::Slots), difference(middle, Balances(data)));
    EXPECT_EQ(movedUnder(MoveSource::Other), difference(start, middle)) << "nothing more under other";
    EXPECT_EQ(movedUnder(MoveSource::Chests), BalanceArray{}) << "the outer guard's source wins";

    std::vector<kvx::CurrencyMove> notices;
    std::vector<std::int64_t> recordAtNotice;
    auto subscription = rules.CurrencyMoveRecord.Moved.Subscribe([&](const kvx::CurrencyMove& move) {
        notices.push_back(move);
        const kvx::NodeCoinRecord* record = rules.NodeCoinRecordDict.Find(move.nodeId);
        recordAtNotice.push_back(record ? record->RewardAmount : 0);
    });
    data.SetLaunchEnergy(1);
    rules.EarnNodeReward(Reward("Coin", 12));
    rules.EarnCoin(1);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].source, MoveSource::Buildings);
    EXPECT_EQ(notices[0].nodeId, 101);
    EXPECT_EQ(notices[0].amount, 12);
    EXPECT_EQ(recordAtNotice[0], 12) << "the building's coin record holds the payment when it is noticed";
    EXPECT_EQ(notices[1].source, MoveSource::Other);
    EXPECT_EQ(notices[1].nodeId, 0);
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
