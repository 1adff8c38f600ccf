/*
 * Works both flippers by feeding key presses to the scripted input. Each update first looks after
 * the result buttons in real time, then goes on to the flippers only while game time moves. The
 * ball is read once, and the same reading goes to each side's Ready, Holding, Resting cycle and to
 * the ball watch. The watch answers back through a shared rest time that keeps Ready sides from
 * striking, and through a failure text for the script to poll.
 */
#include "devtools/script/DungeonAutoPlayer.h"

#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "devtools/script/ScriptViews.h"
#include "screens/collections/chests/EarnBonusChestPanelView.h"
#include "screens/collections/chests/EarnChestPanelView.h"
#include "screens/dungeons/DungeonBall.h"
#include "screens/dungeons/DungeonControllerView.h"
#include "screens/dungeons/DungeonPanelView.h"

#include <fmt/format.h>

#include <cmath>

namespace kvx::script {

// Done once per side, before that side's first key press. A missing joint leaves the side
// unmeasured, so the next update tries again; a joint without a polygon gets its tip at the pivot.
void DungeonAutoPlayer::Measure(Side& side, const engine::HingeJoint2D* joint) {
    if (side.measured || !joint) return;
    const engine::Transform& t = joint->GetTransform();
    const engine::Vec3 pivot = t.TransformPoint({joint->anchor.x, joint->anchor.y, 0});
    side.pivot = {pivot.x, pivot.y};
    side.tipX = pivot.x;
    // Starts below any real distance, so the first point is taken even when it lies on the pivot.
    float farthest = -1;
    if (const auto* bar = joint->GetComponent<engine::PolygonCollider2D>())
        for (const engine::Vec2& p : bar->points) {
            const engine::Vec3 w = t.TransformPoint({p.x, p.y, 0});
            const float d = std::hypot(w.x - pivot.x, w.y - pivot.y);
            if (d > farthest) farthest = d, side.tipX = w.x;
        }
    side.measured = true;
}

bool DungeonAutoPlayer::InStrikeBox(const Side& side, engine::Vec2 ball) const {
    // The box follows the side the tip lies on. Pivot at -2 and tip at -0.5 give -2 to -0.3; the
    // mirrored flipper, 2 and 0.5, gives 0.3 to 2.
    const bool tipRight = side.tipX >= side.pivot.x;
    const float low = tipRight ? side.pivot.x : side.tipX - kBeyondTip;
    const float high = tipRight ? side.tipX + kBeyondTip : side.pivot.x;
    return ball.x >= low && ball.x <= high && ball.y >= side.pivot.y - kBelowPivot &&
           ball.y <= side.pivot.y + kAbovePivot;
}

void DungeonAutoPlayer::Play(Side& side, const engine::HingeJoint2D* joint, bool live, engine::Vec2 ball,
                             engine::Vec2 velocity, double now) {
    engine::ScriptedInput& input = engine::Input::Of(GetPlatform()).Script();
    switch (side.phase) {
        case Phase::Ready:
            Measure(side, joint);
            if (!side.measured || !live || velocity.y > kMaxRise || now < letRollUntil_ || !InStrikeBox(side, ball))
                return;
            input.KeyDown(side.key);
            side.phase = Phase::Holding;
            side.until = now + kHoldSeconds;
            return;
        case Phase::Holding:
            // Only time ends a hold, so the key comes up even if the ball has left or frozen
            // meanwhile.
            if (now < side.until) return;
            input.KeyUp(side.key);
            side.phase = Phase::Resting;
            side.until = now + kRestSeconds;
            return;
        case Phase::Resting:
            if (now >= side.until) side.phase = Phase::Ready;
            return;
    }
}

void DungeonAutoPlayer::WatchBall(bool live, engine::Vec2 ball, double now) {
    if (!live) {
        anchor_.reset();
        juggleAnchor_.reset();
        return;
    }
    if (!juggleAnchor_ || std::hypot(ball.x - juggleAnchor_->x, ball.y - juggleAnchor_->y) >= kJuggleDistance) {
        juggleAnchor_ = ball;
        juggleTime_ = now;
    } else if (now - juggleTime_ >= kJuggleSeconds) {
        // The next count starts when the rest ends. A ball held near one point from 10 s brings a
        // rest from 12 to 13 s, and another no earlier than 15 s.
        letRollUntil_ = now + kLetRollSeconds;
        juggleAnchor_ = ball;
        juggleTime_ = letRollUntil_;
    }
    if (!anchor_ || std::hypot(ball.x - anchor_->x, ball.y - anchor_->y) >= kStuckDistance) {
        anchor_ = ball;
        anchorTime_ = now;
        return;
    }
    // Only the first failure is kept, so the text names the place where the ball was first found
    // stuck.
    if (!failure_ && now - anchorTime_ >= kStuckSeconds)
        failure_ = fmt::format("the dungeon ball has moved less than {} in {} s of game time, at ({:.2f}, {:.2f})",
                               kStuckDistance, kStuckSeconds, ball.x, ball.y);
}

void DungeonAutoPlayer::PlayResult() {
    ViewManager* views = RunningViews();
    if (!views) return;
    // The order must match the entries of shownSince_, which are paired with these by index.
    const engine::Button* buttons[] = {
        views->DungeonPanelView ? views->DungeonPanelView->FinishDungeonButton.Get() : nullptr,
        views->EarnChestPanelView ? views->EarnChestPanelView->ConfirmButton.Get() : nullptr,
        views->EarnBonusChestPanelView ? views->EarnBonusChestPanelView->CollectRewardButton.Get() : nullptr,
    };
    const double now = GetPlatform().GetClock().UnscaledTime();
    engine::ScriptedInput& input = engine::Input::Of(GetPlatform()).Script();
    for (std::size_t i = 0; i < shownSince_.size(); ++i) {
        const engine::Button* button = buttons[i];
        if (!button || !button->GetGameObject().ActiveInHierarchy()) {
            shownSince_[i].reset();
            continue;
        }
        if (!shownSince_[i]) shownSince_[i] = now;
        if (now - *shownSince_[i] < kTapAfterSeconds || !input.Idle()) continue;
        input.TapObject(button->GetGameObject().Path());
        // A button still up a second after its tap is tapped again.
        shownSince_[i] = now;
    }
}

void DungeonAutoPlayer::Update() {
    PlayResult();
    const engine::Clock& clock = GetPlatform().GetClock();
    // Comes after PlayResult, because a result stops game time and its buttons would otherwise
    // never be tapped.
    if (clock.TimeScale() <= 0) return;
    auto* controller = GetComponent<DungeonControllerView>();
    if (!controller) return;
    const double now = clock.Time();
    engine::Vec2 ball, velocity;
    bool live = false;
    if (controller->DungeonBall) {
        engine::GameObject& object = controller->DungeonBall->GetGameObject();
        const auto* body = object.GetComponent<engine::Rigidbody2D>();
        const auto* collider = object.GetComponent<engine::Collider2D>();
        live = body && collider && body->IsDynamic() && collider->Enabled();
        const engine::Vec3 at = object.GetTransform().Position();
        ball = {at.x, at.y};
        if (live) velocity = body->Velocity();
    }
    Play(sides_[0], controller->LeftFlipper.Get(), live, ball, velocity, now);
    Play(sides_[1], controller->RightFlipper.Get(), live, ball, velocity, now);
    WatchBall(live, ball, now);
}

void DungeonAutoPlayer::ReleaseKeys() {
    engine::ScriptedInput& input = engine::Input::Of(GetPlatform()).Script();
    for (Side& side : sides_) {
        // Only a Holding side has its key down, so no other key is released.
        if (side.phase == Phase::Holding) input.KeyUp(side.key);
        side.phase = Phase::Ready;
    }
}

}  // namespace kvx::script
