#include "engine/loop/Clock.h"
#include "engine/loop/Systems.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts the fixed steps of each frame.
class StepCounter final : public engine::LoopSystem {
public:
    int steps = 0;
    float fixedDelta = -1;
    void Run(engine::LoopPhase, const engine::Clock& clock) override {
        ++steps;
        fixedDelta = clock.DeltaTime();
    }
};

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
    EXPECT_EQ(StepsPerFrame(h, 3), (std::vector<int>{10, 10, 10}));
}

TEST(Clock, ScaledTimeAddsUpExactly) {
    engine::Harness h;
    h.GetClock().SetTimeScale(0.5f);
    h.RunFrames(120);
    EXPECT_DOUBLE_EQ(h.GetClock().Time(), 1.0);
    EXPECT_DOUBLE_EQ(h.GetClock().UnscaledTime(), 2.0);
    h.GetClock().SetTimeScale(-3);
    EXPECT_EQ(h.GetClock().TimeScale(), 0.0f);
}

TEST(Clock, FrameLengthAndFixedStepAreConfigurable) {
    engine::HarnessOptions o;
    o.frameTicks = 3;  // 1/100 s
    engine::Harness h(o);
    h.GetPlatform().GetSystems().Add<StepCounter>({engine::LoopPhase::FixedStep});
    h.GetClock().SetFixedDeltaTime(0.01f);
    EXPECT_EQ(h.GetClock().FixedStepTicks(), 3);
    EXPECT_EQ(StepsPerFrame(h, 4), (std::vector<int>{1, 1, 1, 1}));
    h.RunSeconds(1.0);
    EXPECT_DOUBLE_EQ(h.GetClock().UnscaledTime(), 1.04);
}

}  // namespace
