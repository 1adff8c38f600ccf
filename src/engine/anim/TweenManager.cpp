/*
 * Keeps the running tweens in one list and moves them on each Update. The factory methods wrap a
 * driver in a Tweener and pass it through Add to Track, which appends it to tweens_. Update
 * advances the active tweens that have no parent, then Compact removes those that ended or joined
 * a sequence. Two flags tie this together: updating_ holds removal back while the list is being
 * walked, and ended_ tells Compact whether there is anything to remove.
 */
#include "engine/anim/TweenManager.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

namespace engine {

TweenManager::TweenManager() { tweens_.reserve(tweenCapacity_ + sequenceCapacity_); }

// KillAll skips tweens inside a sequence, and such a tween may outlive the manager. The forced
// Compact clears the manager_ of those still listed, so a later NoteEnded cannot write through a
// dangling pointer.
TweenManager::~TweenManager() {
    KillAll();
    Compact(true);
}

// Values below 1 become 1. Lowering a capacity does not shrink the list, since reserve only grows
// storage.
void TweenManager::SetCapacity(int tweens, int sequences) {
    tweenCapacity_ = std::max(1, tweens);
    sequenceCapacity_ = std::max(1, sequences);
    tweens_.reserve(tweenCapacity_ + sequenceCapacity_);
}

std::shared_ptr<Tweener> TweenManager::ToAngle(std::function<float()> getter, std::function<void(float)> setter,
                                               float endDegrees, float duration, RotateMode mode) {
    return Add(std::make_shared<Tweener>(MakeAngleDriver(std::move(getter), std::move(setter), endDegrees, mode),
                                         duration, defaultEase_));
}

std::shared_ptr<Tweener> TweenManager::Jump(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                                            float power, int jumps, float duration, bool snapping) {
    return Add(std::make_shared<Tweener>(
        MakeJumpDriver(std::move(getter), std::move(setter), end, power, jumps, snapping), duration, defaultEase_));
}

std::shared_ptr<Tweener> TweenManager::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                                             float duration, Vec3 strength, int vibrato, float randomness,
                                             bool snapping, bool fadeOut) {
    // Each shake draws one seed from random_, so its points depend on how many shakes were made
    // before it.
    auto driver = MakeShakeDriver(std::move(getter), std::move(setter), duration, strength, vibrato, randomness,
                                  snapping, fadeOut, static_cast<std::uint32_t>(random_()));
    return Add(std::make_shared<Tweener>(std::move(driver), duration, defaultEase_));
}

std::shared_ptr<Tweener> TweenManager::Timer(float duration) {
    return Add(std::make_shared<Tweener>(MakeTimerDriver(), duration, Ease::Linear));
}

std::shared_ptr<Tweener> TweenManager::Drive(std::unique_ptr<TweenDriver> driver, float duration) {
    return Add(std::make_shared<Tweener>(std::move(driver), duration, defaultEase_));
}

std::shared_ptr<Sequence> TweenManager::CreateSequence() { return Add(std::make_shared<Sequence>()); }

void TweenManager::Track(std::shared_ptr<Tween> tween) {
    // Has to be read before the move below leaves the pointer empty.
    bool sequence = tween->IsSequence();
    tween->manager_ = this;
    tweens_.push_back(std::move(tween));
    // The count already includes the new tween: with a capacity of 200, the 201st active one
    // raises it to 400.
    int count = sequence ? ActiveSequenceCount() : ActiveTweenCount();
    int& capacity = sequence ? sequenceCapacity_ : tweenCapacity_;
    if (count > capacity) {
        int grown = capacity * 2;
        Log::Warning("{} capacity {} exceeded: growing to {}", sequence ? "sequence" : "tween", capacity, grown);
        capacity = grown;
        tweens_.reserve(tweenCapacity_ + sequenceCapacity_);
    }
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    // A negative or NaN frame time counts as 0, so tweens never run backwards here.
    double scaled = scaledDt > 0 ? scaledDt : 0;
    double unscaled = unscaledDt > 0 ? unscaledDt : 0;
    // A callback may call Update again. That inner call must neither clear updating_ nor compact,
    // or the indexes of the outer loop would shift.
    bool outer = !updating_;
    updating_ = true;
    // The tweens there were when the update began: a tween made meanwhile joins at the end, and none
    // leaves the list before the update ends (Compact runs after it), so each stays alive here.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Advance may run callbacks that add tweens and reallocate the list. The index and the
        // pointer to the tween itself survive that; an iterator would not.
        Tween* tween = tweens_[i].get();
        if (tween->parent_ || !tween->IsActive()) continue;
        tween->Advance(tween->updateType_ == UpdateType::Unscaled ? unscaled : scaled);
    }
    if (outer) {
        updating_ = false;
        Compact();
    }
}

int TweenManager::KillAll() {
    int count = 0;
    // Die runs no user callback, so the list cannot change during this loop.
    for (const auto& tween : tweens_) {
        if (tween->parent_ || !tween->IsActive()) continue;
        tween->Die();
        ++count;
    }
    if (!updating_) Compact();
    return count;
}

void TweenManager::Compact(bool force) {
    // The flag is cleared before closures are destroyed, so a tween that ends because of their
    // destruction sets it again for the next Compact.
    if (!std::exchange(ended_, false) && !force) return;
    // Closures are dropped outside the tweens' own callbacks, and after the tween has left the list,
    // so whatever they hold may safely be destroyed.
    std::vector<std::shared_ptr<Tween>> gone;
    std::erase_if(tweens_, [&](const std::shared_ptr<Tween>& t) {
        if (!t->parent_ && t->IsActive()) return false;
        t->manager_ = nullptr;
        if (t->parent_) return true;  // its sequence drives it now
        gone.push_back(t);
        return true;
    });
    for (auto& t : gone) t->ReleaseClosures();
}

// Scans the whole list, and Track does so for each tween added. Ended tweens still waiting for
// Compact are not counted.
int TweenManager::ActiveTweenCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return !t->parent_ && t->IsActive() && !t->IsSequence();
    }));
}

int TweenManager::ActiveSequenceCount() const {
    return static_cast<int>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->parent_ && t->IsActive() && t->IsSequence(); }));
}

}  // namespace engine
