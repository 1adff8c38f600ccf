// Analytics events and player statistics: event names filled from sub-strings, the log line and the sent
// event, a failing analytics service, the one-time flags, the counters and the funnel checks.
#include "RulesFixture.h"
#include "engine/core/Log.h"
#include "framework/SC.h"
#include "sdk/AttributionClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using rulestest::EnergySeed;
using rulestest::RulesWorld;
using Events = std::vector<std::pair<std::string, std::string>>;

// The base class builds the rules first, then the recorder is created. A plain RulesWorld has no
// analytics client, which the test of a missing service depends on. Keeping the pointer here lets
// a test read the events and make the service fail.
struct StatsWorld : RulesWorld {
    explicit StatsWorld(std::string_view seed = testing_support::kSmallSeed)
        : RulesWorld(seed), analytics(rulestest::RecordAnalytics()) {}
    const Events& sent() const { return analytics->All(); }
    std::shared_ptr<rulestest::RecordingAnalytics> analytics;
};

TEST(Stats, EventNamesAreFilledFromOneToThreeSubStrings) {
    struct Case {
        const char* pattern;
        std::vector<std::string> subStrings;
        const char* name;
    };
    // Places are filled by number, not by order of appearance, so a number may be repeated, as in
    // "bab". The pattern is read once: a sub-string that itself contains {1} is left as it is,
    // even when a second sub-string exists.
    const Case cases[] = {
        {"node_repair_{0}", {"007"}, "node_repair_007"},
        {"shoot_slot_reward_{0}_{1}", {"Coin", "3"}, "shoot_slot_reward_Coin_3"},
        {"a_{0}_{1}_{2}", {"x", "y", "z"}, "a_x_y_z"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"shoot_slot_reward_{0}_{1}", {"Coin"}, "shoot_slot_reward_Coin_{1}"},  // a missing one stays
        {"a_{0}_{1}", {"{1}", "b"}, "a_{1}_b"},                                 // inserted text is not expanded
        {"node_repair_{0}", {}, "node_repair_{0}"},                             // none: unchanged
        {"a_{0}", {"1", "2", "3", "4"}, "a_{0}"},                               // more than three: unchanged
        {"facebook_connect_attempt", {"x"}, "facebook_connect_attempt"},
    };
    // A fresh world for each case, so the recorder must hold exactly one event and a double send
    // would show.
    for (const Case& c : cases) {
        StatsWorld w;
        engine::LogCapture log;
        w.rules->TrackStats(c.pattern, 3, c.subStrings);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{std::string("track stats: ") + c.name + " 3"}) << c.pattern;
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, std::string("track stats: ") + c.name + " 3"));
        EXPECT_EQ(w.sent(), (Events{{c.name, "3"}})) << c.pattern;
    }
    StatsWorld w;
    // The value does not fit in 32 bits, so it shows that the number stays 64 bits wide from the
    // call to the text that is sent.
    w.rules->TrackStats("big", -5'000'000'000);
    EXPECT_EQ(w.sent(), (Events{{"big", "-5000000000"}}));
}

TEST(Stats, AFailingAnalyticsServiceIsLoggedAndTheRuleGoesOn) {
    StatsWorld w;
    // From here sending an event throws inside the service. The rules must catch that themselves,
    // or the player's own progress would be lost along with the event.
    w.analytics->failing = true;
    engine::LogCapture log;
    w.rules->MarkFBConnected(true);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "track stats: facebook_connect_success 1"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "track stats: sending facebook_connect_success failed: sink down"));
    EXPECT_TRUE(w.rules->UserStats()->FBConnected());

    // The funnel check does nothing until at least one attack has been counted, so this call has
    // to come first.
    w.rules->UpdateAttackCount();
    w.rules->CheckUpdateShootAfterFirstAttack();
    EXPECT_TRUE(w.rules->UserStats()->ShootAfterFirstAttack()) << "the flag is set after the failed send";
    w.Commit();
    // Each column holds 1 when set, so a sum of 2 proves that both flags were saved in spite of
    // the failed sends.
    EXPECT_EQ(w.db.Scalar("SELECT fb_connected + shoot_after_first_attack FROM user_stats"), 2);

    // Without a service the event is skipped with a warning, and the rule goes on too.
    RulesWorld bare;
    engine::LogCapture bareLog;
    bare.rules->MarkFBConnected(true);
    EXPECT_TRUE(bareLog.Has(engine::LogLevel::Warning,
                            "track stats: no analytics client; facebook_connect_success is not sent"));
    EXPECT_TRUE(bare.rules->UserStats()->FBConnected());
}

TEST(Stats, OneTimeFlagsActOnlyTheFirstTime) {
    StatsWorld w(EnergySeed());
    w.rules->InitUserRuntime();
    const auto& stats = w.rules->UserStats();
    // The session count is the value sent with the connect event, which is why "4" appears in the
    // expected events below.
    stats->SetSessionCount(4);

    w.rules->MarkFBConnected(false);  // the flag is what the caller says: still not connected
    w.rules->MarkFBConnected(true);
    w.rules->MarkFBConnected(true);
    // Three calls give two events. The first sends one but leaves the flag false, the second sends
    // another and sets it, and the third finds it set and does nothing.
    EXPECT_EQ(w.sent(), (Events{{"facebook_connect_success", "4"}, {"facebook_connect_success", "4"}}));

    w.rules->UserData()->SetUserEnergy(10);
    w.rules->MarkFBEnergyEarned();
    w.rules->MarkFBEnergyEarned();
    EXPECT_EQ(w.rules->UserData()->UserEnergy(), 30) << "20 granted once";
    EXPECT_TRUE(stats->FBEnergyEarned());

    w.rules->MarkUsedCheat();
    w.rules->MarkUsedCheat();
    EXPECT_TRUE(stats->UsedCheat());

    engine::LogCapture log;
    // Only a higher price is recorded. 4.99 is lower and the second 9.99 is equal, so one line is
    // logged for the three calls.
    w.rules->RecordPaidPrice(9.99f);
    w.rules->RecordPaidPrice(4.99f);
    w.rules->RecordPaidPrice(9.99f);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"highest purchased iap value updated: 9.99"});
    EXPECT_FLOAT_EQ(stats->HighestPurchasedIAPValue(), 9.99f);

    // Counters, unlike the flags above, go up with every call, so two attacks must be stored as 2.
    w.rules->UpdateAttackCount();
    w.rules->UpdateAttackCount();
    w.rules->UpdateStealCount();
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT attack_count FROM user_stats"), 2);
    EXPECT_EQ(w.db.Scalar("SELECT steal_count FROM user_stats"), 1);
    EXPECT_EQ(w.db.Scalar("SELECT fb_connected + fb_energy_earned + used_cheat FROM user_stats"), 3);
    // The price is a floating-point value, so it is rounded to whole hundredths before the
    // comparison; 9.99 becomes 999.
    EXPECT_EQ(w.db.Scalar("SELECT CAST(round(highest_purchased_iap_value * 100) AS integer) FROM user_stats"), 999);
}

TEST(Stats, EachFunnelEventIsSentOnceAndShootingEndsTheNoEnergyOne) {
    using kvx::UserService;
    // The checks are held as pointers to member functions, so one loop can run the same sequence
    // of calls for attack, steal and dungeon. A new funnel needs just one more row in the table.
    struct Case {
        const char* kind;
        std::function<void(StatsWorld&)> firstTime;  // the first attack, steal or dungeon
        void (UserService::*shootCheck)();
        void (UserService::*noEnergyCheck)();
    };
    const Case cases[] = {
        {"attack", [](StatsWorld& w) { w.rules->UpdateAttackCount(); }, &UserService::CheckUpdateShootAfterFirstAttack,
         &UserService::CheckUpdateNoEnergyAfterFirstAttack},
        {"steal", [](StatsWorld& w) { w.rules->UpdateStealCount(); }, &UserService::CheckUpdateShootAfterFirstSteal,
         &UserService::CheckUpdateNoEnergyAfterFirstSteal},
        {"dungeon", [](StatsWorld& w) { (*w.rules->UserMapDict().Find(1))->SetDungeonEntryCount(1); },
         &UserService::CheckUpdateShootAfterFirstDungeon, &UserService::CheckUpdateNoEnergyAfterFirstDungeon},
    };
    for (const Case& c : cases) {
        StatsWorld w;
        // Dungeon entries are counted on the row of map 1 and not in the player's statistics, so
        // that row has to exist, with a count of 0, before the rules look it up.
        w.db.Connection().Execute("INSERT INTO user_map (map_id, dungeon_entry_count) VALUES (1, 0)");
        const std::string shootEvent = std::string("shoot_after_first_") + c.kind;
        const std::string noEnergyEvent = std::string("no_energy_after_first_") + c.kind;
        (w.rules.get()->*c.shootCheck)();
        (w.rules.get()->*c.noEnergyCheck)();
        EXPECT_TRUE(w.sent().empty()) << c.kind << ": nothing before the first one";
        c.firstTime(w);
        (w.rules.get()->*c.noEnergyCheck)();
        (w.rules.get()->*c.noEnergyCheck)();
        (w.rules.get()->*c.shootCheck)();
        (w.rules.get()->*c.shootCheck)();
        (w.rules.get()->*c.noEnergyCheck)();
        // Five checks follow the first attack, steal or dungeon, and two events result. Repeats
        // send nothing, and neither does the last no-energy check after the shot. The value is "0"
        // because no session has been counted in this world.
        EXPECT_EQ(w.sent(), (Events{{noEnergyEvent, "0"}, {shootEvent, "0"}})) << c.kind;
    }

    // A shot before running out of energy: the no-energy event can no longer be sent.
    StatsWorld w;
    w.rules->UpdateStealCount();
    w.rules->CheckUpdateShootAfterFirstSteal();
    w.rules->CheckUpdateNoEnergyAfterFirstSteal();
    EXPECT_EQ(w.sent(), (Events{{"shoot_after_first_steal", "0"}}));
    w.Commit();
    // The sum is 1 because the shot flag is set and the no-energy flag stays clear: the event that
    // was ruled out is not marked as sent.
    EXPECT_EQ(w.db.Scalar("SELECT shoot_after_first_steal + no_energy_after_first_steal FROM user_stats"), 1);
}

// A missing row for map 1 counts as no dungeon entered yet. It is a normal state of progress, so
// the checks neither fail nor log, and the flag stays clear for a later first entry.
TEST(Stats, TheDungeonFunnelChecksDoNothingWithoutMapOnesRow) {
    StatsWorld w;
    engine::LogCapture log;
    w.rules->CheckUpdateShootAfterFirstDungeon();
    w.rules->CheckUpdateNoEnergyAfterFirstDungeon();
    EXPECT_TRUE(w.sent().empty());
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_FALSE(w.rules->UserStats()->ShootAfterFirstDungeon());
}

}  // namespace
