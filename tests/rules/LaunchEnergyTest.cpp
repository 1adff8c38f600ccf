// Launch energy: the launch itself, choosing an amount, the player rows of the amounts with their
// activation timers, the runtime record with the energy cap and recharge period, and the count of
// affordable upgrades.
#include "RulesFixture.h"
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/PropertyWeakSubscription.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using rulestest::Energy;
using rulestest::EnergyOf;
using rulestest::EnergySeed;
using rulestest::RulesWorld;
using rulestest::SetEnergy;

// Amounts 1, 2 and 3 need no activation; 5 and 10 do. The gaps matter too: 4 and 20 serve below as
// amounts to refuse, and 7 as a stored row without configuration.
constexpr const char* kLaunchEnergies = R"(
    INSERT INTO launch_energy_config (launch_energy, require_activate) VALUES (1, 0), (2, 0), (3, 0), (5, 1), (10, 1);)";

TEST(LaunchEnergy, ALaunchSpendsStackThenEnergyCountsTheShotAndClearsItsCoins) {
    RulesWorld w(EnergySeed(kLaunchEnergies));
    w.rules->InitUserRuntime();
    auto& data = *w.rules->UserData();
    // Energy 6, stack 4, timer 0: together exactly the 10 the launch costs, so both balances must
    // end at zero.
    SetEnergy(data, {6, 4, 0});
    // Set straight on the row, so neither the configuration check of UpdateLaunchEnergy nor a
    // timer plays a part here.
    data.SetLaunchEnergy(10);
    // A leftover from an earlier shot; it has to be nonzero or the clearing below would prove
    // nothing.
    w.rules->ShootEarnCoin = 77;
    EXPECT_TRUE(w.rules->CanLaunchBall());

    w.rules->LaunchBall();
    EXPECT_EQ(EnergyOf(data), (Energy{0, 0, 300})) << "4 from the stack, 6 from energy; the timer starts";
    EXPECT_EQ(w.rules->UserStats()->ShootCount(), 1);
    EXPECT_EQ(w.rules->ShootEarnCoin, 0);
    EXPECT_FALSE(w.rules->CanLaunchBall());
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT shoot_count FROM user_stats"), 1);
    EXPECT_EQ(w.db.Scalar("SELECT user_energy FROM user_data"), 0);

    // The screens test CanLaunchBall; a launch without it still spends.
    data.SetLaunchEnergy(1);
    // Stack and energy are both 0 now, so the single unit takes energy to -1 and the shot is still
    // counted.
    w.rules->LaunchBall();
    EXPECT_EQ(data.UserEnergy(), -1);
    EXPECT_EQ(w.rules->UserStats()->ShootCount(), 2);
}

TEST(LaunchEnergy, OnlyConfiguredAmountsCanBeChosen) {
    RulesWorld w(EnergySeed(kLaunchEnergies));
    const auto& data = w.rules->UserData();
    engine::LogCapture log;
    // Zero, a negative, a gap between configured amounts and a value above the highest one.
    for (int refused : {0, -5, 4, 20}) {
        EXPECT_FALSE(w.rules->UpdateLaunchEnergy(refused)) << refused;
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "launch energy " + std::to_string(refused) +
                                                           " has no launch energy config; it is not set"));
    }
    EXPECT_EQ(data->LaunchEnergy(), 1);
    // A refusal must leave the player row unmarked, or the next commit would write it for nothing.
    EXPECT_EQ(w.db.unitOfWork->MarkedCount(), 0u);
    EXPECT_TRUE(w.rules->UpdateLaunchEnergy(10)) << "an inactive timer is the screens' test";
    EXPECT_EQ(data->LaunchEnergy(), 10);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT launch_energy FROM user_data"), 10);
}

TEST(LaunchEnergy, StartUpMakesOneRowPerAmountAndASecondStartOnlyRelinks) {
    testing_support::GamePackage package(EnergySeed(kLaunchEnergies));
    engine::TempDir data;
    // Each call is a whole start of the game with its own state, connection and service. The
    // package and the data directory live outside it, so what one start saves is what the next one
    // loads.
    auto start = [&] {
        testing_support::GameState state;
        testing_support::ConnectedDatabase db(package, data.Path());
        kvx::UserService rules;
        rules.InitUserLaunchEnergyConfig();
        // Rows without a configuration link are skipped, so the list stays the same when the
        // stored row for 7 joins on the second start.
        std::vector<int> linked;
        for (const auto& [amount, row] : rules.UserLaunchEnergyConfigDict())
            if (row->LaunchEnergyConfig()) linked.push_back(row->LaunchEnergyConfig()->LaunchEnergy);
        EXPECT_EQ(linked, (std::vector<int>{1, 2, 3, 5, 10}));
        // The unit of work writes the changed rows first and the database commit then keeps them;
        // the counts below are read after both.
        rules.CommitUnitOfWork();
        rules.CommitDatabase();
        return std::make_pair(
            db.Scalar("SELECT count(*) FROM user_launch_energy_config"),
            db.Scalar("SELECT active_remain_time FROM user_launch_energy_config WHERE launch_energy = 5"));
    };
    EXPECT_EQ(start(), std::make_pair(std::int64_t{5}, std::int64_t{0}));
    {
        // A stored timer and a row of an amount the configuration no longer has.
        testing_support::GameState state;
        // The inner scope closes this connection before the next start opens the same directory.
        testing_support::ConnectedDatabase db(package, data.Path());
        db.Connection().Execute("UPDATE user_launch_energy_config SET active_remain_time = 40 WHERE launch_energy = 5");
        db.Connection().Execute("INSERT INTO user_launch_energy_config VALUES (7, 9)");
    }
    // Six rows are the five amounts plus the leftover 7, so no duplicates were made, and the 40
    // shows that a stored timer is not reset.
    EXPECT_EQ(start(), std::make_pair(std::int64_t{6}, std::int64_t{40}));
    testing_support::GameState state;
    testing_support::ConnectedDatabase db(package, data.Path());
    kvx::UserService rules;
    // The third start is written out instead of calling the lambda because the lookups below need
    // the service alive.
    rules.InitUserLaunchEnergyConfig();
    ASSERT_NE(rules.GetUserLaunchEnergyConfig(7), nullptr);
    EXPECT_EQ(rules.GetUserLaunchEnergyConfig(7)->LaunchEnergyConfig(), nullptr) << "kept, unlinked";
    EXPECT_EQ(rules.GetUserLaunchEnergyConfig(4), nullptr);
}

TEST(LaunchEnergy, ActivationTimeAddsWholeSecondsToItsAmount) {
    struct Case {
        int launchEnergy;
        float seconds;
        int before, after;
    };
    // Seconds are cut to a whole number before they are added: 20 + 300 = 320, while 0.9 becomes 0
    // and leaves 20. 3e9 is more than an int holds, so the sum stops at the maximum instead of
    // wrapping to a negative time.
    const Case cases[] = {
        {5, 300, 20, 320},
        {10, 300, 0, 300},
        {5, 0.9f, 20, 20},  // truncated: nothing added
        {5, 3e9f, 20, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        RulesWorld w(EnergySeed(kLaunchEnergies));
        w.rules->InitUserLaunchEnergyConfig();
        const auto row = w.rules->GetUserLaunchEnergyConfig(c.launchEnergy);
        row->SetActiveRemainTime(c.before);
        // Saving the starting value first means the later query can match only if the added time
        // was saved as well, apart from the case that adds nothing.
        w.Commit();
        EXPECT_TRUE(w.rules->AddLaunchEnergyActiveTime(c.launchEnergy, c.seconds));
        EXPECT_EQ(row->ActiveRemainTime(), c.after) << c.launchEnergy << " + " << c.seconds;
        w.Commit();
        EXPECT_EQ(w.db.Scalar("SELECT active_remain_time FROM user_launch_energy_config WHERE launch_energy = " +
                              std::to_string(c.launchEnergy)),
                  c.after);
    }
    // This seed has no launch amounts and the rows are not initialised, so 5 has nothing to add
    // time to.
    RulesWorld w(EnergySeed());
    engine::LogCapture log;
    EXPECT_FALSE(w.rules->AddLaunchEnergyActiveTime(5, 300));
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Warning, "launch energy 5 has no player row; its activation time is not added"));
}

TEST(LaunchEnergy, TheRuntimeRecordStartsFromTheSettingsWithoutPets) {
    // The recharge time is updated because the small seed already has that key, while TotalEnergy
    // is inserted. Both fractions check truncation: 300.9 gives 300 and 30.7 gives 30, where
    // rounding would give 301 and 31.
    RulesWorld w(std::string(testing_support::kSmallSeed) +
                 R"(UPDATE general_config SET "value" = 300.9 WHERE "key" = 'EnergyRechargeTime';
                    INSERT INTO general_config ("key", "value") VALUES ('TotalEnergy', 30.7);)");
    w.rules->InitUserRuntime();
    const auto runtime = w.rules->UserRuntime;
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(runtime->TotalEnergy(), 30);
    EXPECT_EQ(runtime->EnergyRechargeTime(), 300);
    EXPECT_FLOAT_EQ(runtime->CoinMultiplier(), 1);

    // Any value but 1 will do; it shows that the second call resets the fields of the record it
    // keeps.
    runtime->SetCoinMultiplier(4);
    w.rules->InitUserRuntime();
    EXPECT_EQ(w.rules->UserRuntime, runtime) << "an existing record is reused";
    EXPECT_FLOAT_EQ(runtime->CoinMultiplier(), 1);
}

TEST(LaunchEnergy, TheRechargePeriodNeverDropsBelowOneSecond) {
    // The recharge key is left out, so the period has no configured value and must fall back to
    // its floor of 1.
    RulesWorld w(R"(INSERT INTO general_config ("key", "value") VALUES ('TotalEnergy', 30);)");
    engine::LogCapture log;
    w.rules->InitUserRuntime();
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "general config EnergyRechargeTime not found!"));
    EXPECT_EQ(w.rules->UserRuntime->EnergyRechargeTime(), 1);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty()) << "the multiplier itself is fine";
}

TEST(LaunchEnergy, AffordableUpgradesCountCoinPricedNextLevelsOfTheCurrentMap) {
    RulesWorld w(EnergySeed(R"(
        INSERT INTO node (node_id, map_id) VALUES (1, 1), (2, 1), (3, 1), (4, 1), (5, 1), (6, 2), (7, 1);
        INSERT INTO node_level (node_id, level, unlock_type, unlock_amount) VALUES
          (1, 2, 'Coin', 1000),    -- exactly the coins held: counted
          (2, 2, 'Coin', 999),     -- counted
          (3, 2, 'Coin', 1001),    -- too dear
          (4, 2, 'Gem', 1),        -- priced in gems
          (5, 2, 'MapExp', 1),     -- unlocked by map experience
          (6, 2, 'Coin', 1);       -- another map
        INSERT INTO node_level (node_id, level, unlock_type, unlock_amount) VALUES (7, 1, 'Coin', 1);)"));
    w.db.Connection().Execute(
        "INSERT INTO user_node (node_id, level) VALUES (1, 1), (2, 1), (3, 1), (4, 1), (5, 1), (6, 1), (7, 1)");
    // The links the building start-up makes: node 7 is at its top level.
    for (const auto& [nodeId, userNode] : w.rules->UserNodeDict()) {
        // The count works on these links, so they are set by hand. Node 7 has no level 2 row and
        // keeps a null next level; its level 1 price of 1 coin must not be counted.
        userNode->SetNode(*w.rules->NodeDict().Find(nodeId));
        for (const auto& level : w.rules->NodeLevelList())
            if (level->NodeId == nodeId && level->Level == 2) userNode->SetNextNodeLevel(level);
    }
    w.rules->InitUserRuntime();
    std::vector<int> raised;
    // The subscription has to stay in a variable, since notices stop when it is destroyed.
    auto subscription =
        tavro::PropertyWeakSubscription::Subscribe(w.rules->UserRuntime, kvx::UserRuntime::CanUpgradeCountProperty,
                                                   [&] { raised.push_back(w.rules->UserRuntime->CanUpgradeCount()); });
    w.rules->UpdateCanUpgradeCount();
    EXPECT_EQ(w.rules->UserRuntime->CanUpgradeCount(), 2);
    // More than 32 bits can hold, so a narrowed comparison would show. Node 3 at 1001 coins
    // becomes affordable and joins nodes 1 and 2.
    w.rules->UserData()->SetUserCoin(5'000'000'000);
    w.rules->UpdateCanUpgradeCount();
    EXPECT_EQ(w.rules->UserRuntime->CanUpgradeCount(), 3);
    // Counting again gives 3 once more, which must not add a third entry to the raised list.
    w.rules->UpdateCanUpgradeCount();
    EXPECT_EQ(raised, (std::vector<int>{2, 3})) << "raised on a change only";
    w.rules->UpdateCurrentMapId(2);
    w.rules->UpdateCanUpgradeCount();
    // Only node 6 stands on map 2, and its price is 1 coin.
    EXPECT_EQ(w.rules->UserRuntime->CanUpgradeCount(), 1);
}

}  // namespace
