#pragma once
// Tweens: a value driven from where it stands to an end value over a duration, with an ease, a delay,
// loops that restart from the start, and game-time or real-time updates. A Tweener drives one value
// through a getter and a setter; a Sequence (Sequence.h) lays tweens, intervals and callbacks out on a
// timeline. Both are made by a TweenManager (TweenManager.h), which updates them every frame; they
// start playing at once. A handle stays safe to use after the tween has ended: its controls then do
// nothing.
//
// The start value is read when the tween starts (after its delay) and kept for every loop and restart.
// A tween whose liveness predicate answers false dies quietly before its next apply: no setter, no
// update and no completion run any more.

#include "engine/anim/Ease.h"

#include <functional>
#include <memory>

namespace engine {

class Sequence;
class TweenManager;

// Which clock advances a tween: game time (follows the global time scale) or real time.
enum class UpdateType { Scaled, Unscaled };

inline constexpr int kInfiniteLoops = -1;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Controls of a tween the manager updates; on a tween inside a sequence they do nothing, except
    // Kill, which makes the sequence skip it.
    void Pause();
    void Play();
    // Back to the beginning (before the delay) and playing; the start values read earlier are kept.
    void Restart();
    // Ends the tween; with complete it first jumps to its end (the end of the running pass when it
    // loops forever) and runs its completion.
    void Kill(bool complete = false);

    bool IsActive() const { return state_ == State::Active; }
    bool IsPlaying() const { return IsActive() && !paused_; }
    bool IsComplete() const { return state_ == State::Complete; }
    bool IsNested() const { return parent_ != nullptr; }
    virtual bool IsSequence() const { return false; }

    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    UpdateType GetUpdateType() const { return updateType_; }
    // Length of one pass, without the delay.
    virtual double Duration() const = 0;
    // Delay plus every pass; infinite for endless loops.
    double FullDuration() const;
    // Time since the tween started, delay included.
    double Elapsed() const { return position_; }

protected:
    Tween() = default;

    // Reads the start values; called once, when the delay has passed.
    virtual void Begin() {}
    // Shows the tween at time t after its delay (t already counts earlier passes). `final` means the
    // tween ends here: show the exact end. Answers false when a target has gone (the tween dies).
    virtual bool SeekTo(double t, bool final) = 0;
    // Back to time 0 for the next pass of the sequence this tween is in (start values kept).
    virtual void Rewind() { position_ = 0; }
    // Drops every closure (and so whatever they hold); the tween is dead for good.
    virtual void ReleaseClosures();

    void SetDelayValue(float seconds);
    void SetLoopsValue(int loops);
    void SetUpdateTypeValue(UpdateType type) { updateType_ = type; }
    void SetOnUpdate(std::function<void()> f) { onUpdate_ = std::move(f); }
    void SetOnComplete(std::function<void()> f) { onComplete_ = std::move(f); }
    void SetLivenessValue(std::function<bool()> f) { liveness_ = std::move(f); }
    // Settings may change only until the tween has started.
    bool CanConfigure(const char* what) const;

private:
    friend class Sequence;
    friend class TweenManager;
    enum class State { Active, Complete, Killed };
    enum class Step { Running, Finished, Dead };

    // Moves to `position` (delay included), reading start values on the way; the core of every update.
    Step Goto(double position);
    // One frame of a tween the manager owns.
    void Advance(double dt);
    void Finish();
    void Die() { End(State::Killed); }
    // Leaves the active state (or joins a sequence): the manager then takes the tween out of its list.
    void End(State state) {
        state_ = state;
        NoteEnded();
    }
    void NoteEnded();
    bool Alive() const { return !liveness_ || liveness_(); }

    State state_ = State::Active;
    bool paused_ = false;
    bool begun_ = false;
    double position_ = 0;
    float delay_ = 0;
    int loops_ = 1;
    UpdateType updateType_ = UpdateType::Scaled;
    Sequence* parent_ = nullptr;
    TweenManager* manager_ = nullptr;  // while the tween is in its manager's list
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;
    std::function<bool()> liveness_;
};

// The settings every kind of tween shares. Each answers the tween itself, so calls chain:
// `tweens.To<float>(get, set, 1, 0.2f)->SetEase(Ease::Linear)->SetUpdate(UpdateType::Unscaled)`.
template <class Self>
class TweenOptions : public Tween {
public:
    std::shared_ptr<Self> SetDelay(float seconds) {
        if (CanConfigure("delay")) SetDelayValue(seconds);
        return self();
    }
    // Number of passes; kInfiniteLoops repeats without end. Each pass restarts from the start.
    std::shared_ptr<Self> SetLoops(int loops) {
        if (CanConfigure("loops")) SetLoopsValue(loops);
        return self();
    }
    std::shared_ptr<Self> SetUpdate(UpdateType type) {
        SetUpdateTypeValue(type);
        return self();
    }
    // Runs after every update that moved the tween.
    std::shared_ptr<Self> OnUpdate(std::function<void()> f) {
        SetOnUpdate(std::move(f));
        return self();
    }
    // Runs once, when the last pass ends (for a tween inside a sequence: at the end of each pass of
    // the sequence). Never for a killed tween.
    std::shared_ptr<Self> OnComplete(std::function<void()> f) {
        SetOnComplete(std::move(f));
        return self();
    }
    // Asked before every apply; answering false kills the tween quietly. The object layer binds it to
    // the liveness of the tween's target.
    std::shared_ptr<Self> SetLiveness(std::function<bool()> alive) {
        SetLivenessValue(std::move(alive));
        return self();
    }

protected:
    std::shared_ptr<Self> self() { return std::static_pointer_cast<Self>(shared_from_this()); }
};

// What a Tweener moves: it reads the start, shows a progress and shows the exact end.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    virtual void Begin() = 0;
    // `progress` is the eased fraction of the pass (back and elastic eases leave [0, 1]).
    virtual void Apply(float progress) = 0;
    virtual void ApplyEnd() = 0;
};

// A single tween: one driver, a duration and an ease.
class Tweener final : public TweenOptions<Tweener> {
public:
    Tweener(std::unique_ptr<TweenDriver> driver, float duration, Ease ease);

    std::shared_ptr<Tweener> SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    Ease GetEase() const { return ease_; }
    float Overshoot() const { return overshoot_; }
    double Duration() const override { return duration_; }

protected:
    void Begin() override;
    bool SeekTo(double t, bool final) override;
    void ReleaseClosures() override;

private:
    std::unique_ptr<TweenDriver> driver_;
    float duration_;
    Ease ease_;
    float overshoot_ = kDefaultOvershoot;
};

}  // namespace engine
