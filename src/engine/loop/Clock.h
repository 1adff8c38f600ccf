#pragma once
// The frame clock: real (unscaled) and game (scaled) time, the global time scale, the fixed step and
// the frame counter. Everything is counted in integer ticks (see TickSource.h); game time keeps a finer
// fraction of a tick so that any time scale adds up exactly, and whole time scales (0, 1, 100) are exact.
// The values read as seconds are conversions of those counters, never sums of floats.

#include "engine/loop/TickSource.h"

#include <cstdint>
#include <memory>

namespace engine {

class Clock {
public:
    // Game time is counted in 1/65536 of a tick.
    static constexpr std::int64_t kSubticksPerTick = 1 << 16;
    static constexpr std::int64_t kSubticksPerSecond = kSubticksPerTick * kTicksPerSecond;
    // Fixed steps run per frame at most. Enough for time scale 100 at 60 frames per second (84 steps of
    // 0.02 s per frame); beyond it the remaining game time of the frame is dropped.
    static constexpr int kDefaultMaximumFixedSteps = 100;

    explicit Clock(std::unique_ptr<TickSource> source = nullptr);

    float TimeScale() const { return timeScale_; }
    // Negative and NaN scales count as 0.
    void SetTimeScale(float scale);

    // Scaled length of this frame (inside a fixed step: the fixed step).
    float DeltaTime() const;
    float UnscaledDeltaTime() const;
    // Game time: the sum of scaled frame lengths, in seconds.
    double Time() const;
    // Real time of the frames run so far, in seconds (paused time not included).
    double UnscaledTime() const;
    // Real time since the engine started, paused time included.
    double RealtimeSinceStartup() const;

    float FixedDeltaTime() const;
    // Rounded to whole ticks of 1/300 s (at least one).
    void SetFixedDeltaTime(float seconds);
    Ticks FixedStepTicks() const { return fixedTicks_; }

    // Frames begun so far (1 during the first frame).
    std::int64_t FrameCount() const { return frameCount_; }

    // Frames per second the windowed loop paces to.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    int MaximumFixedStepsPerFrame() const { return maxFixedSteps_; }
    void SetMaximumFixedStepsPerFrame(int steps) { maxFixedSteps_ = steps < 1 ? 1 : steps; }

    bool InFixedStep() const { return inFixedStep_; }

    // Exact counters.
    std::int64_t GameSubticks() const { return gameSubticks_; }
    Ticks UnscaledTicks() const { return unscaledTicks_; }
    Ticks FrameTicks() const { return frameTicks_; }

    TickSource& Source() { return *source_; }
    void SetSource(std::unique_ptr<TickSource> source);

    // The frame loop's side.
    // Starts a frame of the source's next length; answers the number of fixed steps to run.
    int BeginFrame();
    int BeginFrame(Ticks frameTicks);
    void SetInFixedStep(bool inStep) { inFixedStep_ = inStep; }
    // Time passes without a frame (paused application).
    void Idle() { source_->Idle(); }

private:
    std::unique_ptr<TickSource> source_;
    float timeScale_ = 1;
    Ticks fixedTicks_ = kDefaultFixedTicks;
    int targetFrameRate_ = 60;
    int maxFixedSteps_ = kDefaultMaximumFixedSteps;
    bool inFixedStep_ = false;

    std::int64_t frameCount_ = 0;
    Ticks frameTicks_ = 0;
    Ticks unscaledTicks_ = 0;
    std::int64_t frameSubticks_ = 0;  // scaled length of this frame
    std::int64_t gameSubticks_ = 0;
    std::int64_t accumulator_ = 0;    // scaled time not yet stepped
};

}  // namespace engine
