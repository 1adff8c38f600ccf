#pragma once
// A timeline of tweens, intervals and callbacks, played as one tween. Items are placed while the
// sequence is built (before its first update): Append puts a tween at the end, Join beside the tween
// appended last, Insert at a given time. Nested tweens are driven by the sequence alone; their own
// delays, loops and eases still apply, their update type is the sequence's. A looping sequence
// restarts from its first item, every tween starting again from the value it started from in the first
// pass. An empty sequence completes at its first update. When a nested tween's target is gone (its
// liveness predicate answers false) the whole sequence dies quietly.

#include "engine/anim/Tween.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Sequence final : public TweenOptions<Sequence> {
public:
    Sequence() = default;

    std::shared_ptr<Sequence> Append(std::shared_ptr<Tween> tween);
    std::shared_ptr<Sequence> Join(std::shared_ptr<Tween> tween);
    std::shared_ptr<Sequence> Insert(float time, std::shared_ptr<Tween> tween);
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(std::function<void()> callback);
    std::shared_ptr<Sequence> InsertCallback(float time, std::function<void()> callback);

    double Duration() const override { return duration_; }
    bool IsSequence() const override { return true; }
    std::size_t ItemCount() const { return items_.size(); }

protected:
    bool SeekTo(double t, bool final) override;
    void Rewind() override;
    void ReleaseClosures() override;

private:
    struct Item {
        double start = 0;
        std::shared_ptr<Tween> tween;    // or
        std::function<void()> callback;  // a callback at `start`
        bool done = false;               // finished (or fired) in the running pass
    };

    bool CanAdd(const std::shared_ptr<Tween>& tween);
    void Place(double start, Item item);
    // Plays the running pass up to `time` (within the pass); false when the sequence died meanwhile.
    bool PlayPassTo(double time);
    // Makes every item ready for the next pass.
    void ResetItems();

    std::vector<Item> items_;  // by start time, then in the order they were added
    double duration_ = 0;
    double lastAppendStart_ = 0;
    long long pass_ = 0;
};

}  // namespace engine
