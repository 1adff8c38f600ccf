/*
 * Advances game time and real time frame by frame in whole subticks, so sums do not drift as added
 * floats would. BeginFrame takes the frame's ticks, derives its real and game length from the time
 * scale, and returns how many fixed steps to run. Normally the source's ticks are real time and
 * game time is scaled; when game-paced they are game time and real time is divided by the scale.
 */
#include "engine/loop/Clock.h"

#include <cmath>

namespace engine {

// A null source is replaced here and ignored in SetSource, so the other methods use source_
// unchecked.
Clock::Clock(std::unique_ptr<TickSource> source)
    : source_(source ? std::move(source) : std::make_unique<VirtualTickSource>()) {}

void Clock::SetSource(std::unique_ptr<TickSource> source) {
    if (source) source_ = std::move(source);
}

void Clock::SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }

float Clock::DeltaTime() const {
    if (inFixedStep_) return FixedDeltaTime();
    return static_cast<float>(static_cast<double>(frameSubticks_) / static_cast<double>(kSubticksPerSecond));
}

namespace {
double SubticksToSeconds(std::int64_t subticks) {
    return static_cast<double>(subticks) / static_cast<double>(Clock::kSubticksPerSecond);
}
}  // namespace

float Clock::UnscaledDeltaTime() const { return static_cast<float>(SubticksToSeconds(frameRealSubticks_)); }
double Clock::Time() const { return SubticksToSeconds(gameSubticks_); }
double Clock::UnscaledTime() const { return SubticksToSeconds(unscaledSubticks_); }
double Clock::RealtimeSinceStartup() const {
    return SubticksToSeconds(source_->Elapsed() * kSubticksPerTick + realtimeOffsetSubticks_);
}
Ticks Clock::RealtimeTicks() const {
    return (source_->Elapsed() * kSubticksPerTick + realtimeOffsetSubticks_) / kSubticksPerTick;
}

void Clock::SetGamePaced(bool gamePaced) {
    gamePaced_ = gamePaced;
    // No running scale equals 0, so the next paced frame restarts the sums.
    pacedScale_ = 0;
}

std::int64_t Clock::RealFrameSubticks(Ticks frameTicks) {
    const std::int64_t sourceSubticks = frameTicks * kSubticksPerTick;
    if (!gamePaced_ || timeScale_ <= 0) return sourceSubticks;
    if (timeScale_ != pacedScale_) {
        pacedScale_ = timeScale_;
        pacedGameSubticks_ = 0;
        pacedRealSubticks_ = 0;
    }
    // The real time of all game time since the scale was set, less what earlier frames took: the
    // remainder of each division is carried into the next frame.
    pacedGameSubticks_ += sourceSubticks;
    // At scale 3, frames of 10 subticks give running totals of 3, 6 and 10, so they take 3, 3 and
    // 4.
    const double total = std::floor(static_cast<double>(pacedGameSubticks_) / static_cast<double>(timeScale_));
    const std::int64_t real = static_cast<std::int64_t>(total) - pacedRealSubticks_;
    pacedRealSubticks_ += real;
    return real;
}
float Clock::FixedDeltaTime() const { return static_cast<float>(TicksToSeconds(fixedTicks_)); }

void Clock::SetFixedDeltaTime(float seconds) { fixedTicks_ = SecondsToTicks(seconds, 1); }

int Clock::BeginFrame() {
    const Ticks ticks = source_->NextFrame();
    const int steps = BeginFrame(ticks);
    // The source counted the frame's ticks; real time counts what the frame really took.
    realtimeOffsetSubticks_ += frameRealSubticks_ - ticks * kSubticksPerTick;
    return steps;
}

int Clock::BeginFrame(Ticks frameTicks) {
    if (frameTicks < 0) frameTicks = 0;
    ++frameCount_;
    frameTicks_ = frameTicks;
    frameRealSubticks_ = RealFrameSubticks(frameTicks);
    unscaledSubticks_ += frameRealSubticks_;
    // Must match the test in RealFrameSubticks, or both lengths would be scaled. At scale 0 the
    // other branch yields no game time while real time goes on.
    if (gamePaced_ && timeScale_ > 0) {
        frameSubticks_ = frameTicks * kSubticksPerTick;
    } else {
        double scaled = std::round(static_cast<double>(frameTicks * kSubticksPerTick) * static_cast<double>(timeScale_));
        if (scaled > 9e15) scaled = 9e15;  // far beyond any use; keeps the counter defined
        frameSubticks_ = static_cast<std::int64_t>(scaled);
    }
    gameSubticks_ += frameSubticks_;

    accumulator_ += frameSubticks_;
    const std::int64_t step = fixedTicks_ * kSubticksPerTick;
    std::int64_t steps = accumulator_ / step;
    // All due steps are taken off before the cap, so the excess is lost, not made up later: with
    // 10 due and a cap of 4, 4 run and 6 are dropped. The part below one step carries over.
    accumulator_ -= steps * step;
    if (steps > maxFixedSteps_) steps = maxFixedSteps_;
    return static_cast<int>(steps);
}

}  // namespace engine
