/*
 * Plays tweens and callbacks at set times along one timeline, which may repeat. The adding methods
 * check an item and place it by start time; SeekTo turns total time into a pass and a time within
 * it, and PlayPassTo runs the items due by then. Each item's done flag keeps it from running twice
 * in a pass, until ResetItems clears it for the next.
 */
#include "engine/anim/Sequence.h"

#include "engine/anim/PassCount.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Sequence::CanAdd(const std::shared_ptr<Tween>& tween) {
    if (!CanConfigure("item")) return false;
    if (!tween) {
        Log::Warning("sequence item ignored: no tween");
        return false;
    }
    bool ancestor = false;
    // Adding the sequence itself or one that contains it would make a cycle, so the chain of
    // parents is searched.
    for (const Tween* t = this; t; t = t->parent_)
        if (t == tween.get()) ancestor = true;
    if (ancestor || tween->parent_ || !tween->IsActive() || tween->begun_ || tween->position_ > 0) {
        Log::Warning("sequence item ignored: the tween is already playing, ended or in a sequence");
        return false;
    }
    // An endless item has no end from which the sequence's length could be worked out.
    if (tween->loops_ == kInfiniteLoops) {
        Log::Warning("endless tween in a sequence plays once");
        tween->loops_ = 1;
    }
    return true;
}

void Sequence::Place(double start, Item item) {
    item.start = start;
    double end = start + (item.tween ? item.tween->FullDuration() : 0);
    duration_ = std::max(duration_, end);
    if (item.tween) {
        item.tween->parent_ = this;
        item.tween->NoteEnded();  // its manager no longer updates it
    }
    // Items with equal starts stay in the order they were added, because the new one goes after
    // them.
    auto at =
        std::upper_bound(items_.begin(), items_.end(), start, [](double s, const Item& i) { return s < i.start; });
    items_.insert(at, std::move(item));
}

std::shared_ptr<Sequence> Sequence::Append(std::shared_ptr<Tween> tween) {
    if (!CanAdd(tween)) return self();
    // Kept for Join: after appending 2 s and then 1 s, a joined 3 s tween also starts at 2, and
    // the duration becomes 5.
    lastAppendStart_ = duration_;
    Place(duration_, Item{0, std::move(tween), nullptr});
    return self();
}

std::shared_ptr<Sequence> Sequence::Join(std::shared_ptr<Tween> tween) {
    if (!CanAdd(tween)) return self();
    Place(lastAppendStart_, Item{0, std::move(tween), nullptr});
    return self();
}

std::shared_ptr<Sequence> Sequence::Insert(float time, std::shared_ptr<Tween> tween) {
    if (!CanAdd(tween)) return self();
    Place(std::max(0.0f, time), Item{0, std::move(tween), nullptr});
    return self();
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    // A gap is only extra duration, with no item; the next append starts after it.
    if (CanConfigure("interval") && seconds > 0) duration_ += seconds;
    return self();
}

std::shared_ptr<Sequence> Sequence::AppendCallback(std::function<void()> callback) {
    if (CanConfigure("callback")) Place(duration_, Item{0, nullptr, std::move(callback)});
    return self();
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (CanConfigure("callback")) Place(std::max(0.0f, time), Item{0, nullptr, std::move(callback)});
    return self();
}

bool Sequence::PlayPassTo(double time) {
    for (auto& item : items_) {
        if (item.done || time < item.start) continue;
        if (!item.tween) {
            item.done = true;
            if (item.callback) item.callback();
        } else if (!item.tween->IsActive()) {
            item.done = true;  // killed on its own: skipped
        } else {
            Tween& t = *item.tween;
            // A long step may pass the item's end, so its time is capped: start 2, length 1 and
            // time 5 give 1.
            double local = std::min(time - item.start, t.FullDuration());
            Step step = t.Goto(local);
            if (step == Step::Dead) return false;
            if (step == Step::Finished) {
                item.done = true;
                if (t.onComplete_) t.onComplete_();
            }
        }
        // A callback may have ended the sequence, so stop before the next item.
        if (!IsActive()) return false;
    }
    return true;
}

bool Sequence::SeekTo(double t, bool final) {
    double d = duration_;
    if (d <= 0) {
        // No length: every update (or the final one) is one whole pass.
        int passes = final && loops_ != kInfiniteLoops ? loops_ - static_cast<int>(pass_) : 1;
        for (int i = 0; i < passes; ++i) {
            // Items must be rewound before every pass except the very first.
            if (i > 0 || pass_ > 0) ResetItems();
            if (!PlayPassTo(0)) return false;
            ++pass_;
        }
        return true;
    }
    long long target;
    double within;
    if (final) {
        // The end of the last pass must not count as the start of another: t = 6 with d = 2 gives
        // pass 2 at time 2, not pass 3 at 0.
        target = std::max(pass_, std::llround(t / d) - 1);
        within = d;
    } else {
        target = static_cast<long long>(WholePasses(t / d));
        within = t - static_cast<double>(target) * d;
    }
    // Passes skipped by a long step are still played to their end, so their callbacks run.
    while (pass_ < target) {
        if (!PlayPassTo(d)) return false;
        ResetItems();
        ++pass_;
    }
    return PlayPassTo(within);
}

void Sequence::Rewind() {
    Tween::Rewind();
    pass_ = 0;
    ResetItems();
}

void Sequence::ResetItems() {
    for (auto& item : items_) {
        item.done = false;
        if (item.tween) item.tween->Rewind();
    }
}

void Sequence::ReleaseClosures() {
    Tween::ReleaseClosures();
    for (auto& item : items_) {
        if (item.tween) {
            // Unfinished items take on the sequence's own outcome, since no manager updates them
            // to an end.
            if (item.tween->IsActive()) item.tween->End(IsComplete() ? State::Complete : State::Killed);
            item.tween->ReleaseClosures();
        }
    }
    items_.clear();
}

}  // namespace engine
