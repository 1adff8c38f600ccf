// Progress over game time as far as the clock needs it: the step with its skip and one-second rule, the
// first launch, the sign-out and the time away.
#include "RulesWorld.h"
#include "engine/Platform.h"
#include "framework/GameTime.h"

#include <gtest/gtest.h>

namespace {

using kvx::UserService;
using rulestest::RulesWorld;
using tavro::DateTime;

TEST(Progress, AStepIsSkippedWhileAnotherHoldsTheLock) {
    RulesWorld w;
    const DateTime now = DateTime::FromParts(2024, 5, 1, 12, 0, 0);
    ASSERT_TRUE(w.rules->GameProgressLock().TryEnter());
    w.rules->UpdateGameProgress(0.2f, now);
    EXPECT_FLOAT_EQ(w.rules->CurrentGameTime(), 0);
    EXPECT_TRUE(w.rules->CurrentDateTime().IsEmpty());
    w.rules->GameProgressLock().Exit();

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
    const Case cases[] = {
        {1.0f, 0.0f, false, 0.0f},                            // exactly one second: not yet
        {1.2f, 0.0f, true, 1.0f},  {2.0f, 0.0f, true, 1.0f},  // a gap of two still catches up one second
        {2.5f, 0.0f, true, 2.5f},                             // a longer gap is dropped
        {0.5f, 3.0f, false, 3.0f},
    };
    for (const Case& c : cases) {
        float last = c.last;
        EXPECT_EQ(UserService::TakeOneSecond(c.now, last), c.taken) << c.now << " " << c.last;
        EXPECT_FLOAT_EQ(last, c.after) << c.now << " " << c.last;
    }
}

TEST(Progress, TimeAwayIsNeverNegativeUnknownOrBeyondTheLimit) {
    const DateTime now = DateTime::FromParts(2024, 5, 1, 12, 0, 0);
    EXPECT_DOUBLE_EQ(UserService::TimeAwaySeconds(now.AddSeconds(-3700), now), 3700);
    EXPECT_DOUBLE_EQ(UserService::TimeAwaySeconds(now.AddSeconds(60), now), 0) << "clock moved back";
    EXPECT_DOUBLE_EQ(UserService::TimeAwaySeconds(DateTime(), now), 0) << "no sign-out stored yet";
    EXPECT_DOUBLE_EQ(UserService::TimeAwaySeconds(DateTime::FromParts(1900, 1, 1), now),
                     UserService::kMaxTimeAwaySeconds);
}

TEST(Progress, TheFirstLaunchRunsOnceAndTheSignOutStoresTheGameTime) {
    RulesWorld w;
    const DateTime now = DateTime::FromParts(2024, 5, 1, 23, 0, 0);
    EXPECT_TRUE(w.rules->CheckFirstLaunch(now));
    const auto& data = w.rules->UserData();
    EXPECT_TRUE(data->Inited());
    EXPECT_EQ(data->LaunchTime(), now);
    EXPECT_EQ(data->SignOutTime(), now);
    EXPECT_EQ(data->RemainSecondToNextDay(), 3600);
    auto& settings = w.harness.GetPlatform().GetSettings();
    EXPECT_FLOAT_EQ(settings.GetFloat("music_volume", 0), 1);
    EXPECT_FLOAT_EQ(settings.GetFloat("sound_volume", 0), 1);
    EXPECT_FALSE(w.rules->CheckFirstLaunch(now.AddSeconds(50)));
    EXPECT_EQ(data->LaunchTime(), now);

    tavro::GameTime::Calculate(12.5f, now, now);
    w.rules->UpdateSignOutTime(now.AddSeconds(90));
    w.Commit();
    EXPECT_EQ(w.db.Text("SELECT sign_out_time FROM user_data"), "2024-05-01 23:01:30");
    EXPECT_EQ(w.db.Text("SELECT game_time FROM user_data"), "12.5");
    EXPECT_EQ(w.db.Scalar("SELECT inited FROM user_data"), 1);
}

}  // namespace
