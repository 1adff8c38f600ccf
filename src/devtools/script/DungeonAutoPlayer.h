#pragma once
// A developer player of a dungeon's flippers, put on the loaded dungeon's controller by the script step
// `dungeon-autoplay on` (never part of content). While the live ball is in a flipper's strike box (across
// from the pivot to 0.2 beyond the flipper's tip, up from 0.3 below to 0.9 above the pivot) and not
// rising faster than 2 units per second, it presses that flipper's arrow key through the scripted input,
// holds it 0.12 s, releases it and rests 0.1 s, all in game time: it stands still while game time does.
// Nothing is random, so a run plays the same for its seed.
//
// It also watches the live ball: one that has moved less than 0.05 in 8 s of game time is stuck, and
// Failure names where it is. One that has stayed within 0.5 of a point for 2 s is being juggled in place
// (struck again and again by a flipper's root, where a strike lifts it no further): the player then lets
// the flippers rest for 1 s, so that the ball rolls on towards a tip or off the flipper.
//
// And it plays a result through, in real time (the result stops game time): 1 s after each shows, it taps
// the result card's button, the chest panel's confirm and the bonus chest banner's collect button.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

#include <array>
#include <optional>
#include <string>

namespace engine {
class HingeJoint2D;
}

namespace kvx {
class DungeonControllerView;
}

namespace kvx::script {

class DungeonAutoPlayer final : public engine::Behaviour {
public:
    static constexpr float kHoldSeconds = 0.12f;
    static constexpr float kRestSeconds = 0.1f;
    // Units per second of rise above which the ball is left alone.
    static constexpr float kMaxRise = 2;
    // The strike box around a flipper: beyond its tip across, below and above its pivot.
    static constexpr float kBeyondTip = 0.2f;
    static constexpr float kBelowPivot = 0.3f;
    static constexpr float kAbovePivot = 0.9f;
    // Real seconds a result's button is up before the player taps it.
    static constexpr double kTapAfterSeconds = 1;
    // A live ball that moves less than this in that much game time is stuck.
    static constexpr float kStuckDistance = 0.05f;
    static constexpr double kStuckSeconds = 8;
    // A live ball within this distance of one point for that much game time is juggled in place; the
    // flippers then rest that long.
    static constexpr float kJuggleDistance = 0.5f;
    static constexpr double kJuggleSeconds = 2;
    static constexpr double kLetRollSeconds = 1;

    void Update() override;
    // Both keys let go (the player is switched off).
    void ReleaseKeys();
    // Why the run must fail: the stuck ball and where it is; none while all is well.
    const std::optional<std::string>& Failure() const { return failure_; }

private:
    enum class Phase { Ready, Holding, Resting };
    struct Side {
        engine::Key key;
        Phase phase = Phase::Ready;
        double until = 0;
        bool measured = false;
        engine::Vec2 pivot;
        float tipX = 0;
    };

    void Measure(Side& side, const engine::HingeJoint2D* joint);
    bool InStrikeBox(const Side& side, engine::Vec2 ball) const;
    void Play(Side& side, const engine::HingeJoint2D* joint, bool live, engine::Vec2 ball, engine::Vec2 velocity,
              double now);
    void WatchBall(bool live, engine::Vec2 ball, double now);
    void PlayResult();

    std::array<Side, 2> sides_{Side{engine::Key::Left}, Side{engine::Key::Right}};
    std::optional<engine::Vec2> anchor_;  // where the live ball was when it last moved
    double anchorTime_ = 0;
    std::optional<std::string> failure_;
    std::optional<engine::Vec2> juggleAnchor_;  // where the live ball was when it last moved far
    double juggleTime_ = 0;
    double letRollUntil_ = -1;  // the flippers rest until then (game time)
    // The result's buttons (card, chest panel, banner): since when each has been up, real time.
    std::array<std::optional<double>, 3> shownSince_;
};

}  // namespace kvx::script
