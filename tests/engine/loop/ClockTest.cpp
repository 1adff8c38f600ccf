/*
 * Runs frames through a Harness, or straight through Clock::BeginFrame, and checks how game time,
 * real time and fixed steps follow from whole ticks. A tick is 1/300 s, a default frame 5 ticks
 * and a default fixed step 6, which is where the expected step counts come from. StepCounter sits
 * in the FixedStep phase and StepsPerFrame reads it after each frame, so a test has to add the
 * counter before it calls that helper.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Systems.h"
#include "engine/loop/Task.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts the fixed steps of each frame.
class StepCounter final : public engine::LoopSystem {
public:
    int steps = 0;
    // Keeps the delta seen by the latest step; -1 means that no step has run yet.
    float fixedDelta = -1;
    void Run(engine::LoopPhase, const engine::Clock& clock) override {
        ++steps;
        fixedDelta = clock.DeltaTime();
    }
};

// Sets the counter to zero before each frame, because Run is not called at all in a frame without
// steps and the old count would stand. Find has to return a counter, so the platform must already
// own one.
std::vector<int> StepsPerFrame(engine::Harness& h, int frames) {
    auto* counter = h.GetPlatform().GetSystems().Find<StepCounter>();
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
        counter->steps = 0;
        h.RunFrames(1);
        out.push_back(counter->steps);
    }
    return out;
}

TEST(Clock, FixedStepsRepeatFiveInEverySixFrames) {
    engine::Harness h;
    h.GetPlatform().GetSystems().Add<StepCounter>({engine::LoopPhase::FixedStep});
    auto steps = StepsPerFrame(h, 60);
    // Each frame brings 5 ticks and a step costs 6, so the ticks left over run 5, 4, 3, 2, 1, 0:
    // the first frame of six falls short and each of the next five affords one step. After six
    // frames nothing is left and the pattern starts again.
    for (int start = 0; start + 6 <= 60; start += 6) {
        std::vector<int> window(steps.begin() + start, steps.begin() + start + 6);
        EXPECT_EQ(window, (std::vector<int>{0, 1, 1, 1, 1, 1})) << "frames from " << start;
    }
    EXPECT_FLOAT_EQ(h.GetPlatform().GetSystems().Find<StepCounter>()->fixedDelta, 0.02f);
    // 60 frames of 1/60 s: exactly one second, counted in ticks rather than summed floats.
    EXPECT_EQ(h.GetClock().UnscaledTicks(), 300);
    EXPECT_DOUBLE_EQ(h.GetClock().UnscaledTime(), 1.0);
    EXPECT_DOUBLE_EQ(h.GetClock().Time(), 1.0);
    EXPECT_EQ(h.GetClock().FrameCount(), 60);
}

TEST(Clock, TimeScaleHundredRunsAllItsStepsAndZeroRunsNone) {
    engine::Harness h;
    h.GetPlatform().GetSystems().Add<StepCounter>({engine::LoopPhase::FixedStep});
    h.GetClock().SetTimeScale(100);
    auto steps = StepsPerFrame(h, 6);
    int total = 0;
    // A frame is worth 500 game ticks, that is 83 steps and 2 ticks over. The remainder is
    // carried: 500 gives 83, 502 gives 83 and 504 gives 84, twice over in six frames.
    for (int s : steps) {
        EXPECT_TRUE(s == 83 || s == 84) << s;
        total += s;
    }
    EXPECT_EQ(total, 500);  // 6 frames x 1/60 s x 100 / 0.02 s
    EXPECT_FLOAT_EQ(h.GetClock().DeltaTime(), 100.0f / 60.0f);

    h.GetClock().SetTimeScale(0);
    double gameTime = h.GetClock().Time();
    double realTime = h.GetClock().UnscaledTime();
    EXPECT_EQ(StepsPerFrame(h, 30), std::vector<int>(30, 0));
    // Compared exactly, since a scale of zero must not move game time by even a rounding error,
    // while 30 frames still add half a second of real time.
    EXPECT_EQ(h.GetClock().Time(), gameTime);
    EXPECT_DOUBLE_EQ(h.GetClock().UnscaledTime(), realTime + 0.5);
    EXPECT_EQ(h.GetClock().DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(h.GetClock().UnscaledDeltaTime(), 1.0f / 60.0f);
}

TEST(Clock, StepCapDropsTheRestOfAFrame) {
    engine::Harness h;
    h.GetPlatform().GetSystems().Add<StepCounter>({engine::LoopPhase::FixedStep});
    h.GetClock().SetMaximumFixedStepsPerFrame(10);
    h.GetClock().SetTimeScale(100);
    // At this scale 83 or 84 steps fall due in a frame, so the cap of 10 decides the count in each
    // of the three.
    EXPECT_EQ(StepsPerFrame(h, 3), (std::vector<int>{10, 10, 10}));
}

TEST(Clock, ScaledTimeAddsUpExactly) {
    engine::Harness h;
    // Half of a 5-tick frame is 2.5 ticks, so the clock has to keep fractions of a tick for 120
    // frames to give exactly one second.
    h.GetClock().SetTimeScale(0.5f);
    h.RunFrames(120);
    EXPECT_DOUBLE_EQ(h.GetClock().Time(), 1.0);
    EXPECT_DOUBLE_EQ(h.GetClock().UnscaledTime(), 2.0);
    // A negative scale is clamped to zero: time can stand still but not run backwards.
    h.GetClock().SetTimeScale(-3);
    EXPECT_EQ(h.GetClock().TimeScale(), 0.0f);
}

TEST(Clock, FrameLengthAndFixedStepAreConfigurable) {
    engine::HarnessOptions o;
    o.frameTicks = 3;  // 1/100 s
    engine::Harness h(o);
    h.GetPlatform().GetSystems().Add<StepCounter>({engine::LoopPhase::FixedStep});
    // 0.01 s is 3 ticks, the same as the frame, so each frame pays for exactly one step and leaves
    // no remainder. The four frames here are the 0.04 s in the total below.
    h.GetClock().SetFixedDeltaTime(0.01f);
    EXPECT_EQ(h.GetClock().FixedStepTicks(), 3);
    EXPECT_EQ(StepsPerFrame(h, 4), (std::vector<int>{1, 1, 1, 1}));
    h.RunSeconds(1.0);
    EXPECT_DOUBLE_EQ(h.GetClock().UnscaledTime(), 1.04);
}

// Game-paced frames: each frame carries its ticks of game time whatever the scale.
TEST(Clock, GamePacedFramesStepAsAtScaleOneAndTakeTheirTicksOverTheScaleOfRealTime) {
    engine::Harness plain;
    engine::Harness paced;
    paced.GetClock().SetGamePaced(true);
    for (engine::Harness* h : {&plain, &paced}) h->GetPlatform().GetSystems().Add<StepCounter>({engine::LoopPhase::FixedStep});
    // At scale 1 the mode steps as ever.
    EXPECT_EQ(StepsPerFrame(paced, 60), StepsPerFrame(plain, 60));
    EXPECT_EQ(paced.GetClock().UnscaledSubticks(), plain.GetClock().UnscaledSubticks());
    EXPECT_EQ(paced.GetClock().GameSubticks(), plain.GetClock().GameSubticks());

    // At 100: a frame is 1/60 s of game time (5 or 6 fixed steps in six frames) and a hundredth of it
    // of real time.
    engine::Clock& clock = paced.GetClock();
    // The 60 frames before this are 300 ticks, a multiple of 6, so no remainder is left and the
    // step pattern starts again at 0.
    clock.SetTimeScale(100);
    const double game = clock.Time(), real = clock.UnscaledTime(), since = clock.RealtimeSinceStartup();
    auto steps = StepsPerFrame(paced, 6);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 1.0f / 60.0f);
    EXPECT_NEAR(clock.UnscaledDeltaTime(), 1.0f / 6000.0f, 1e-7);
    // With the six frames above this makes 6000: 100 s of game time at 1/60 s each, and a
    // hundredth of that in real time.
    paced.RunFrames(6000 - 6);
    EXPECT_DOUBLE_EQ(clock.Time() - game, 100.0);
    EXPECT_DOUBLE_EQ(clock.UnscaledTime() - real, 1.0);
    EXPECT_DOUBLE_EQ(clock.RealtimeSinceStartup() - since, 1.0);

    // At 0 only real time runs, a frame of it at a time.
    clock.SetTimeScale(0);
    const double stopped = clock.Time(), before = clock.UnscaledTime();
    EXPECT_EQ(StepsPerFrame(paced, 30), std::vector<int>(30, 0));
    EXPECT_EQ(clock.Time(), stopped);
    EXPECT_DOUBLE_EQ(clock.UnscaledTime() - before, 0.5);
}

// Calls BeginFrame on a bare clock, without a platform, so that a million frames stay cheap. A
// rounding error repeated in each frame would add up to a visible difference over that many.
TEST(Clock, GamePacedRealTimeCarriesItsRemainderSoItNeverDrifts) {
    engine::Clock clock;
    clock.SetGamePaced(true);
    clock.SetTimeScale(100);
    constexpr std::int64_t kFrames = 1'000'000;
    for (std::int64_t i = 0; i < kFrames; ++i) clock.BeginFrame();
    // 5 ticks / 100 of a tick per frame, exactly, however the sub-ticks of single frames were rounded.
    EXPECT_EQ(clock.UnscaledSubticks(), kFrames * engine::kDefaultFrameTicks * engine::Clock::kSubticksPerTick / 100);
    EXPECT_EQ(clock.GameSubticks(), kFrames * engine::kDefaultFrameTicks * engine::Clock::kSubticksPerTick);
    EXPECT_EQ(clock.RealtimeTicks(), kFrames * engine::kDefaultFrameTicks / 100);
    // An odd scale too: a third of the game time, to the sub-tick.
    clock.SetTimeScale(3);
    const std::int64_t real = clock.UnscaledSubticks();
    // A frame takes 5/3 of a tick here, which no whole number of ticks can hold; 3000 of them are
    // exactly 5000 ticks.
    for (int i = 0; i < 3000; ++i) clock.BeginFrame();
    EXPECT_EQ(clock.UnscaledSubticks() - real, 1000 * engine::kDefaultFrameTicks * engine::Clock::kSubticksPerTick);
}

struct Waiter : engine::Behaviour {
    // Stays at -1 if the wait never ends, which is far outside the tolerance of the test.
    double endedAtGameTime = -1;
    engine::Task Wait(double seconds) {
        co_await engine::WaitRealtime(seconds);
        endedAtGameTime = GetPlatform().GetClock().Time();
    }
};

TEST(Clock, AGamePacedRealTimeWaitLastsItsTimeScaleOfGameTime) {
    engine::Harness h;
    h.GetClock().SetGamePaced(true);
    h.GetClock().SetTimeScale(100);
    auto& waiter = engine::GameObject::Create("Waiter").AddComponent<Waiter>();
    waiter.StartTask(waiter.Wait(0.5));
    // Half a real second at scale 100 is 50 s of game time, or 3000 frames; the other 100 are
    // slack. The tolerance is one frame, as a wait can only end on a frame.
    h.RunFrames(3100);
    EXPECT_NEAR(waiter.endedAtGameTime, 50.0, 1.0 / 60.0 + 1e-9);
}

}  // namespace
