#pragma once
// Makes and updates every tween of the game. The frame loop calls Update once per frame with the game
// (scaled) and real (unscaled) frame times; each tween advances by the one its update type names.
// A tween starts playing when it is made and gets its first update in the next Update.
//
// Update walks over a snapshot of the running tweens, so callbacks may start, kill or kill all tweens:
// a killed tween is skipped, a new one first moves in the next frame. Killed or finished tweens let go
// of their closures at the end of the frame.
//
// The capacities (200 tweens and 50 sequences by default) are a hint, not a limit: going beyond one
// logs a warning once per doubling and the manager grows.

#include "engine/anim/Ease.h"
#include "engine/core/Math.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenDrivers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

namespace engine {

class TweenManager {
public:
    // The ease of every tween that names none.
    static constexpr Ease kDefaultEase = Ease::OutQuad;
    static constexpr int kDefaultTweenCapacity = 200;
    static constexpr int kDefaultSequenceCapacity = 50;

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void SetCapacity(int tweens, int sequences);
    int TweenCapacity() const { return tweenCapacity_; }
    int SequenceCapacity() const { return sequenceCapacity_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    Ease DefaultEase() const { return defaultEase_; }
    // Seeds the source of the shakes' random points (fixed by default, so runs repeat).
    void SetRandomSeed(std::uint32_t seed) { random_.seed(seed); }

    // From the getter's value when the tween starts to `end` (T: float, Vec2, Vec3, Color, std::int64_t).
    template <class T>
    std::shared_ptr<Tweener> To(std::type_identity_t<std::function<T()>> getter,
                                std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        return Add(std::make_shared<Tweener>(
            std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), end), duration, defaultEase_));
    }
    // A rotation in degrees, as the numbers say or the shorter way round.
    std::shared_ptr<Tweener> ToAngle(std::function<float()> getter, std::function<void(float)> setter, float endDegrees,
                                     float duration, RotateMode mode = RotateMode::Absolute);
    std::shared_ptr<Tweener> Jump(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float power,
                                  int jumps, float duration, bool snapping = false);
    std::shared_ptr<Tweener> Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                                   Vec3 strength, int vibrato = 10, float randomness = 90, bool snapping = false,
                                   bool fadeOut = true);
    // A tween that moves nothing: wait `duration`, then complete.
    std::shared_ptr<Tweener> Timer(float duration);
    // A tween over a driver of the caller's (a value it sets without going through closures).
    std::shared_ptr<Tweener> Drive(std::unique_ptr<TweenDriver> driver, float duration);
    std::shared_ptr<Sequence> CreateSequence();

    void Update(float scaledDt, float unscaledDt);

    // Kills every tween without completing it (no callback of theirs runs); answers how many.
    int KillAll();

    // Running tweens and sequences the manager updates (not those inside sequences).
    int ActiveTweenCount() const;
    int ActiveSequenceCount() const;

private:
    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> tween) {
        Track(tween);
        return tween;
    }
    friend class Tween;
    void Track(std::shared_ptr<Tween> tween);
    // Takes the tweens that ended, or went into a sequence, out of the list; only when one did (a
    // tween notes that on its manager), unless forced.
    void Compact(bool force = false);

    std::vector<std::shared_ptr<Tween>> tweens_;
    int tweenCapacity_ = kDefaultTweenCapacity;
    int sequenceCapacity_ = kDefaultSequenceCapacity;
    Ease defaultEase_ = kDefaultEase;
    std::mt19937 random_;
    bool updating_ = false;
    bool ended_ = false;  // a tween of the list ended or went into a sequence since the last Compact
};

}  // namespace engine
