#pragma once
// The kinds of values a Tweener moves: a value between its start and an end (float, 2D and 3D vectors,
// colours, 64-bit integers), an angle the short way round, a parabolic jump, a random shake, and
// nothing at all (a timer). TweenManager builds tweens over them; the object layer passes getters and
// setters of positions, scales, rotations, alphas, colours, fills and counters.

#include "engine/core/Math.h"
#include "engine/anim/Tween.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <class T>
inline constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                                   std::is_same_v<T, Color> || std::is_same_v<T, std::int64_t>;

template <class T>
T TweenLerp(const T& a, const T& b, float t) {
    return Lerp(a, b, t);
}

// Counters move by whole steps: the travelled part is truncated toward zero, so a count-up never shows
// its end value before it ends (the end itself is set exactly).
inline std::int64_t TweenLerp(std::int64_t a, std::int64_t b, float t) {
    long double v =
        static_cast<long double>(a) + std::trunc((static_cast<long double>(b) - static_cast<long double>(a)) * t);
    constexpr long double lo = static_cast<long double>(std::numeric_limits<std::int64_t>::min());
    constexpr long double hi = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
    if (v <= lo) return std::numeric_limits<std::int64_t>::min();
    if (v >= hi) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v);
}

template <class T>
class ValueDriver : public TweenDriver {
    static_assert(kTweenable<T>, "tweens move float, Vec2, Vec3, Color or std::int64_t values");

public:
    ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    void Begin() override {
        if (getter_) start_ = getter_();
    }
    void Apply(float progress) override {
        if (setter_) setter_(TweenLerp(start_, end_, progress));
    }
    void ApplyEnd() override {
        if (setter_) setter_(end_);
    }

protected:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
};

// How a rotation reaches its end angle (degrees): as the numbers say, or by the shorter way round.
enum class RotateMode { Absolute, Shortest };

std::unique_ptr<TweenDriver> MakeAngleDriver(std::function<float()> getter, std::function<void(float)> setter,
                                             float endDegrees, RotateMode mode);

// Moves along the straight line from the start to `end` while hopping `jumps` times; each hop is a
// parabola `power` high at its middle (a negative power bends it downwards). Snapping rounds every
// coordinate to whole units.
std::unique_ptr<TweenDriver> MakeJumpDriver(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                                            float power, int jumps, bool snapping);

// Shakes around the start: vibrato * duration moves between random points (at least two), each within
// `strength` on every axis; the direction of each move turns from the previous one by 180 degrees
// plus or minus up to `randomness` degrees. With fadeOut the points shrink linearly to nothing. Ends
// exactly on the start. `seed` makes the points repeatable.
std::unique_ptr<TweenDriver> MakeShakeDriver(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                                             float duration, Vec3 strength, int vibrato, float randomness,
                                             bool snapping, bool fadeOut, std::uint32_t seed);

// Moves nothing; a tween of it is a timer.
std::unique_ptr<TweenDriver> MakeTimerDriver();

}  // namespace engine
