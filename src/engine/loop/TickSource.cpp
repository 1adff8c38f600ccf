/*
 * Converts seconds to ticks and supplies frame lengths, either a constant step or measured
 * steady-clock time whose sub-tick remainder is carried between frames.
 */
#include "engine/loop/TickSource.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ticks SecondsToTicks(double seconds, Ticks minimum) {
    // The negated test also sends NaN to the minimum.
    if (!(seconds > 0)) return minimum;
    double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
    if (ticks > 1e15) ticks = 1e15;
    return std::max(minimum, static_cast<Ticks>(ticks));
}

VirtualTickSource::VirtualTickSource(Ticks frameTicks) : frameTicks_(std::max<Ticks>(1, frameTicks)) {}

Ticks VirtualTickSource::NextFrame() {
    elapsed_ += frameTicks_;
    return frameTicks_;
}

namespace {
// Integer division gives 3,333,333 ns.
constexpr std::chrono::nanoseconds kTick{1'000'000'000 / kTicksPerSecond};
}

RealTickSource::RealTickSource() : start_(Clock::now()), last_(start_) {}

Ticks RealTickSource::NextFrame() {
    auto now = Clock::now();
    auto span = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last_ + carry_);
    last_ = now;
    Ticks ticks = span / kTick;
    // With 20 ms passed and no earlier carry, 6 ticks are counted and 2 ns carried.
    carry_ = span - ticks * kTick;
    if (ticks > kMaximumFrameTicks) {
        ticks = kMaximumFrameTicks;
        // The remainder goes too, so nothing of a stall reaches the next frame.
        carry_ = {};
    }
    return ticks;
}

Ticks RealTickSource::Elapsed() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_) / kTick;
}

}  // namespace engine
