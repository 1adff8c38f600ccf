// Progress over game time: the step with its skip and one-second rule, the per-second counters and when
// they are saved, the first launch, the sign-out and the time away with its guards, and the new day.
#include "RulesFixture.h"
#include "engine/Platform.h"
#include "framework/GameTime.h"
#include "rules/TimeManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using kvx::UserService;
using rulestest::FinishInitialTutorial;
using rulestest::MakeRuntime;
using rulestest::RulesWorld;
using rulestest::RunOneSecond;
using rulestest::Sql;
using tavro::DateTime;

// Two pack products (pack 10 owes follow-up 20 when it runs out unbought) and a deal cycle of two
// positions for the three deal slots.
const std::string kProgressSeed = std::string(testing_support::kSmallSeed) + R"(
INSERT INTO general_config ("key", "value") VALUES ('FakePlayerOfflineAttackInterval', 1800), ('EnergyRechargeAmount', 1);
INSERT INTO store_product (store_product_id, store_type, reward_group, purchase_type, sku) VALUES
  (10, 'BundlePack', 1, 'IAP', 'pack.starter.1'), (11, 'BundlePack', 2, 'IAP', 'pack.starter.2'),
  (20, 'FollowUpPack', 3, 'IAP', 'pack.follow.up');
INSERT INTO bundle_pack_config (store_product_id, pack_type, "order", duration, slot, require_reference_id,
                                highest_purchased_iap_value, follow_up_store_product_id,
                                no_purchase_follow_up_store_product_id) VALUES
  (10, 'Starter', 1, 3600, 1, 0, 0, 0, 20), (11, 'Starter', 1, 7200, 2, 0, 0, 0, 0);
INSERT INTO daily_deal (slot, "index", reward_type, reward_amount, purchase_type, purchase_cost,
                        paid_purchase_type, paid_purchase_cost) VALUES
  (1, 1, 'Coin', 100, 'Free', 0, 'Free', 0), (2, 1, 'Gem', 5, 'Video', 0, 'Video', 0),
  (3, 1, 'Energy', 10, 'Gem', 3, 'Gem', 2), (1, 2, 'Coin', 200, 'Free', 0, 'Free', 0),
  (2, 2, 'Gem', 6, 'Video', 0, 'Video', 0), (3, 2, 'Energy', 20, 'Gem', 4, 'Gem', 3);
)";

// Midday leaves twelve hours on either side, so the tests that are away for an hour or so stay on
// one date and do not set off the new-day rules by accident.
const DateTime kNoon = DateTime::FromParts(2024, 5, 1, 12, 0, 0);

TEST(Progress, AStepIsSkippedWhileAnotherHoldsTheLock) {
    RulesWorld w;
    const DateTime now = DateTime::FromParts(2024, 5, 1, 12, 0, 0);
    // The test takes the lock on its own thread, and the step still finds it taken, so holding it
    // blocks re-entry from the same thread as well. The skipped step must leave both the game time
    // and the date untouched.
    ASSERT_TRUE(w.rules->GameProgressLock().TryEnter());
    w.rules->UpdateGameProgress(0.2f, now);
    EXPECT_FLOAT_EQ(w.rules->CurrentGameTime(), 0);
    EXPECT_TRUE(w.rules->CurrentDateTime().IsEmpty());
    // Without this release the two steps below would be skipped as well.
    w.rules->GameProgressLock().Exit();

    // The float steps add up, 0.2 + 0.2 = 0.4, while the date is not summed: it is whatever the
    // latest step was given. The lock has to be free again after a normal step.
    w.rules->UpdateGameProgress(0.2f, now);
    w.rules->UpdateGameProgress(0.2f, now.AddSeconds(0.2));
    EXPECT_FLOAT_EQ(w.rules->CurrentGameTime(), 0.4f);
    EXPECT_EQ(w.rules->CurrentDateTime(), now.AddSeconds(0.2));
    EXPECT_FALSE(w.rules->GameProgressLock().IsHeld());
}

TEST(Progress, TheOneSecondRuleDoesAtMostOneSecondPerStep) {
    struct Case {
        float now, last;
        bool taken;
        float after;
    };
    // The gap is now minus last. Up to 1 nothing is taken; above 1 and up to 2 last moves on by
    // exactly 1, so 1.2 keeps its 0.2 for the next second; above 2 last jumps to now and the rest
    // is lost. A negative gap, 0.5 after 3.0, changes nothing.
    const Case cases[] = {
        {1.0f, 0.0f, false, 0.0f},                            // exactly one second: not yet
        {1.2f, 0.0f, true, 1.0f},  {2.0f, 0.0f, true, 1.0f},  // a gap of two still catches up one second
        {2.5f, 0.0f, true, 2.5f},                             // a longer gap is dropped
        {0.5f, 3.0f, false, 3.0f},
    };
    for (const Case& c : cases) {
        // The function moves last through a reference, so each case works on its own copy.
        float last = c.last;
        EXPECT_EQ(UserService::TakeOneSecond(c.now, last), c.taken) << c.now << " " << c.last;
        EXPECT_FLOAT_EQ(last, c.after) << c.now << " " << c.last;
    }
}

TEST(Progress, TimeAwayIsNeverNegativeUnknownOrBeyondTheLimit) {
    const DateTime now = DateTime::FromParts(2024, 5, 1, 12, 0, 0);
    // An ordinary absence comes back unchanged in seconds. The next lines cover the guards: a
    // sign-out in the future and an empty one both count as 0, and one from 1900 is cut to the
    // limit.
    EXPECT_DOUBLE_EQ(UserService::TimeAwaySeconds(now.AddSeconds(-3700), now), 3700);
    EXPECT_DOUBLE_EQ(UserService::TimeAwaySeconds(now.AddSeconds(60), now), 0) << "clock moved back";
    EXPECT_DOUBLE_EQ(UserService::TimeAwaySeconds(DateTime(), now), 0) << "no sign-out stored yet";
    EXPECT_DOUBLE_EQ(UserService::TimeAwaySeconds(DateTime::FromParts(1900, 1, 1), now),
                     UserService::kMaxTimeAwaySeconds);
}

TEST(Progress, TheFirstLaunchRunsOnceAndTheSignOutStoresTheGameTime) {
    RulesWorld w;
    // One hour before midnight, which makes the countdown to the next day start at 3600.
    const DateTime now = DateTime::FromParts(2024, 5, 1, 23, 0, 0);
    EXPECT_TRUE(w.rules->CheckFirstLaunch(now));
    const auto& data = w.rules->UserData();
    EXPECT_TRUE(data->Inited());
    EXPECT_EQ(data->LaunchTime(), now);
    EXPECT_EQ(data->SignOutTime(), now);
    EXPECT_EQ(data->RemainSecondToNextDay(), 3600);
    // The fallback of 0 differs from the expected 1, so these checks pass only if the first launch
    // really wrote both volumes.
    auto& settings = w.harness.GetPlatform().GetSettings();
    EXPECT_FLOAT_EQ(settings.GetFloat("music_volume", 0), 1);
    EXPECT_FLOAT_EQ(settings.GetFloat("sound_volume", 0), 1);
    // The second call finds the player already initialised, returns false and leaves the launch
    // time at the first call's value.
    EXPECT_FALSE(w.rules->CheckFirstLaunch(now.AddSeconds(50)));
    EXPECT_EQ(data->LaunchTime(), now);

    // The stored game time comes from the shared game clock and not from an argument of
    // UpdateSignOutTime, so the clock is set to 12.5 first. The sign-out date is the argument:
    // 23:00:00 plus 90 s.
    tavro::GameTime::Calculate(12.5f, now, now);
    w.rules->UpdateSignOutTime(now.AddSeconds(90));
    w.Commit();
    EXPECT_EQ(w.db.Text("SELECT sign_out_time FROM user_data"), "2024-05-01 23:01:30");
    EXPECT_EQ(w.db.Text("SELECT game_time FROM user_data"), "12.5");
    EXPECT_EQ(w.db.Scalar("SELECT inited FROM user_data"), 1);
}

TEST(ProgressClock, TheSecondsOfAFifthOfASecondTickFallOnItsFloatRounding) {
    // The rules' game time is a float advanced by 0.2: a record's second falls on ticks 6, 10, 15, 20, 26.
    RulesWorld w;
    // With 100 s left the quest cannot run out during the five seconds watched, so every change of
    // its timer marks one second taken.
    Sql(w, "INSERT INTO user_quest (event_type, event_id, level, remain_time) VALUES (2, 1, 1, 100)");
    const auto& quest = w.rules->UserQuestList().front();
    std::vector<int> ticks;
    for (int tick = 1; ticks.size() < 5; ++tick) {
        const int before = quest->RemainTime();
        w.rules->UpdateGameProgress(0.2f, kNoon.AddSeconds(0.2 * tick));
        // A second is taken only when the summed time is more than 1 past the last one. Tick 5
        // lands on 1 and waits for tick 6, but by tick 10 rounding has carried the sum just above
        // 2. Summing the time in another way or type would move these ticks.
        if (quest->RemainTime() != before) ticks.push_back(tick);
    }
    EXPECT_EQ(ticks, (std::vector<int>{6, 10, 15, 20, 26}));
}

TEST(ProgressClock, EachSecondLowersTheRunningTimersAndSavesThemOnMultiplesOfTen) {
    RulesWorld w;
    // The timers start just above 10 so that two seconds take them to or through a multiple of
    // ten: 12 ends on 10, and 11 passes 10 on its way to 9. The rows with 0 check that stopped
    // timers stay stopped.
    Sql(w, R"(
INSERT INTO user_quest (event_type, event_id, level, exp, pending_exp, remain_time) VALUES (1, 0, 1, 0, 0, 0), (2, 1, 1, 0, 0, 12);
INSERT INTO user_pet (pet_id, level, active_skill_remain_time, feed_cooldown_remain_time) VALUES (1, 1, 11, 3), (2, 1, 0, 0);
INSERT INTO user_launch_energy_config (launch_energy, active_remain_time) VALUES (1, 0), (5, 12);
)");
    auto& quests = w.rules->UserQuestList();
    auto& pets = w.rules->UserPetDict();
    auto& launchEnergies = w.rules->UserLaunchEnergyConfigDict();
    // Changes that reach the file only with a save of their row.
    quests[0]->SetPendingExp(7);
    quests[1]->SetPendingExp(8);
    DateTime now = kNoon;
    // RunOneSecond also moves now forward, so repeated calls play consecutive seconds.
    RunOneSecond(w, now);
    RunOneSecond(w, now);

    EXPECT_EQ(quests[0]->RemainTime(), 0) << "a quest out of time stands still";
    EXPECT_EQ(quests[1]->RemainTime(), 10);
    // In memory the timer is at 9 while the file keeps the 10 of the last save, so a session that
    // breaks off can lose up to nine seconds of countdown.
    EXPECT_EQ(pets.At(1)->ActiveSkillRemainTime(), 9);
    EXPECT_EQ(pets.At(1)->FeedCooldownRemainTime(), 1);
    EXPECT_TRUE(pets.At(1)->IsActive());
    EXPECT_FALSE(pets.At(2)->IsActive());
    EXPECT_EQ(launchEnergies.At(5)->ActiveRemainTime(), 10);
    EXPECT_EQ(launchEnergies.At(1)->ActiveRemainTime(), 0);

    w.Commit();
    // The pending experience shows which quest rows were written: 8 went out with the save at 10,
    // while 7 stayed in memory. A stopped timer stands at 0, also a multiple of ten, so it has to
    // be passed over before the save rule applies. The save at skill time 10 did not carry the
    // cooldown's 2 along either.
    rulestest::ExpectStored(
        w, {
               {"SELECT remain_time FROM user_quest WHERE event_type = 2", 10},
               {"SELECT pending_exp FROM user_quest WHERE event_type = 2", 8},
               {"SELECT pending_exp FROM user_quest WHERE event_type = 1", 0},  // never saved by the clock
               {"SELECT active_skill_remain_time FROM user_pet WHERE pet_id = 1", 10},
               {"SELECT feed_cooldown_remain_time FROM user_pet WHERE pet_id = 1", 3},  // 2 and 1 are not saved
               {"SELECT active_remain_time FROM user_launch_energy_config WHERE launch_energy = 5", 10},
           });
}

TEST(ProgressClock, EnergyRechargesOnItsTimerBelowTheCapOnly) {
    RulesWorld w(kProgressSeed);
    const auto& data = w.rules->UserData();
    DateTime now = kNoon;
    // Two seconds allow one plain countdown step and then one recharge.
    data->SetNextEnergyRemainTime(2);
    RunOneSecond(w, now);
    EXPECT_EQ(data->NextEnergyRemainTime(), 2) << "the runtime record made on demand has this configuration's cap, 0";

    // A cap of 60 and a period of 300 s replace the configured values for the rest of the test.
    MakeRuntime(*w.rules, 60, 300);
    data->SetUserEnergy(60);
    RunOneSecond(w, now);
    EXPECT_EQ(data->NextEnergyRemainTime(), 2) << "at the cap the timer stands still";

    // Below the cap the timer goes 2, 1 and then runs out. That moment pays the configured amount
    // of 1, 50 to 51, and starts a full period of 300 again.
    data->SetUserEnergy(50);
    RunOneSecond(w, now);
    EXPECT_EQ(data->NextEnergyRemainTime(), 1);
    RunOneSecond(w, now);
    EXPECT_EQ(data->UserEnergy(), 51);
    EXPECT_EQ(data->NextEnergyRemainTime(), 300);
}

TEST(ProgressClock, APackThatRunsOutUnboughtOwesItsFollowUpOnce) {
    RulesWorld w(kProgressSeed);
    w.rules->InitUserStoreProduct();
    const auto& data = w.rules->UserData();
    data->SetPack1StoreProductId(10);
    // Different times let the packs end in different seconds, so each follow-up can be checked
    // alone: pack 11 first, which has none, then pack 10, which owes product 20.
    data->SetPack1RemainTime(2);
    data->SetPack2StoreProductId(11);
    data->SetPack2RemainTime(1);
    DateTime now = kNoon;
    RunOneSecond(w, now);
    EXPECT_EQ(data->Pack2RemainTime(), 0);
    EXPECT_EQ(w.rules->GetInitFollowUpPackId(), 0) << "pack 11 owes no follow-up";
    EXPECT_EQ(data->Pack1RemainTime(), 1);
    RunOneSecond(w, now);
    EXPECT_EQ(data->Pack1RemainTime(), 0);
    EXPECT_EQ(data->Pack1StoreProductId(), 10) << "the map screen refills the slot, not the clock";
    EXPECT_EQ(w.rules->GetInitFollowUpPackId(), 20);
    // Reading the owed pack also clears it, so the same follow-up is handed out once and a second
    // read gives 0.
    EXPECT_EQ(w.rules->GetInitFollowUpPackId(), 0);
}

TEST(ProgressClock, TheSimulatedPlayersTimersRunOnlyAfterTheInitialTutorial) {
    {
        RulesWorld w;
        DateTime now = kNoon;
        RunOneSecond(w, now);
        // These are the full timers of a fresh record, 600 and 1800. A second has passed, yet
        // neither has dropped, because the tutorial is not finished.
        EXPECT_EQ(w.rules->UserFakePlayer()->OnlineAttackRemainTime(), 600);
        EXPECT_EQ(w.rules->UserFakePlayer()->StealRemainTime(), 1800);
    }
    RulesWorld w;
    FinishInitialTutorial(w);
    // The timers start at 11 and 1: the first crosses a saving point at 10 and the second reaches
    // 0 after one second, so the next second shows that it stops there and does not go negative.
    // The queue entry gives the online attack further down a player to use.
    Sql(w, R"(
INSERT INTO user_fake_player (attack_queue, online_attack_remain_time, steal_remain_time) VALUES (1, 11, 1);
INSERT INTO fake_player (player_id, name, map_id) VALUES (7, 'Rook', 1);
INSERT INTO fake_player_attack_queue ("index", player_id, attack_success, need_repair_count) VALUES (1, 7, 1, 1);
)");
    const auto& fakePlayer = w.rules->UserFakePlayer();
    DateTime now = kNoon;
    RunOneSecond(w, now);
    RunOneSecond(w, now);
    EXPECT_EQ(fakePlayer->OnlineAttackRemainTime(), 9);
    EXPECT_EQ(fakePlayer->StealRemainTime(), 0) << "runs down, but robs only after time away";
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT online_attack_remain_time FROM user_fake_player"), 10) << "saved on a multiple of 10";

    // One second before the end, so the next step brings the timer to 0, makes the attack and
    // starts the timer again at 600.
    fakePlayer->SetOnlineAttackRemainTime(1);
    RunOneSecond(w, now);
    EXPECT_EQ(fakePlayer->OnlineAttackRemainTime(), 600) << "the online attack set the timer back";
}

// The midnight countdown of a session: the deals move, and the new day's free spins, jackpot level and
// video count follow at once, once per date. A refresh made by the countdown swallows only a later check
// for the same date.
TEST(ProgressNewDay, MidnightDuringPlayRefreshesTheDayOnceAndTheNextDayStillRefreshes) {
    RulesWorld w(kProgressSeed);
    w.rules->InitUserDailyDeal();
    const auto& data = w.rules->UserData();
    const DateTime beforeMidnight = DateTime::FromParts(2024, 5, 1, 23, 59, 58);
    // Sign-out and now are equal, so no time away is applied; the call is needed to set the
    // countdown to the 2 s left before midnight.
    w.rules->ResumeUpdateGameTime(beforeMidnight, beforeMidnight, false);
    EXPECT_EQ(data->RemainSecondToNextDay(), 2);
    // Values that a new day would replace, so that the reset can be seen: watched videos go back
    // to 0 and the free spins are filled to 1.
    data->SetVideoButtonWatchCount(3);
    data->SetDailySpinEnergy(0);
    DateTime now = beforeMidnight;
    RunOneSecond(w, now);
    EXPECT_EQ(data->DailyDealIndex(), 1);
    RunOneSecond(w, now);  // 2024-05-02 00:00:00
    EXPECT_EQ(data->DailyDealIndex(), 2);
    EXPECT_EQ(data->RemainSecondToNextDay(), 86400);
    EXPECT_EQ(data->VideoButtonWatchCount(), 0);
    // Slot 1 pays 100 at position 1 of the cycle and 200 at position 2, so the slot's own data
    // moved together with the index.
    EXPECT_EQ(w.rules->GetUserDailyDeal(1)->CurrentRewardAmount(), 200);

    // A resume that finds a new day for the same date (a sign-out stored before that midnight) does not
    // move the deals or the day a second time.
    data->SetVideoButtonWatchCount(2);
    // By the dates alone this is a new day, 1 May to 2 May. The countdown has already handled 2
    // May, so the refresh is not repeated and the count of 2 survives.
    w.rules->ResumeUpdateGameTime(beforeMidnight, now.AddSeconds(60), false);
    EXPECT_EQ(data->DailyDealIndex(), 2);
    EXPECT_EQ(data->VideoButtonWatchCount(), 2);

    // The next day's resume refreshes again, and so does the next midnight of a session.
    w.rules->ResumeUpdateGameTime(now.AddSeconds(60), DateTime::FromParts(2024, 5, 3, 8, 0, 0), false);
    EXPECT_EQ(data->DailyDealIndex(), 1) << "the cycle of two positions wraps";
    EXPECT_EQ(data->VideoButtonWatchCount(), 0);
    // Shortens the wait: the countdown is set to its last second and now to 23:59:59 to match, so
    // one step crosses into 4 May.
    data->SetRemainSecondToNextDay(1);
    now = DateTime::FromParts(2024, 5, 3, 23, 59, 59);
    RunOneSecond(w, now);
    EXPECT_EQ(data->DailyDealIndex(), 2);
    // The countdown above refreshed 4 May, while this resume falls on 5 May. What is remembered
    // must therefore be the date that was refreshed; a plain flag left set at midnight would skip
    // this day and leave the index at 2.
    w.rules->ResumeUpdateGameTime(now, DateTime::FromParts(2024, 5, 5, 9, 0, 0), false);
    EXPECT_EQ(data->DailyDealIndex(), 1) << "a refresh at one midnight does not swallow a later day's";

    EXPECT_EQ(data->DailySpinEnergy(), 1);
    EXPECT_EQ(data->DailySpinJackpotIndex(), 1);  // no jackpot levels in this configuration
}

TEST(ProgressTimeAway, ANewSessionStartsAfterFifteenMinutesAway) {
    // Fifteen minutes are 900 s and the limit itself counts, so 899 keeps the session and 900
    // starts the second. A clock moved back by a minute is no time away.
    for (const auto& [away, sessions] : {std::pair{899.0, 1}, {900.0, 2}, {-60.0, 1}}) {
        RulesWorld w;
        w.rules->ResumeUpdateGameTime(kNoon, kNoon.AddSeconds(away), false);
        EXPECT_EQ(w.rules->UserStats()->SessionCount(), sessions) << away;
        w.Commit();
        EXPECT_EQ(w.db.Scalar("SELECT session_count FROM user_stats"), sessions) << away;
    }
}

TEST(ProgressTimeAway, TheEnergyTimerCountsDownTheTimeAwayWithItsGuards) {
    struct Case {
        const char* name;
        int timer, energy, rechargeSeconds;
        double away;
        int expectedTimer;
    };
    // The time away is taken off the timer, and an overrun eats into the next period: 100 - 250 is
    // -150, so 300 - 150 = 150 remain. An overrun of 900 is three whole periods and leaves a full
    // 300. Fractions are cut, so 0.5 s left counts as run out. At the cap an overrun of 700 gives
    // a full period, not 200.
    const Case cases[] = {
        {"still running", 500, 50, 300, 200, 300},
        {"ran out 150 s ago", 100, 50, 300, 250, 150},
        {"ran out just now", 100, 50, 300, 100, 300},
        {"half a second left counts as out", 10, 50, 300, 9.5, 300},
        {"three periods and a bit", 100, 50, 300, 1000, 300},
        {"at the cap the timer still counts down", 300, 60, 300, 1000, 300},
        {"a period of 0 counts as one second", 5, 50, 0, 7.5, 1},
    };
    for (const Case& c : cases) {
        RulesWorld w;
        MakeRuntime(*w.rules, 60, c.rechargeSeconds);
        const auto& data = w.rules->UserData();
        data->SetNextEnergyRemainTime(c.timer);
        data->SetUserEnergy(c.energy);
        w.rules->ResumeUpdateGameTime(kNoon, kNoon.AddSeconds(c.away), false);
        EXPECT_EQ(data->NextEnergyRemainTime(), c.expectedTimer) << c.name;
    }
    // A clock jump of centuries: the counters saturate, the recharge count is clamped and the timer
    // ends within one period.
    RulesWorld w;
    MakeRuntime(*w.rules, 60, 300);
    const auto& data = w.rules->UserData();
    data->SetUserEnergy(50);
    // The smallest int would overflow if the time away were subtracted from it in int arithmetic.
    // Together with a sign-out in 1800 this drives both inputs to their extremes.
    data->SetNextEnergyRemainTime(std::numeric_limits<int>::min());  // a damaged file
    w.rules->ResumeUpdateGameTime(DateTime::FromParts(1800, 1, 1), kNoon, false);
    // A range is checked and not one value: whatever the clamped numbers come to, the timer must
    // end between 1 and the period of 300.
    EXPECT_GE(data->NextEnergyRemainTime(), 1);
    EXPECT_LE(data->NextEnergyRemainTime(), 300);
}

TEST(ProgressTimeAway, TheRechargesOfTheTimeAwayAreAddedUpToTheCap) {
    RulesWorld w(kProgressSeed);
    MakeRuntime(*w.rules, 60, 300);
    const auto& data = w.rules->UserData();
    data->SetUserEnergy(55);
    data->SetNextEnergyRemainTime(100);
    // The first recharge comes after 100 s and the other 900 s hold three periods of 300, which
    // makes four. Each pays 1, so 55 becomes 59, one below the cap.
    w.rules->ResumeUpdateGameTime(kNoon, kNoon.AddSeconds(1000), false);
    EXPECT_EQ(data->UserEnergy(), 59) << "four recharges";
    EXPECT_EQ(data->NextEnergyRemainTime(), 300);
}

TEST(ProgressTimeAway, PackTimersEndAndTheirSlotsAreCheckedForTheTimeAway) {
    struct Case {
        int timer;
        double away;
        int expected;
        bool followUpOwed;
    };
    // 5 - 4.5 leaves half a second, which is cut to 0 and ends the pack. 10 - 3.7 leaves 6. A
    // timer already at 0 was not running, so it does not end a second time and owes no follow-up.
    for (const Case& c : {Case{5, 4.5, 0, true}, Case{10, 3.7, 6, false}, Case{0, 100, 0, false}}) {
        RulesWorld w(kProgressSeed);
        w.rules->InitUserStoreProduct();
        const auto& data = w.rules->UserData();
        data->SetPack1StoreProductId(10);
        data->SetPack1RemainTime(c.timer);
        w.rules->ResumeUpdateGameTime(kNoon, kNoon.AddSeconds(c.away), false);
        EXPECT_EQ(data->Pack1RemainTime(), c.expected) << c.timer;
        EXPECT_EQ(w.rules->GetInitFollowUpPackId(), c.followUpOwed ? 20 : 0) << c.timer;
    }
    // The slot is filled again at once, here with the map pack of the unlocked map 1; slot 2, whose timer
    // did not run, is left alone.
    RulesWorld w(kProgressSeed + R"(
INSERT INTO store_product (store_product_id, store_type, reward_group, purchase_type, sku) VALUES (12, 'BundlePack', 4, 'IAP', 'pack.map.1');
INSERT INTO bundle_pack_config (store_product_id, pack_type, "order", duration, slot, require_reference_id,
                                highest_purchased_iap_value) VALUES (12, 'Map', 1, 900, 1, 1, 0);
)");
    FinishInitialTutorial(w);
    // Pack 12 requires reference 1, so map 1 has to be unlocked for it to be offered.
    Sql(w, "INSERT INTO user_map (map_id, is_unlocked) VALUES (1, 1)");
    w.rules->InitUserStoreProduct();
    const auto& data = w.rules->UserData();
    data->SetPack1StoreProductId(10);
    data->SetPack1RemainTime(30);
    // The pack had 30 s left and the player is away for 60. The new pack still starts with its
    // full 900 s: the 30 s after the old one ended are not taken from it.
    w.rules->ResumeUpdateGameTime(kNoon, kNoon.AddSeconds(60), false);
    EXPECT_EQ(data->Pack1StoreProductId(), 12);
    EXPECT_EQ(data->Pack1RemainTime(), 900);
    // Refilling the slot must not lose what the old pack owed, so the follow-up is settled from
    // pack 10 although the slot now holds pack 12.
    EXPECT_EQ(w.rules->GetInitFollowUpPackId(), 20) << "the ended starter pack owes its follow-up";
    EXPECT_EQ(data->Pack2StoreProductId(), 0);
}

TEST(ProgressTimeAway, ANewCalendarDayComparesWholeDatesAndOnlyTheFreeSpinsNeedTimeToHavePassed) {
    struct Case {
        const char* name;
        DateTime signOut, now;
        bool newDay;  // the video count reset and the deals refreshed
        bool spins;   // the free spins refilled
    };
    // Comparing only the day number would miss the month and year rows, and asking for time to
    // have passed would miss the two clocks moved back across a date. Those two rows refresh the
    // day but leave the spins, so changing the clock does not refill them.
    const Case cases[] = {
        {"across midnight", DateTime::FromParts(2024, 5, 1, 23, 0, 0), DateTime::FromParts(2024, 5, 2, 1, 0, 0), true,
         true},
        {"a month away, same day number", DateTime::FromParts(2024, 5, 15, 12, 0, 0),
         DateTime::FromParts(2024, 6, 15, 12, 0, 0), true, true},
        {"a year away, same date", DateTime::FromParts(2023, 5, 1, 9, 0, 0), kNoon, true, true},
        {"the same day", DateTime::FromParts(2024, 5, 1, 1, 0, 0), kNoon, false, false},
        // The clock moved back across midnight: no time away, but a new date.
        {"clock moved back across midnight", DateTime::FromParts(2026, 3, 2, 0, 10, 0),
         DateTime::FromParts(2026, 3, 1, 23, 50, 0), true, false},
        {"clock moved back across a month", DateTime::FromParts(2024, 6, 1, 0, 10, 0),
         DateTime::FromParts(2024, 5, 31, 23, 50, 0), true, false},
        {"clock moved back within the day", DateTime::FromParts(2024, 5, 1, 13, 0, 0), kNoon, false, false},
    };
    for (const Case& c : cases) {
        RulesWorld w(kProgressSeed);
        w.rules->InitUserDailyDeal();
        const auto& data = w.rules->UserData();
        // The starting values differ from what a refresh writes, 4 against 0 and 0 against 1, so
        // an untouched value and a reset one cannot be confused.
        data->SetVideoButtonWatchCount(4);
        data->SetDailySpinEnergy(0);
        w.rules->ResumeUpdateGameTime(c.signOut, c.now, false);
        EXPECT_EQ(data->VideoButtonWatchCount(), c.newDay ? 0 : 4) << c.name;
        // One refresh moves the deals by one position however many days have passed: a month or a
        // year away also ends on 2.
        EXPECT_EQ(data->DailyDealIndex(), c.newDay ? 2 : 1) << c.name;
        // The countdown is set again from the current clock in every case, also when the date has
        // not changed.
        EXPECT_EQ(data->RemainSecondToNextDay(), static_cast<int>(c.now.SecondsToNextMidnight())) << c.name;
        w.Commit();
        // Read back from the database to show that the resume saves the new day's values and does
        // not just change them in memory.
        EXPECT_EQ(w.db.Scalar("SELECT daily_deal_index FROM user_data"), c.newDay ? 2 : 1) << c.name;
        EXPECT_EQ(w.db.Scalar("SELECT video_button_watch_count FROM user_data"), c.newDay ? 0 : 4) << c.name;
        EXPECT_EQ(data->DailySpinEnergy(), c.spins ? 1 : 0) << c.name;
    }
}

TEST(ProgressTimeAway, TimersOfLaunchEnergyPetsAndQuestsLoseTheTimeAway) {
    RulesWorld w;
    Sql(w, R"(
INSERT INTO user_quest (event_type, event_id, level, remain_time) VALUES (1, 0, 1, 0), (2, 1, 1, 10);
INSERT INTO user_pet (pet_id, level, active_skill_remain_time, feed_cooldown_remain_time) VALUES (1, 1, 5, 100), (2, 1, 0, 0);
INSERT INTO user_launch_energy_config (launch_energy, active_remain_time) VALUES (1, 0), (5, 10), (10, 4);
)");
    auto& quests = w.rules->UserQuestList();
    auto& pets = w.rules->UserPetDict();
    auto& launchEnergies = w.rules->UserLaunchEnergyConfigDict();
    // Changes made in memory only, here and to the level of pet 2 below. Each reaches the database
    // only if its row is saved, which tells the rows written by the resume from those it passed
    // over.
    quests[0]->SetPendingExp(7);
    quests[1]->SetPendingExp(8);
    pets.At(2)->SetLevel(3);
    // Half a second in the time away makes the rounding visible: 10 - 4.5 = 5.5 is stored as 5 and
    // 100 - 4.5 = 95.5 as 95. Timers of 5 and 4 both end at 0, the second without going negative.
    w.rules->ResumeUpdateGameTime(kNoon, kNoon.AddSeconds(4.5), false);

    EXPECT_EQ(quests[1]->RemainTime(), 5);
    EXPECT_EQ(pets.At(1)->ActiveSkillRemainTime(), 0);
    EXPECT_EQ(pets.At(1)->FeedCooldownRemainTime(), 95);
    // Pet 1 still counts as active with its skill time at 0 and 95 s of cooldown left.
    EXPECT_TRUE(pets.At(1)->IsActive());
    EXPECT_FALSE(pets.At(2)->IsActive());
    EXPECT_EQ(launchEnergies.At(5)->ActiveRemainTime(), 5);
    EXPECT_EQ(launchEnergies.At(10)->ActiveRemainTime(), 0);
    w.Commit();
    rulestest::ExpectStored(
        w, {
               {"SELECT remain_time FROM user_quest WHERE event_type = 2", 5},
               {"SELECT pending_exp FROM user_quest WHERE event_type = 2", 8},
               {"SELECT pending_exp FROM user_quest WHERE event_type = 1", 0},  // not running: not saved
               {"SELECT feed_cooldown_remain_time FROM user_pet WHERE pet_id = 1", 95},
               {"SELECT level FROM user_pet WHERE pet_id = 2", 1},  // no timer running: not saved
               {"SELECT active_remain_time FROM user_launch_energy_config WHERE launch_energy = 10", 0},
           });
}

TEST(ProgressTimeAway, TheSimulatedPlayersRobAndAttackForTheTimeAwayAfterTheInitialTutorial) {
    {
        RulesWorld w;
        // 4000 s would be enough to run out the 1800 s steal timer, so an unchanged timer shows
        // that the tutorial check comes first.
        w.rules->ResumeUpdateGameTime(kNoon, kNoon.AddSeconds(4000), false);
        EXPECT_EQ(w.rules->UserFakePlayer()->StealRemainTime(), 1800) << "before the tutorial nothing moves";
    }
    {
        // An offline attack interval of 0 makes no attacks, with a warning; the steal timer still counts.
        RulesWorld w(std::string(testing_support::kSmallSeed) +
                     R"(INSERT INTO general_config ("key", "value") VALUES ('FakePlayerOfflineAttackInterval', 0);)");
        FinishInitialTutorial(w);
        engine::LogCapture log;
        // The interval of 0 must be caught before the time away is divided into attacks. The steal
        // timer does not depend on it: 1800 - 1000.7 = 799.3, cut to 799.
        w.rules->ResumeUpdateGameTime(kNoon, kNoon.AddSeconds(1000.7), false);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "FakePlayerOfflineAttackInterval 0 is not above 0; no offline attacks"));
        EXPECT_EQ(w.rules->UserFakePlayer()->StealRemainTime(), 799);
    }
    RulesWorld w(kProgressSeed + R"(
INSERT INTO fake_player (player_id, name, map_id) VALUES (7, 'Rook', 1);
INSERT INTO fake_player_attack_queue ("index", player_id, attack_success, need_repair_count) VALUES (1, 7, 1, 1);
)");
    FinishInitialTutorial(w);
    // With 100 s left the robbery falls well inside the 3700 s away. The ten history rows have
    // type 0, so the filter for failed attacks further down does not count them.
    Sql(w, R"(
INSERT INTO user_fake_player (attack_queue, online_attack_remain_time, steal_remain_time) VALUES (1, 600, 100);
INSERT INTO user_history (history_type, player_id, coin_amount, history_trigger_time) VALUES
  (0, 0, 0, '0001-01-01 00:00:00'), (0, 0, 0, '0001-01-01 00:00:00'), (0, 0, 0, '0001-01-01 00:00:00'),
  (0, 0, 0, '0001-01-01 00:00:00'), (0, 0, 0, '0001-01-01 00:00:00'), (0, 0, 0, '0001-01-01 00:00:00'),
  (0, 0, 0, '0001-01-01 00:00:00'), (0, 0, 0, '0001-01-01 00:00:00'), (0, 0, 0, '0001-01-01 00:00:00'),
  (0, 0, 0, '0001-01-01 00:00:00');
)");
    // Five shields are more than the two attacks need, so both are blocked and recorded as
    // AttackFail.
    w.rules->UserData()->SetUserShield(5);
    // 3700 s hold two whole intervals of 1800, and the last 100 s make no attack. Now is 13:01:40,
    // so the two dates are 12:01:40 and 12:31:40.
    w.rules->ResumeUpdateGameTime(kNoon, kNoon.AddSeconds(3700), false);
    EXPECT_EQ(w.rules->UserFakePlayer()->StealRemainTime(), 1800) << "the robbery set the timer back";
    // Two attacks of the 1,800-second interval, dated 3,600 and 1,800 seconds back; shields block them.
    std::vector<std::string> times;
    for (const auto& row : w.rules->UserHistoryList())
        if (row->HistoryType() == kvx::HistoryType::AttackFail) times.push_back(row->HistoryTriggerTime().ToString());
    // Sorted so that the check depends on the dates and not on the order in which the history
    // keeps its rows.
    std::sort(times.begin(), times.end());
    EXPECT_EQ(times, (std::vector<std::string>{"2024-05-01 12:01:40", "2024-05-01 12:31:40"}));
}

TEST(ProgressTimeAway, TheClockAppliesTheTimeAwayAtStartAndAtEveryResume) {
    RulesWorld w;
    auto& clock = engine::GameObject::Create("TimeManager").AddComponent<kvx::TimeManager>();
    clock.UTCTimestampLink = "http://time.test";
    constexpr std::int64_t kStart = 1714564800;  // 2024-05-01 12:00:00 UTC
    auto answer = [&](std::int64_t seconds) {
        // Drops the previous answer first, so the next request gets the new time and not one left
        // over from an earlier step.
        w.harness.Net()->ClearScript();
        w.harness.Net()->ScriptStatus("http://time.test/1_0_0/", 200, std::to_string(seconds), 1);
    };
    // The answer has to be scripted before Init, which asks for the time; the frame that follows
    // lets the reply be handled.
    answer(kStart);
    clock.Init({});
    w.harness.RunFrames(1);
    EXPECT_EQ(w.rules->UserStats()->SessionCount(), 1) << "a first launch has no time away";
    EXPECT_EQ(w.rules->UserData()->RemainSecondToNextDay(), 12 * 3600);

    // Each pause stores the clock's time (0.2 s after the resume's server time); each resume applies the
    // time since then.
    for (const auto& [serverSeconds, sessions] : {std::pair{kStart + 600, 1}, {kStart + 1600, 2}}) {
        // The pause stores the sign-out time, so it must come before the new server time is
        // scripted. The first resume is 600 s after the start, below the 900 s of a new session.
        // The second is 1600 s after the start but about 999.8 s after the last pause, which is
        // enough.
        w.harness.Pause();
        answer(serverSeconds);
        w.harness.Resume();
        w.harness.RunFrames(1);
        EXPECT_EQ(w.rules->UserStats()->SessionCount(), sessions) << serverSeconds - kStart;
        // The countdown follows the server time at each resume: 43200 - 600 = 42600 at the first
        // and 43200 - 1600 = 41600 at the second.
        EXPECT_EQ(w.rules->UserData()->RemainSecondToNextDay(), 12 * 3600 - (serverSeconds - kStart));
    }
}

}  // namespace
