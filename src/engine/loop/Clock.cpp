#include "engine/loop/Clock.h"

#include <cmath>

namespace engine {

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

float Clock::UnscaledDeltaTime() const { return static_cast<float>(TicksToSeconds(frameTicks_)); }
double Clock::Time() const { return static_cast<double>(gameSubticks_) / static_cast<double>(kSubticksPerSecond); }
double Clock::UnscaledTime() const { return TicksToSeconds(unscaledTicks_); }
double Clock::RealtimeSinceStartup() const { return TicksToSeconds(source_->Elapsed()); }
float Clock::FixedDeltaTime() const { return static_cast<float>(TicksToSeconds(fixedTicks_)); }

void Clock::SetFixedDeltaTime(float seconds) { fixedTicks_ = SecondsToTicks(seconds, 1); }

int Clock::BeginFrame() { return BeginFrame(source_->NextFrame()); }

int Clock::BeginFrame(Ticks frameTicks) {
    if (frameTicks < 0) frameTicks = 0;
    ++frameCount_;
    frameTicks_ = frameTicks;
    unscaledTicks_ += frameTicks;
    double scaled = std::round(static_cast<double>(frameTicks * kSubticksPerTick) * static_cast<double>(timeScale_));
    if (scaled > 9e15) scaled = 9e15;  // far beyond any use; keeps the counter defined
    frameSubticks_ = static_cast<std::int64_t>(scaled);
    gameSubticks_ += frameSubticks_;

    accumulator_ += frameSubticks_;
    const std::int64_t step = fixedTicks_ * kSubticksPerTick;
    std::int64_t steps = accumulator_ / step;
    accumulator_ -= steps * step;
    if (steps > maxFixedSteps_) steps = maxFixedSteps_;
    return static_cast<int>(steps);
}

}  // namespace engine
