// The local notifications at a pause: the four reminders of the player's state with their texts and fire
// times, none before the initial tutorial is finished, and all of them cancelled at a resume, those the
// phone has shown already too; the phone stand-in's channel, shown state and log lines.
#include "engine/core/Log.h"
#include "online/NotificationService.h"
#include "rules/UserService.h"
#include "sdk/LocalNotificationSdk.h"
#include "support/GameState.h"
#include "support/Harness.h"
#include "support/RulesWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Recharges of 3 energy; the texts of the five notification types; the initial tutorial step.
constexpr std::string_view kNotificationSeed = R"(
INSERT INTO general_config ("key", "value") VALUES
  ('EnergyRechargeAmount', 3), ('FakePlayerOfflineAttackInterval', 1200.7), ('FakePlayerStealInterval', 1800);
INSERT INTO notification_text (notification_text_type, text_en, text_fr) VALUES
  ('AttackedSuccess', 'Your kingdom was attacked!', 'x'), ('AttackedFail', 'Your shield held!', 'x'),
  ('Stolen', 'Someone stole your coins!', 'x'), ('EnergyRefilled', 'Your energy is full!', 'x'),
  ('EnergyHalfRefilled', 'Your energy is at 25!', 'x');
INSERT INTO fake_player_attack_queue ("index", player_id) VALUES (1, 7);
INSERT INTO fake_player_steal_queue ("index", steal_value_type) VALUES (1, 1);
INSERT INTO tutorial (tutorial_id) VALUES (501);
)";

// The rules after the tutorial step and with the runtime record (an energy cap of 40, recharges every
// 300 s), and the notification service on them.
struct NotificationWorld : rulestest::RulesWorld {
    // The base class runs the seed while it is constructed, with `extraSeed` after the common
    // rows, so an extra UPDATE can change a row that the common seed has just inserted.
    explicit NotificationWorld(bool initialTutorialFinished, std::string_view extraSeed = {})
        : RulesWorld(std::string(kNotificationSeed) + std::string(extraSeed)) {
        // The finished step must be in the table before InitUserTutorial runs. Without the row,
        // step 501 counts as open and a pause schedules nothing.
        if (initialTutorialFinished)
            db.Connection().Execute("INSERT INTO user_tutorial (tutorial_id, action_type) VALUES (501, 'Finished')");
        rules->InitUserTutorial();
        // The runtime record is built by hand. Its cap of 40 and period of 300 s are the figures
        // behind the expected energy seconds in the tests below.
        rules->UserRuntime = std::make_shared<kvx::UserRuntime>();
        rules->UserRuntime->SetTotalEnergy(40);
        rules->UserRuntime->SetEnergyRechargeTime(300);
        notifications.Init(rules);
    }
    // Pauses on a phone clock that stands still, and answers the scheduled notifications as
    // "<title> @<seconds from the pause>".
    std::vector<std::string> Schedule() {
        // Being constexpr, kNow can be read in the clock lambda without a capture. The same value
        // is subtracted from each fire time below, so the answers are plain offsets such as 1200.
        constexpr std::int64_t kNow = 1'700'000'000;
        sdk::LocalNotificationSdk::Instance().SetClockForTests([] { return kNow; });
        notifications.ScheduleLocalNotification();
        std::vector<std::string> out;
        // The channel, the icon and the empty text are checked here for each entry, which leaves
        // the callers to compare titles and offsets alone.
        for (const auto& s : sdk::LocalNotificationSdk::Instance().ScheduledNotifications()) {
            EXPECT_EQ(s.ChannelId, "quorvell");
            EXPECT_EQ(s.Notification.LargeIcon, "icon_0");
            EXPECT_EQ(s.Notification.Text, "");
            out.push_back(s.Notification.Title + " @" + std::to_string(s.Notification.FireTimeUtc - kNow));
        }
        return out;
    }

    // As a member of the derived struct, the service is destroyed before the base class and the
    // rules it was initialised with.
    kvx::NotificationService notifications;
};

// Each case sets the player's state in a world of its own and compares the whole list, so an extra
// reminder or another order fails as well as a wrong time.
TEST(Notifications, APauseSchedulesTheRemindersOfThePlayersStateWithTheirTexts) {
    struct Case {
        const char* name;
        int energy, shields, nextRecharge, stealRemain;
        std::vector<std::string> expected;
    };
    // A shield switches the attack text from the success to the failure one. The attack offset is
    // the seeded 1200.7 cut to 1200. With 30 energy, 4 recharges take 50 + 3 * 300 = 950 s. A
    // steal time of 0 still gives a reminder, at the moment of the pause. At the cap the running
    // 300 s are ignored and no energy reminder comes.
    const Case cases[] = {
        // 33 missing to the cap: 11 recharges, the running 100 s and 10 periods; 18 to 25: 6 recharges.
        {"low energy, no shield",
         7,
         0,
         100,
         900,
         {"Your kingdom was attacked! @1200", "Someone stole your coins! @900", "Your energy is full! @3100",
          "Your energy is at 25! @1600"}},
        // 10 missing to the cap: 4 recharges (rounded up); already above 25.
        {"a shield, energy above 25",
         30,
         1,
         50,
         0,
         {"Your shield held! @1200", "Someone stole your coins! @0", "Your energy is full! @950"}},
        // One missing: one recharge, the running timer alone.
        {"one below the cap",
         39,
         0,
         20,
         60,
         {"Your kingdom was attacked! @1200", "Someone stole your coins! @60", "Your energy is full! @20"}},
        {"at the cap", 40, 2, 300, 1800, {"Your shield held! @1200", "Someone stole your coins! @1800"}},
    };
    for (const Case& c : cases) {
        NotificationWorld w(true);
        auto& data = *w.rules->UserData();
        data.SetUserEnergy(c.energy);
        data.SetUserShield(c.shields);
        data.SetNextEnergyRemainTime(c.nextRecharge);
        w.rules->UserFakePlayer()->SetStealRemainTime(c.stealRemain);
        // The capture opens after the world is set up, so what it holds comes from the pause and
        // not from Init.
        engine::LogCapture log;
        EXPECT_EQ(w.Schedule(), c.expected) << c.name;
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, "pause game, schedule notifications")) << c.name;
        // The logged cycles are checked for the first case alone, the one that gets both energy
        // reminders: 33 / 3 = 11 and 18 / 3 = 6.
        if (c.energy == 7) {
            EXPECT_TRUE(log.Has(engine::LogLevel::Info, "remain energy cycle = 11, remain time = 3100"));
            EXPECT_TRUE(log.Has(engine::LogLevel::Info, "to 25 energy remain energy cycle = 6, remain time = 1600"));
        }
    }
}

// The first world lives in a block of its own, so it is gone before the second one is built.
TEST(Notifications, NothingIsScheduledBeforeTheInitialTutorialAndAResumeCancelsEverything) {
    {
        NotificationWorld w(false);
        // An energy of 0 would bring both energy reminders to a player past the tutorial, so the
        // empty list below is due to the open tutorial step.
        w.rules->UserData()->SetUserEnergy(0);
        EXPECT_TRUE(w.Schedule().empty());
        // Init accounts for the channel and the first cancel, the pause for the second. The pause
        // therefore cancels before it finds that the tutorial is open.
        EXPECT_EQ(sdk::LocalNotificationSdk::Instance().Calls(),
                  (std::vector<std::string>{"channel quorvell", "cancel all", "cancel all"}));
    }
    NotificationWorld played(true);
    played.rules->UserData()->SetUserEnergy(0);
    // Four are the attack, the steal, the full energy and the 25 energy reminders. If the second
    // pause did not cancel first, its count would be 8.
    EXPECT_EQ(played.Schedule().size(), 4u);
    // A second pause replaces what the first scheduled.
    EXPECT_EQ(played.Schedule().size(), 4u);
    engine::LogCapture log;
    played.notifications.CancelLocalNotification();
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "resume game, cancel all notifications"));
    EXPECT_TRUE(sdk::LocalNotificationSdk::Instance().ScheduledNotifications().empty());
}

// The recharge amount is read as a whole number, so 0.5 becomes 0. The number of recharges is a
// division by that amount, which is why the service has to leave the energy part out.
TEST(Notifications, AQueueCursorPastItsQueueIsPutBackAndARechargeOfNoEnergySkipsTheEnergyReminders) {
    NotificationWorld w(true, R"(UPDATE general_config SET "value" = 0.5 WHERE "key" = 'EnergyRechargeAmount';)");
    // Both seeded queues hold one row with index 1, so a cursor of 9 points past the end of each.
    w.rules->UserFakePlayer()->SetAttackQueue(9);
    w.rules->UserFakePlayer()->SetStealQueue(9);
    w.rules->UserData()->SetUserEnergy(0);
    engine::LogCapture log;
    // The attack and steal reminders still come, because the refused recharge amount concerns the
    // energy part alone. The steal time is not set here, and the expected 1800 equals the seeded
    // steal interval.
    EXPECT_EQ(w.Schedule(),
              (std::vector<std::string>{"Your kingdom was attacked! @1200", "Someone stole your coins! @1800"}));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "EnergyRechargeAmount 0 is not above 0; no energy notifications"));
    // The corrected cursors are stored in the player's record, not just used for this one pause.
    EXPECT_EQ(w.rules->UserFakePlayer()->AttackQueue(), 1);
    EXPECT_EQ(w.rules->UserFakePlayer()->StealQueue(), 1);
}

// The first recharge costs the rest of the running timer and each further one a full period: 7
// missing at 3 a recharge are 3 recharges, 100 + 2 * 300 = 700 s.
TEST(Notifications, TheEnergySecondsRoundTheRechargesUp) {
    struct Case {
        int missing, amount, next, period, cycles;
        std::int64_t seconds;
    };
    // An exact division adds no recharge: 6 missing give 2, hence 400 s. The last case gives
    // 99,999 * 100,000 = 9,999,900,000 s, more than 32 bits hold, so the product has to be formed
    // in 64 bits.
    for (const Case& c : {Case{7, 3, 100, 300, 3, 700}, Case{6, 3, 100, 300, 2, 400}, Case{1, 3, 100, 300, 1, 100},
                          Case{3, 3, 40, 300, 1, 40}, Case{100000, 1, 0, 100000, 100000, 9'999'900'000}}) {
        int cycles = 0;
        EXPECT_EQ(kvx::NotificationService::EnergySeconds(c.missing, c.amount, c.next, c.period, cycles), c.seconds)
            << c.missing << " missing, " << c.amount << " a recharge";
        EXPECT_EQ(cycles, c.cycles);
    }
}

// The target of 25 is not limited by the cap. With a cap of 20 and 10 energy, the full reminder
// comes at 100 + 3 * 300 = 1000 s and the one for 25 at 100 + 4 * 300 = 1300 s.
TEST(Notifications, BelowACapOf25BothEnergyRemindersComeTheOneFor25AfterTheOneForTheCap) {
    NotificationWorld w(true);
    auto& phone = sdk::LocalNotificationSdk::Instance();
    phone.SetClockForTests([] { return std::int64_t{1'700'000'000}; });
    w.rules->UserRuntime->SetTotalEnergy(20);
    auto& data = *w.rules->UserData();
    data.SetUserEnergy(10);
    data.SetUserShield(0);
    data.SetNextEnergyRemainTime(100);
    w.rules->UserFakePlayer()->SetStealRemainTime(900);
    engine::LogCapture log;
    // The service is called directly because the log is the subject here. The whole list of lines
    // is compared, which also fixes that the cancel comes before the first scheduling.
    w.notifications.ScheduleLocalNotification();
    // 10 to the cap: 4 recharges of 3; 15 to 25: 5 recharges.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "pause game, schedule notifications",
                               "local notifications: cancel all (0 scheduled, 0 shown)",
                               "local notifications: scheduled \"Your kingdom was attacked!\" in 1200 s on quorvell",
                               "local notifications: scheduled \"Someone stole your coins!\" in 900 s on quorvell",
                               "remain energy cycle = 4, remain time = 1000",
                               "local notifications: scheduled \"Your energy is full!\" in 1000 s on quorvell",
                               "to 25 energy remain energy cycle = 5, remain time = 1300",
                               "local notifications: scheduled \"Your energy is at 25!\" in 1300 s on quorvell",
                           }));
    ASSERT_EQ(phone.ScheduledNotifications().size(), 4u);
    EXPECT_EQ(phone.ScheduledNotifications()[3].Notification.FireTimeUtc, 1'700'001'300);
}

TEST(Notifications, AResumeCancelsTheScheduledAndTheShownNotifications) {
    NotificationWorld w(true);
    auto& phone = sdk::LocalNotificationSdk::Instance();
    phone.SetClockForTests([] { return std::int64_t{1'700'000'000}; });
    w.rules->UserData()->SetUserEnergy(40);  // at the cap
    w.rules->UserFakePlayer()->SetStealRemainTime(900);
    w.notifications.ScheduleLocalNotification();
    ASSERT_EQ(phone.ScheduledNotifications().size(), 2u);
    // The steal reminder is due at 900 s. One second earlier shows nothing, while the exact second
    // counts as due.
    phone.FireDue(1'700'000'899);
    EXPECT_TRUE(phone.ShownNotifications().empty()) << "not yet";
    phone.FireDue(1'700'000'900);
    ASSERT_EQ(phone.ShownNotifications().size(), 1u);
    EXPECT_EQ(phone.ShownNotifications()[0].Notification.Title, "Someone stole your coins!");
    // A fired notification moves from the scheduled list to the shown one. The attack reminder,
    // due at 1200 s, stays scheduled, so the resume meets one of each kind.
    EXPECT_EQ(phone.ScheduledNotifications().size(), 1u);

    engine::LogCapture log;
    w.notifications.CancelLocalNotification();
    // The counts in the line are those found before the lists are emptied.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"resume game, cancel all notifications",
                                                     "local notifications: cancel all (1 scheduled, 1 shown)"}));
    EXPECT_TRUE(phone.ScheduledNotifications().empty());
    EXPECT_TRUE(phone.ShownNotifications().empty());
}

TEST(Notifications, InitRegistersTheChannelAndCancelsEverything) {
    testing_support::GameState state;
    engine::Harness h;
    auto& phone = sdk::LocalNotificationSdk::Instance();
    // A channel with the same id but another name and importance is registered first. Init has to
    // replace it, since one channel with the new values is expected below.
    phone.RegisterChannel({"quorvell", "old name", 1, ""});
    phone.SendNotification({"left over", "", "", 0}, "quorvell");
    // The left-over notification has fire time 0, so it is already shown when Init runs and has to
    // be cleared from the shown list.
    phone.FireDue(0);
    kvx::NotificationService notifications;
    notifications.Init(nullptr);
    notifications.ScheduleLocalNotification();  // no rules service: nothing to schedule
    ASSERT_EQ(phone.Channels().size(), 1u);
    EXPECT_EQ(phone.Channels()[0].Id, "quorvell");
    EXPECT_EQ(phone.Channels()[0].Name, "Quorvell");
    EXPECT_EQ(phone.Channels()[0].Importance, 4);
    EXPECT_EQ(phone.Channels()[0].Description, "Quorvell Notifications");
    EXPECT_TRUE(phone.ShownNotifications().empty());
    // Sending to a channel that is not registered answers -1 and logs a warning.
    EXPECT_EQ(phone.SendNotification({"x", "", "", 0}, "elsewhere"), -1);
    EXPECT_TRUE(h.Log().Has(engine::LogLevel::Warning, "local notifications: no channel elsewhere"));
}

}  // namespace
