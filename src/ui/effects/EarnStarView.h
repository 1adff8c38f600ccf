#pragma once
// A star that shows something being earned: the template "EarnStarView" of the loaded mode's UI pool,
// spawned under the overlay's effect parent and given back to that pool when its flight is over (or
// destroyed when the pool has gone meanwhile, PooledEffectView). It runs on real time only, so it flies
// over the reveal panels while game time is stopped.
//
// Init(spawnPos, scale, delay, animation, callback) activates the star at `spawnPos` (world) with that
// uniform scale and starts one of three flights:
// - pattern 1 (any animation but 2), a star of a new card: hidden for `delay` seconds, then shown with
//   "TransitionIn" and "SFX_star_rise_2"; it rises 0.8 in 0.5 s (OutBack) and flies in 0.8 s (InBack,
//   overshoot 0.8) to 0.5 above the star counter's point at the top left of the screen: world point
//   (-2.1, 5.5), or (aspect x -3.7275, 5.5) when the main camera is narrower than 0.56 (width / height).
// - pattern 2 (animation 2), the big star of a pet: "TransitionIn" and "SFX_star_rise" at once; it rises
//   1.5 x scale in 0.5 s (OutBack), runs the callback, and 0.3 s later leaves upwards to world y 6.5 at
//   10 units a second (InBack, overshoot 0.5 x scale). A star already at or above 6.5 goes back at once.
// - pattern 3 (animation 3), the star of an upgraded building: hidden for `delay` seconds, then shown with
//   "TransitionIn" and "SFX_star_rise_3a"; it rises 0.8 in 0.5 s (OutBack) and flies in 0.8 s (OutQuad)
//   to where the map screen's star icon glow is then; on arrival the callback runs and
//   "SFX_star_rise_3b" plays. Without a live map screen (the report tool; a map unloaded during the
//   rise) there is nowhere to fly: the callback runs and the star goes back at once.
// The callback of pattern 1 is kept but not run.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/core/Transform.h"
#include "ui/Animators.h"
#include "ui/effects/PooledEffectView.h"

#include <functional>
#include <string_view>

namespace kvx {

class EarnStarView : public PooledEffectView {
    QV_COMPONENT(EarnStarView)

public:
    static constexpr std::string_view kTemplateName = "EarnStarView";

    // Seconds of real time and world units.
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kRiseHeight = 0.8f;            // pattern 1
    static constexpr float kFlySeconds = 0.8f;            // pattern 1, to the star counter
    static constexpr float kFlyOvershoot = 0.8f;
    static constexpr engine::Vec3 kCounterPoint{-2.1f, 5.5f, 0};
    static constexpr float kNarrowAspect = 0.56f;         // below it the counter's x follows the aspect
    static constexpr float kNarrowCounterX = -3.7275f;    // times the aspect
    static constexpr float kCounterLift = 0.5f;
    static constexpr float kBigRiseHeight = 1.5f;         // pattern 2, times the scale
    static constexpr float kExitPause = 0.3f;
    static constexpr float kExitTopY = 6.5f;
    static constexpr float kExitSpeed = 10;               // units a second
    static constexpr float kExitOvershoot = 0.5f;         // times the scale
    static constexpr float kIconFlySeconds = 0.8f;        // pattern 3, to the star icon

    // Set on the template: the star's skeleton ("TransitionIn"); its object is what shows.
    engine::Ref<::kvx::TransitionAnimator> TransitionAnimator;

    void Init(engine::Vec3 spawnPos, float scale = 1, float delay = 0, int animation = 1,
              std::function<void()> callback = nullptr);
    void PlayEarnAnimation();
    void PlayEarnAnimation2();
    void PlayEarnAnimation3();

    // Where pattern 1 flies to for a main camera of `aspect` (before the lift).
    static engine::Vec3 CounterPoint(float aspect);

private:
    // Patterns 1 and 3: the wait, the look and sound, the rise, then `fly`.
    engine::Task RiseAndFly(std::string_view sound, void (EarnStarView::*fly)());
    void FlyToCounter();
    void FlyToStarIcon();
    void LeaveUpwards();
    void ShowStar(bool shown);
    // The map screen's star icon glow, while a map screen lives; none otherwise.
    engine::Transform* StarIcon();
    // Pattern 3 without a star icon: the callback, then back to the pool.
    void ArriveNowhere();

    float _scale = 1;
    float _delay = 0;
    std::function<void()> _callback;
};

}  // namespace kvx
