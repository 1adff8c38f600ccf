#pragma once
// The frame clock: real (unscaled) and game (scaled) time, the global time scale, the fixed step and
// the frame counter. Everything is counted in integer ticks (see TickSource.h); game time keeps a finer
// fraction of a tick so that any time scale adds up exactly, and whole time scales (0, 1, 100) are exact.
// The values read as seconds are conversions of those counters, never sums of floats.
//
// Game-paced frames (SetGamePaced, for headless report runs only): a frame carries its ticks as game time
// at any scale above 0 and those ticks / scale as real time, counted in sub-ticks as game time is (the
// remainder carried, so no drift); at scale 0 a frame is its ticks of real time. Every per-frame piece
// (tweens, tasks, waits, Update) then moves as in a frame at scale 1, however fast game time runs. Real
// time (UnscaledDeltaTime, UnscaledTime, RealtimeSinceStartup, real-time waits) follows it.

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
    // The same in whole ticks (rounded down).
    Ticks RealtimeTicks() const;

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

    // Game-paced frames (see above); off by default.
    bool GamePaced() const { return gamePaced_; }
    void SetGamePaced(bool gamePaced);

    // Exact counters.
    std::int64_t GameSubticks() const { return gameSubticks_; }
    // Real time of the frames run so far, in sub-ticks, and in whole ticks (rounded down).
    std::int64_t UnscaledSubticks() const { return unscaledSubticks_; }
    Ticks UnscaledTicks() const { return unscaledSubticks_ / kSubticksPerTick; }
    // The source's length of this frame.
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

    // The real length of a frame: `frameTicks` of the source, or in game-paced frames those over the
    // scale (the carried remainder included).
    std::int64_t RealFrameSubticks(Ticks frameTicks);

    bool gamePaced_ = false;
    std::int64_t frameCount_ = 0;
    Ticks frameTicks_ = 0;
    std::int64_t frameRealSubticks_ = 0;  // real length of this frame
    std::int64_t unscaledSubticks_ = 0;
    // Game-paced real time counted from the last change of scale: the game sub-ticks since, and the
    // real sub-ticks already counted for them.
    float pacedScale_ = 0;
    std::int64_t pacedGameSubticks_ = 0;
    std::int64_t pacedRealSubticks_ = 0;
    // Real sub-ticks of game-paced frames beyond (or short of) the source's ticks they took.
    std::int64_t realtimeOffsetSubticks_ = 0;
    std::int64_t frameSubticks_ = 0;  // scaled length of this frame
    std::int64_t gameSubticks_ = 0;
    std::int64_t accumulator_ = 0;    // scaled time not yet stepped
};

}  // namespace engine
