/*
 * Moves one tween along its timeline. Advance adds the frame time to position_ and hands it to
 * Goto, which waits out the delay, calls Begin once and passes the time after the delay to the
 * virtual SeekTo. Finish goes straight to the end through the same Begin and SeekTo. Tweener
 * implements SeekTo by turning time into an eased fraction for its driver.
 */
#include "engine/anim/Tween.h"

#include "engine/anim/PassCount.h"
#include "engine/anim/TweenManager.h"

#include "engine/core/Log.h"

#include <cmath>
#include <limits>

namespace engine {

double Tween::FullDuration() const {
    if (loops_ == kInfiniteLoops) return std::numeric_limits<double>::infinity();
    return delay_ + Duration() * loops_;
}

void Tween::SetDelayValue(float seconds) { delay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

void Tween::SetLoopsValue(int loops) { loops_ = loops < 0 ? kInfiniteLoops : (loops == 0 ? 1 : loops); }

// A non-zero position_ also refuses, so settings are locked while the delay is still running,
// before Begin.
bool Tween::CanConfigure(const char* what) const {
    if (!begun_ && position_ == 0 && !parent_ && IsActive()) return true;
    Log::Warning("tween {} ignored: the tween has already started or is in a sequence", what);
    return false;
}

void Tween::Pause() {
    if (!parent_) paused_ = true;
}

void Tween::Play() {
    if (!parent_) paused_ = false;
}

// begun_ stays set, so Begin does not read the start again. A finished or killed tween cannot be
// revived here.
void Tween::Restart() {
    if (parent_ || !IsActive()) return;
    Rewind();
    paused_ = false;
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete && !parent_) {
        Finish();
        return;
    }
    Die();
}

// Without this flag Compact would return early and leave the ended tween in the list.
void Tween::NoteEnded() {
    if (manager_) manager_->ended_ = true;
}

void Tween::ReleaseClosures() {
    onUpdate_ = nullptr;
    onComplete_ = nullptr;
    liveness_ = nullptr;
}

Tween::Step Tween::Goto(double position) {
    if (!Alive()) return Step::Dead;
    position_ = position;
    if (position < delay_) return Step::Running;
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    double t = position - delay_;
    bool final = false;
    // With a delay of 0.5, a pass of 2 and 3 loops, position 7 gives t = 6.5, cut to 6 and final.
    // A zero duration is final as soon as the delay has passed.
    if (loops_ != kInfiniteLoops && t >= Duration() * loops_) {
        t = Duration() * loops_;
        final = true;
    }
    if (!SeekTo(t, final)) return Step::Dead;
    if (onUpdate_ && IsActive()) onUpdate_();
    return final ? Step::Finished : Step::Running;
}

void Tween::Advance(double dt) {
    if (!IsActive() || paused_) return;
    Step step = Goto(position_ + dt);
    if (!IsActive()) return;  // its own update callback killed it
    if (step == Step::Dead) {
        Die();
    } else if (step == Step::Finished) {
        // The state changes before the callback, so a Kill or Restart from inside it does nothing.
        End(State::Complete);
        if (onComplete_) onComplete_();
    }
}

// Jumps to the end (of the running pass, for endless loops) and completes.
void Tween::Finish() {
    if (!Alive()) {
        Die();
        return;
    }
    if (!begun_) {
        begun_ = true;
        Begin();
    }
    double t = position_ > delay_ ? position_ - delay_ : 0;
    double pass = Duration();
    double end = pass * loops_;
    // With a pass of 2 and t = 5 this gives (2 + 1) * 2 = 6. A zero-length pass stays at t, which
    // avoids dividing by zero.
    if (loops_ == kInfiniteLoops) end = pass > 0 ? (std::floor(t / pass) + 1) * pass : t;
    position_ = delay_ + end;
    if (!SeekTo(end, true)) {
        Die();
        return;
    }
    // The setter run by SeekTo may have killed the tween; its completion must then not run.
    if (!IsActive()) return;
    End(State::Complete);
    if (onComplete_) onComplete_();
}

Tweener::Tweener(std::unique_ptr<TweenDriver> driver, float duration, Ease ease)
    : driver_(std::move(driver)), duration_(std::isfinite(duration) && duration > 0 ? duration : 0), ease_(ease) {}

std::shared_ptr<Tweener> Tweener::SetEase(Ease ease, float overshoot) {
    if (CanConfigure("ease")) {
        ease_ = ease;
        overshoot_ = overshoot;
    }
    return self();
}

void Tweener::Begin() {
    if (driver_) driver_->Begin();
}

bool Tweener::SeekTo(double t, bool final) {
    if (!driver_) return false;
    if (final) {
        driver_->ApplyEnd();
        return true;
    }
    double fraction = 1;
    if (duration_ > 0) {
        double pass = WholePasses(t / duration_);
        fraction = (t - pass * duration_) / duration_;
    }
    driver_->Apply(Evaluate(ease_, static_cast<float>(fraction), overshoot_));
    return true;
}

// Once the driver is gone, SeekTo answers false.
void Tweener::ReleaseClosures() {
    Tween::ReleaseClosures();
    driver_.reset();
}

}  // namespace engine
