/*
 * Checks how the static GameTime state turns a sign-out moment and the current moment into time
 * away, and how that joins the stored game time. Calculate takes Time as StartTime, so Time and
 * TimeScale must be set before it runs.
 */
#include "framework/GameTime.h"

#include <gtest/gtest.h>

namespace {

using tavro::DateTime;
using tavro::GameTime;

class GameTimeTest : public ::testing::Test {
protected:
    // GameTime is static state, so values set by one test would reach the next without a reset on
    // both sides.
    void SetUp() override { GameTime::ResetForTests(); }
    void TearDown() override { GameTime::ResetForTests(); }
};

TEST_F(GameTimeTest, AddsScaledTimeAwayToTheStoredGameTime) {
    GameTime::Time = 12.0f;
    GameTime::TimeScale = 1.0f;
    const DateTime signOut = DateTime::FromParts(2024, 5, 1, 10, 0, 0);
    GameTime::Calculate(500.0f, signOut, signOut.AddSeconds(3600));
    EXPECT_TRUE(GameTime::Calculated);
    EXPECT_EQ(GameTime::ElapsedOfflineGameTime, 3600.0f);
    EXPECT_EQ(GameTime::StartTime, 12.0f);
    // 500 stored + 3600 away + (12 - 12) played = 4100; once Time moves to 20, the played part is
    // 8.
    EXPECT_EQ(GameTime::CurrentGameTime(), 4100.0f);
    // Only a clock that keeps Time current makes the played time count.
    GameTime::Time = 20.0f;
    EXPECT_EQ(GameTime::CurrentGameTime(), 4108.0f);

    GameTime::TimeScale = 2.0f;
    EXPECT_EQ(GameTime::GetElapsedOfflineGameTime(signOut, signOut.AddSeconds(10)), 20.0f);
    GameTime::Reset();
    EXPECT_FALSE(GameTime::Calculated);
}

TEST_F(GameTimeTest, ClockSetBackGivesNoTimeAwayAndTheEmptySignOutCountsFromYearOne) {
    GameTime::TimeScale = 1.0f;
    const DateTime now = DateTime::FromParts(2024, 5, 1);
    GameTime::Calculate(100.0f, now.AddSeconds(60), now);
    EXPECT_EQ(GameTime::ElapsedOfflineGameTime, 0.0f);
    EXPECT_EQ(GameTime::CurrentGameTime(), 100.0f);

    GameTime::Calculate(0.0f, DateTime(), now);
    // Near 6.4e10 neighbouring floats lie 4096 apart, so the exact seconds are narrowed to float
    // before comparing.
    EXPECT_FLOAT_EQ(GameTime::ElapsedOfflineGameTime, static_cast<float>((now - DateTime()).TotalSeconds()));
    EXPECT_GT(GameTime::ElapsedOfflineGameTime, 6.3e10f);
}

}  // namespace
