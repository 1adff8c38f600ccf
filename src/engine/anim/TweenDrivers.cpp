/*
 * Turns eased progress into values for rotations, jumps and shakes, plus an empty driver for
 * timers. The classes stay in an unnamed namespace, and the Make functions hand them out as
 * TweenDriver. Begin has to run before Apply: it reads the start, and it also settles the end
 * angle or builds the shake points that Apply interpolates. ApplyEnd sets the final value
 * directly, so rounding in the interpolation cannot leave it slightly off.
 */
#include "engine/anim/TweenDrivers.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <random>
#include <vector>

namespace engine {

namespace {

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Vec3 Snap(Vec3 v, bool snapping) { return snapping ? Vec3{std::round(v.x), std::round(v.y), std::round(v.z)} : v; }

class AngleDriver final : public ValueDriver<float> {
public:
    AngleDriver(std::function<float()> getter, std::function<void(float)> setter, float end, RotateMode mode)
        : ValueDriver(std::move(getter), std::move(setter), end), mode_(mode) {}

    void Begin() override {
        ValueDriver::Begin();
        if (mode_ == RotateMode::Shortest) {
            // Brings the turn into (-180, 180], so an exact half turn goes the positive way. From
            // 350 to 10 the difference is -340, which becomes 20, and end_ becomes 370. The setter
            // therefore receives angles beyond 360, and ApplyEnd finishes on 370, not 10.
            float delta = std::fmod(end_ - start_, 360.0f);
            if (delta > 180) delta -= 360;
            if (delta <= -180) delta += 360;
            end_ = start_ + delta;
        }
    }

private:
    RotateMode mode_;
};

class JumpDriver final : public TweenDriver {
public:
    // A jump count below 1 is raised to 1, so there is at least one hop.
    JumpDriver(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float power, int jumps,
               bool snapping)
        : getter_(std::move(getter)),
          setter_(std::move(setter)),
          end_(end),
          power_(power),
          jumps_(std::max(1, jumps)),
          snapping_(snapping) {}

    void Begin() override {
        if (getter_) start_ = getter_();
    }
    void Apply(float progress) override {
        Vec3 p = Lerp(start_, end_, progress);
        // The whole part of hops counts finished hops and u is the place within the current one.
        // With 2 jumps, progress 0.75 gives hops = 1.5 and u = 0.5, where 4 * u * (1 - u) is 1 and
        // the height is the full power_. The clamp keeps an ease that leaves [0, 1] from starting
        // an extra hop.
        float hops = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(jumps_);
        float u = hops - std::floor(hops);
        p.y += power_ * 4 * u * (1 - u);
        if (setter_) setter_(Snap(p, snapping_));
    }
    void ApplyEnd() override {
        if (setter_) setter_(Snap(end_, snapping_));
    }

private:
    std::function<Vec3()> getter_;
    std::function<void(Vec3)> setter_;
    Vec3 start_;
    Vec3 end_;
    float power_;
    int jumps_;
    bool snapping_;
};

class ShakeDriver final : public TweenDriver {
public:
    // The number of moves is vibrato times duration, rounded, with negatives taken as 0: 10 and
    // 0.5 give 5. The minimum of 2 guarantees one point away from the start.
    ShakeDriver(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
                int vibrato, float randomness, bool snapping, bool fadeOut, std::uint32_t seed)
        : getter_(std::move(getter)),
          setter_(std::move(setter)),
          strength_(strength),
          moves_(std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0f, duration))))),
          randomness_(std::clamp(randomness, 0.0f, 180.0f)),
          snapping_(snapping),
          fadeOut_(fadeOut),
          seed_(seed) {}

    void Begin() override {
        if (getter_) start_ = getter_();
        // Seeding here rather than in the constructor makes the points depend on seed_ alone,
        // however often Begin runs.
        std::mt19937 random(seed_);
        std::uniform_real_distribution<float> unit(-1, 1);
        // The first and last points stay zero, because the loop fills just the ones between; the
        // shake leaves from the start and returns to it.
        points_.assign(moves_ + 1, Vec3{});
        float angle = (unit(random) + 1) * 180;
        for (int i = 1; i < moves_; ++i) {
            if (i > 1) angle += 180 + unit(random) * randomness_;
            // With 4 moves the inner points are scaled by 0.75, 0.5 and 0.25.
            float size = fadeOut_ ? static_cast<float>(moves_ - i) / static_cast<float>(moves_) : 1.0f;
            points_[i] = Vec3{std::cos(angle * kDegToRad) * strength_.x, std::sin(angle * kDegToRad) * strength_.y,
                              unit(random) * strength_.z} *
                         size;
        }
    }
    void Apply(float progress) override {
        float at = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(moves_);
        // At progress 1, at equals moves_; holding i at moves_ - 1 keeps points_[i + 1] inside the
        // array and the interpolation lands on the last point.
        int i = std::min(static_cast<int>(at), moves_ - 1);
        Vec3 offset = Lerp(points_[i], points_[i + 1], at - static_cast<float>(i));
        if (setter_) setter_(Snap(start_ + offset, snapping_));
    }
    void ApplyEnd() override {
        if (setter_) setter_(start_);
    }

private:
    std::function<Vec3()> getter_;
    std::function<void(Vec3)> setter_;
    Vec3 strength_;
    int moves_;
    float randomness_;
    bool snapping_;
    bool fadeOut_;
    std::uint32_t seed_;
    Vec3 start_;
    std::vector<Vec3> points_;
};

// A timer still needs a driver object, because a Tweener without one answers false from SeekTo and
// dies instead of completing.
class TimerDriver final : public TweenDriver {
public:
    void Begin() override {}
    void Apply(float) override {}
    void ApplyEnd() override {}
};

}  // namespace

std::unique_ptr<TweenDriver> MakeAngleDriver(std::function<float()> getter, std::function<void(float)> setter,
                                             float endDegrees, RotateMode mode) {
    return std::make_unique<AngleDriver>(std::move(getter), std::move(setter), endDegrees, mode);
}

std::unique_ptr<TweenDriver> MakeJumpDriver(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                                            float power, int jumps, bool snapping) {
    return std::make_unique<JumpDriver>(std::move(getter), std::move(setter), end, power, jumps, snapping);
}

std::unique_ptr<TweenDriver> MakeShakeDriver(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                                             float duration, Vec3 strength, int vibrato, float randomness,
                                             bool snapping, bool fadeOut, std::uint32_t seed) {
    return std::make_unique<ShakeDriver>(std::move(getter), std::move(setter), duration, strength, vibrato, randomness,
                                         snapping, fadeOut, seed);
}

std::unique_ptr<TweenDriver> MakeTimerDriver() { return std::make_unique<TimerDriver>(); }

}  // namespace engine
