// Scripted runs on the daily spin: `aim` holds the daily-spin arrow until the next launch, each ball prints
// its line at its payout, and a ball that has not reached a pocket 60 s of game time after its launch fails
// the run.
#include "devtools/script/ScriptRunner.h"
#include "rules/TimeManager.h"
#include "screens/collections/dailyspin/DailySpinWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using dailyspintest::DailySpinWorld;

// The opened daily spin with the game clock registered; `between(frame)` runs after each frame of the run.
struct ScriptSpin {
    ScriptSpin() {
        tavro::SC::RegisterSingleton(
            tavro::ShareComponent(engine::GameObject::Create("TimeManager").AddComponent<kvx::TimeManager>()));
        w.Open();
    }
    int Run(std::string_view text, const std::function<void(int)>& between, int maxFrames = 6000) {
        auto lines = kvx::script::ParseScript(text, "test");
        if (!lines) return 2;
        kvx::script::ScriptRunner runner(w.platform(), std::move(*lines));
        for (int i = 0; i < maxFrames && !runner.Advance(); ++i) {
            w.harness().RunFrames(1);
            between(i);
        }
        return runner.Finish();
    }
    float ArrowDegrees() { return w.launcher->ShootArrow->LocalEulerAngles().z; }

    DailySpinWorld w;
};

TEST(DailySpinSteps, AimHoldsTheArrowUntilTheLaunchAndTheBallPrintsItsLineAtItsPayout) {
    ScriptSpin s;
    float atPress = 0, afterLaunch = 0;
    const int code = s.Run("aim 250\nwait 0.5\nwait-log \"daily spin ball 1:\" timeout 30\n", [&](int frame) {
        if (frame == 20) {
            atPress = s.ArrowDegrees();
            s.w.Press();
        }
        if (frame == 40) afterLaunch = s.ArrowDegrees();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FLOAT_EQ(atPress, 250) << "the swing stays paused from the aim to the launch";
    EXPECT_NE(afterLaunch, 250) << "and sweeps on after it";
    EXPECT_TRUE(s.w.Logged("daily spin ball 1: spin free, mode normal, pocket "));
    EXPECT_TRUE(s.w.Logged(", bonus none"));
    EXPECT_TRUE(s.w.Logged("script: 3 passed, 0 failed"));
}

TEST(DailySpinSteps, ABallThatHasNotReachedAPocket60SecondsAfterItsLaunchFailsTheRun) {
    ScriptSpin s;
    const int code = s.Run("aim 270\nwait 70\n", [&](int frame) {
        if (frame != 2) return;
        s.w.Press();
        s.w.HoldBall();
    });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(s.w.Logged("daily spin ball 1 has not reached a pocket 60 s of game time after its launch; the ball is at ("));
    EXPECT_FALSE(s.w.Logged("daily spin ball 1: spin"));
    EXPECT_TRUE(s.w.Logged("script: 1 passed, 1 failed"));
}

}  // namespace
