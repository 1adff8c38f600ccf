/*
 * Plays named animations on numbered tracks, each holding a current entry and a queue of
 * followers. Update moves the entries on in time, raises Start, KeyEvent, Complete and End on the
 * way, and hands a track to its next entry; UpdateQuietly does the same work only when nothing
 * would be raised. Handlers run in the middle of this and may change the tracks, so the code
 * checks again after raising an event whether its entry is still current. Apply then poses a
 * skeleton from the result.
 */
#include "engine/anim/AnimationState.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// More pass ends than this in one update (a very short loop after a long frame) are skipped over.
constexpr double kMaxPassesPerUpdate = 100;

}  // namespace

// Track time runs on over the passes, so whole passes are taken off: with duration 2, track time 5
// and pass 2 the result is 1. A finished entry holds its last moment, and the clamp absorbs
// rounding.
float TrackEntry::AnimationTime() const {
    double d = animation_->duration;
    if (d <= 0) return 0;
    if (finished_) return static_cast<float>(d);
    return static_cast<float>(std::clamp(trackTime_ - static_cast<double>(pass_) * d, 0.0, d));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

bool AnimationState::ValidTrack(int track) const {
    if (track >= 0 && track < kMaxTracks) return true;
    Log::Error("animation track {} out of range", track);
    return false;
}

// Grows tracks_ on demand. The number must have passed ValidTrack, since a negative one would turn
// into a huge index.
AnimationState::Track& AnimationState::TrackAt(int track) {
    if (tracks_.size() <= static_cast<std::size_t>(track)) tracks_.resize(static_cast<std::size_t>(track) + 1);
    return tracks_[static_cast<std::size_t>(track)];
}

// Compares identity, so a new entry playing the same animation counts as another one.
bool AnimationState::IsCurrent(int track, const TrackEntry* entry) const {
    return static_cast<std::size_t>(track) < tracks_.size() &&
           tracks_[static_cast<std::size_t>(track)].current.get() == entry;
}

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, std::string_view name, bool loop) {
    auto entry = std::make_shared<TrackEntry>();
    entry->track_ = track;
    entry->loop_ = loop;
    entry->mixDuration_ = defaultMix_;
    if (data_ && data_->HasAnimation(name)) {
        entry->animation_ = &data_->FindAnimation(name);
    } else {
        // An unknown name still gives a usable entry, so callers don't get null for it. animation_
        // then points into the entry itself, which must therefore stay where it is.
        Log::Error("animation \"{}\" not found in skeleton data {}", name, data_ ? data_->Path() : "(none)");
        entry->placeholder_.name = std::string(name);
        entry->animation_ = &entry->placeholder_;
    }
    return entry;
}

// The slot is emptied before End is raised. If that handler sets an animation of its own, its
// choice stays and this entry is never started. The slot is looked up afresh each time, because a
// handler may have grown tracks_.
void AnimationState::Replace(int track, const std::shared_ptr<TrackEntry>& entry) {
    auto old = std::exchange(TrackAt(track).current, nullptr);
    if (old) End.Invoke(*old);
    if (TrackAt(track).current) return;  // the end handler already put another entry there
    TrackAt(track).current = entry;
    Start.Invoke(*entry);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    if (!ValidTrack(track)) return nullptr;
    auto entry = MakeEntry(track, name, loop);
    // Emptied before Replace, so that entries queued by its handlers survive.
    TrackAt(track).queue.clear();
    Replace(track, entry);
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    if (!ValidTrack(track)) return nullptr;
    auto entry = MakeEntry(track, name, loop);
    // Negative, infinite and NaN delays count as 0.
    entry->delay_ = std::isfinite(delay) && delay > 0 ? delay : 0;
    // With nothing to wait for, the entry starts at once and its delay plays no part.
    if (!TrackAt(track).current) {
        Replace(track, entry);
    } else {
        TrackAt(track).queue.push_back(entry);
    }
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    if (!ValidTrack(track)) return nullptr;
    auto entry = std::make_shared<TrackEntry>();
    entry->track_ = track;
    entry->empty_ = true;
    // There is no pass to complete, so it starts out finished; a follower's delay is then counted
    // from the next update, not from a pass end.
    entry->finished_ = true;
    entry->mixDuration_ = mixDuration;
    entry->placeholder_.name = std::string(kEmptyAnimationName);
    entry->animation_ = &entry->placeholder_;
    TrackAt(track).queue.clear();
    Replace(track, entry);
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (!ValidTrack(track) || static_cast<std::size_t>(track) >= tracks_.size()) return;
    TrackAt(track).queue.clear();
    // Emptied before End is raised, so an entry that the handler starts here stays.
    if (auto old = std::exchange(TrackAt(track).current, nullptr)) End.Invoke(*old);
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)].current;
}

// Negative and NaN results become 0, so a track never runs backwards.
inline double AnimationState::Scaled(float dt) const {
    double scaled = static_cast<double>(dt) * timeScale_;
    return scaled > 0 ? scaled : 0;
}

// Tells whether adding dt would cross nothing that needs handling. It must agree with the limits
// in AdvanceEntry, or events would be lost; slot.current must not be null.
inline bool AnimationState::IsQuiet(const Track& slot, double dt) {
    const TrackEntry& e = *slot.current;
    if (!slot.queue.empty() || e.switchAt_ >= 0) return false;
    const double end = e.trackTime_ + dt;
    // Written as a negation so that NaN also takes the full path.
    if (!(end < static_cast<double>(e.trackEnd_))) return false;
    if (!e.finished_ && !e.empty_) {
        // Playing: within the pass and short of the next key event.
        const double d = e.animation_->duration;
        if (!(d > 0) || !(end < static_cast<double>(e.pass_ + 1) * d)) return false;
        const auto& events = e.animation_->events;
        const double within = std::min(d, end - static_cast<double>(e.pass_) * d);
        // Checking one event is enough when events are sorted by time. With duration 2, pass 1,
        // time 3.5 and dt 0.25, within is 1.75, and an event at exactly 1.75 counts as reached, as
        // in FireEvents.
        if (e.nextEvent_ < events.size() && events[e.nextEvent_].time <= within) return false;
    }
    return true;
}

void AnimationState::Update(float dt) {
    const double scaled = Scaled(dt);
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) AdvanceTrack(i, scaled);
}

// All or nothing: false means that no track was moved, so the caller can still pass the same dt to
// Update.
bool AnimationState::UpdateQuietly(float dt) {
    const double scaled = Scaled(dt);
    if (tracks_.size() == 1) {
        Track& slot = tracks_.front();
        if (!slot.current) return true;
        if (!IsQuiet(slot, scaled)) return false;
        slot.current->trackTime_ += scaled;
        return true;
    }
    // All tracks are checked before the first is moved; one loop for both could stop with some
    // already advanced.
    for (const Track& slot : tracks_)
        if (slot.current && !IsQuiet(slot, scaled)) return false;
    for (Track& slot : tracks_)
        if (slot.current) slot.current->trackTime_ += scaled;
    return true;
}

void AnimationState::AdvanceTrack(int track, double dt) {
    Track& slot = tracks_[static_cast<std::size_t>(track)];
    // Most updates only move the time on: nothing ends, starts or is raised.
    if (slot.current && IsQuiet(slot, dt)) {
        slot.current->trackTime_ += dt;
        return;
    }
    // This copy keeps the entry alive while handlers replace it.
    auto entry = slot.current;
    while (entry) {
        // A result of 0 or more is the time left for the next entry, negative ends the track's
        // update. Zero still goes round once, so that entry can raise its events at time 0.
        dt = AdvanceEntry(track, entry, dt);
        if (dt < 0) return;
        entry = tracks_[static_cast<std::size_t>(track)].current;  // the next entry goes on with the rest
    }
}

// Raises the events up to and including within. False means that a handler changed the track, and
// the caller must stop working on this entry.
bool AnimationState::FireEvents(int track, TrackEntry& entry, double within) {
    const auto& events = entry.animation_->events;
    while (entry.nextEvent_ < events.size() && events[entry.nextEvent_].time <= within) {
        // The index moves on before the call, so a handler that updates again doesn't raise the
        // same event twice.
        const AnimationEvent& event = events[entry.nextEvent_++];
        KeyEvent.Invoke(entry, event);
        if (!IsCurrent(track, &entry)) return false;
    }
    return true;
}

// Moves t from stop to stop, the nearest of the update's end, the pass end, the planned switch and
// the track end. Returns the unused time after a hand-over, or -1 when this track has nothing more
// to do.
double AnimationState::AdvanceEntry(int track, const std::shared_ptr<TrackEntry>& entry, double dt) {
    TrackEntry& e = *entry;
    double t = e.trackTime_;
    const double end = t + dt;
    const double d = e.animation_->duration;
    bool zeroLengthPassDone = false;
    auto queue = [&]() -> std::deque<std::shared_ptr<TrackEntry>>& {
        return tracks_[static_cast<std::size_t>(track)].queue;
    };
    // Ends a pass: complete, then learn when the next queued entry starts.
    auto completePass = [&](double at) {
        // Raised before the pass count and finished_ change, so handlers see the entry as it was
        // in the pass just ended.
        Complete.Invoke(e);
        if (!IsCurrent(track, &e)) return false;
        ++e.pass_;
        e.nextEvent_ = 0;
        if (!e.loop_) e.finished_ = true;
        // The delay counts from the pass end: a pass ending at 4 with a delay of 0.5 switches at
        // 4.5, and a looping entry plays on until then.
        if (e.switchAt_ < 0 && !queue().empty()) e.switchAt_ = at + queue().front()->delay_;
        return true;
    };
    // Hands the track to the head of the queue; the rest of the time goes to it.
    auto handOver = [&]() {
        auto next = queue().front();
        queue().pop_front();
        Replace(track, next);
        // With end at 5 and a switch at 4.5, the next entry gets 0.5. If a handler put something
        // else on the track, the update stops there.
        return IsCurrent(track, next.get()) ? end - t : -1.0;
    };

    for (;;) {
        // For followers queued after the entry had finished: no pass end is coming, so the delay
        // counts from now.
        if (e.switchAt_ < 0 && e.finished_ && !queue().empty()) e.switchAt_ = t + queue().front()->delay_;
        if (e.switchAt_ >= 0 && t >= e.switchAt_ && !queue().empty()) return handOver();
        if (t >= e.trackEnd_) {
            // At the track end a follower starts at once, whatever is left of its delay.
            if (!queue().empty()) return handOver();
            tracks_[static_cast<std::size_t>(track)].current = nullptr;
            End.Invoke(e);
            return -1;
        }
        bool playing = !e.finished_ && !e.empty_;
        if (playing && d <= 0) {
            // No length: one pass per update (a one-shot completes once).
            if (zeroLengthPassDone) {
                playing = false;
            } else {
                zeroLengthPassDone = true;
                if (!FireEvents(track, e, 0) || !completePass(t)) return -1;
                continue;
            }
        }
        // Tested after the switch and track end, so those are handled even when dt is 0.
        if (t >= end) return -1;

        double passEnd = std::numeric_limits<double>::infinity();
        if (playing) {
            if (e.loop_ && end - t > kMaxPassesPerUpdate * d) {
                // Leaves at least one pass length to play normally: with duration 0.125 and 25
                // left, 199 of 200 passes are jumped, without Complete or key events.
                auto skip = static_cast<long long>((end - t) / d) - 1;
                e.pass_ += skip;
                t += static_cast<double>(skip) * d;
                e.nextEvent_ = 0;
            }
            // Multiplied out from the pass count, so rounding errors don't add up over many loops.
            passEnd = static_cast<double>(e.pass_ + 1) * d;
        }
        double stop = std::min(end, passEnd);
        // The inner max keeps t from moving back when the switch time is already behind it.
        if (e.switchAt_ >= 0) stop = std::min(stop, std::max(t, e.switchAt_));
        stop = std::min(stop, std::max(t, static_cast<double>(e.trackEnd_)));
        t = stop;
        e.trackTime_ = t;
        if (playing) {
            double within = std::min(d, t - static_cast<double>(e.pass_) * d);
            // Events come before Complete, so one placed exactly at the duration is raised within
            // its own pass.
            if (!FireEvents(track, e, within)) return -1;
            if (t >= passEnd && !completePass(passEnd)) return -1;
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    if (const TrackEntry* entry = PosingEntry()) {
        skeleton.SetPose(entry->GetAnimation(), entry->AnimationTime());
    } else {
        // Without an entry to pose from, the skeleton returns to its setup pose and doesn't keep
        // the last one.
        skeleton.SetToSetupPose();
    }
}

}  // namespace engine
