#pragma once
// Where the frame loop gets its time from. Time is counted in integer ticks of 1/300 s, a unit in which
// both a 1/60 s frame (5 ticks) and the 0.02 s fixed step (6 ticks) are whole, so runs repeat exactly.

#include <chrono>
#include <cstdint>

namespace engine {

using Ticks = std::int64_t;

inline constexpr Ticks kTicksPerSecond = 300;
inline constexpr Ticks kDefaultFrameTicks = 5;    // 1/60 s
inline constexpr Ticks kDefaultFixedTicks = 6;    // 0.02 s
inline constexpr Ticks kMaximumFrameTicks = 100;  // 1/3 s: the longest wall-clock frame that is counted

// Seconds to whole ticks (rounded to nearest; at least `minimum`).
Ticks SecondsToTicks(double seconds, Ticks minimum = 0);
inline double TicksToSeconds(Ticks ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

class TickSource {
public:
    virtual ~TickSource() = default;
    // The length of the frame that starts now.
    virtual Ticks NextFrame() = 0;
    // Time passes without a frame (the application is paused).
    virtual void Idle() = 0;
    // Ticks since the source started, paused time included.
    virtual Ticks Elapsed() const = 0;
};

// Headless: every frame is exactly `frameTicks` long; idling advances the same step.
class VirtualTickSource final : public TickSource {
public:
    explicit VirtualTickSource(Ticks frameTicks = kDefaultFrameTicks);
    Ticks NextFrame() override;
    void Idle() override { elapsed_ += frameTicks_; }
    Ticks Elapsed() const override { return elapsed_; }
    Ticks FrameTicks() const { return frameTicks_; }

private:
    Ticks frameTicks_;
    Ticks elapsed_ = 0;
};

// The wall clock. A frame counts the time since the previous one, whole ticks only (the remainder is
// carried over), clamped to kMaximumFrameTicks so a stall does not turn into a burst of catch-up.
class RealTickSource final : public TickSource {
public:
    RealTickSource();
    Ticks NextFrame() override;
    void Idle() override {}
    Ticks Elapsed() const override;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_;
    Clock::time_point last_;
    Clock::duration carry_{};
};

}  // namespace engine
