#pragma once
// Plays the animations of one skeleton on numbered tracks (the game uses track 0) and raises their
// notices. A track holds the entry that plays and a queue of entries to follow.
//
// - SetAnimation replaces what plays and clears the queue. The end of the replaced entry and then the
//   start of the new one are raised inside the call, so a start handler has run when it returns.
// - AddAnimation queues an entry; it starts at the end of the pass of the entry before it (a one-shot
//   reaching its end, a looping entry finishing the pass it is in), `delay` seconds later. On an empty
//   track it starts at once, inside the call.
// - Complete is raised at every end of a pass: once for a one-shot, after every pass of a loop.
// - A key event is raised when the time of the animation reaches the event's time (in every pass).
// - A one-shot holds its last pose after it ends; an entry leaves the track only when replaced, when
//   the next entry starts or when its track end passes (by default never).
// - A name the skeleton data lacks is logged as an error and plays as an animation of length 0: it
//   starts, completes at the next update (every update when looping) and lets queued entries follow.
// - SetEmptyAnimation puts the empty animation ("(empty)") on the track: nothing plays and it never
//   completes.
//
// Handlers may change the state (set, queue, clear) while a notice is raised; the update of an entry
// that was replaced that way stops at once. There is no blending: mixes are kept but have no effect.
// The state must outlive the notices it raises: a skeleton that swaps its data builds the new state
// outside the old one's handlers, or keeps the old one alive until its Update has returned.
// Update advances by the time it is given, times the state's time scale; the caller decides whether
// that is game time or real time.

#include "engine/core/Event.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"

#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationState;

class TrackEntry {
public:
    static constexpr float kForever = std::numeric_limits<float>::max();

    TrackEntry() = default;
    TrackEntry(const TrackEntry&) = delete;
    TrackEntry& operator=(const TrackEntry&) = delete;

    int TrackIndex() const { return track_; }
    const std::string& AnimationName() const { return animation_->name; }
    const Animation& GetAnimation() const { return *animation_; }
    bool Loop() const { return loop_; }
    bool IsEmptyAnimation() const { return empty_; }
    float Delay() const { return delay_; }
    // Seconds since the entry started.
    float TrackTime() const { return static_cast<float>(trackTime_); }
    // Position within the animation: the pass in progress, or the end for a finished one-shot.
    float AnimationTime() const;
    float TrackEnd() const { return trackEnd_; }
    // Track time at which the entry leaves the track (kForever by default).
    void SetTrackEnd(float trackEnd) { trackEnd_ = trackEnd; }
    float MixDuration() const { return mixDuration_; }
    void SetMixDuration(float mix) { mixDuration_ = mix; }

private:
    friend class AnimationState;

    int track_ = 0;
    const Animation* animation_ = nullptr;
    Animation placeholder_;  // for a name the data lacks, and for the empty animation
    bool loop_ = false;
    bool empty_ = false;
    float delay_ = 0;
    float trackEnd_ = kForever;
    float mixDuration_ = 0;

    double trackTime_ = 0;
    long long pass_ = 0;
    bool finished_ = false;  // a one-shot that has completed (or the empty animation)
    std::size_t nextEvent_ = 0;
    double switchAt_ = -1;  // track time at which the head of the queue starts; -1 until known
};

class AnimationState {
public:
    static constexpr std::string_view kEmptyAnimationName = "(empty)";
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    const std::shared_ptr<const SkeletonData>& Data() const { return data_; }

    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration = 0);
    // Ends what plays (raising its end) and forgets the queue.
    void ClearTrack(int track);
    void ClearTracks();

    // What plays on the track, or none.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    // The same without a share of it, for a look that keeps nothing (null: none).
    const TrackEntry* CurrentEntry(int track) const {
        return track >= 0 && static_cast<std::size_t>(track) < tracks_.size() ? tracks_[static_cast<std::size_t>(track)].current.get() : nullptr;
    }
    int TrackCount() const { return static_cast<int>(tracks_.size()); }

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float timeScale) { timeScale_ = timeScale; }
    float DefaultMix() const { return defaultMix_; }
    void SetDefaultMix(float mix) { defaultMix_ = mix; }

    void Update(float dt);
    // The same as Update when it raises nothing and hands no track over (every track within its pass,
    // short of its next key event, its track end and any queued entry), which is most frames: then it
    // moves every track on and answers true. Otherwise it changes nothing and answers false, and the
    // caller goes through Update.
    bool UpdateQuietly(float dt);
    // Poses the skeleton as the lowest track that plays shows it; the setup pose when none does.
    void Apply(Skeleton& skeleton) const;
    // The entry Apply poses the skeleton from: what plays on the lowest track that has an entry, or
    // none when that is the empty animation or no track has one.
    const TrackEntry* PosingEntry() const {
        for (const auto& track : tracks_)
            if (track.current) return track.current->empty_ ? nullptr : track.current.get();
        return nullptr;
    }

    Event<const TrackEntry&> Start;
    Event<const TrackEntry&> End;
    Event<const TrackEntry&> Complete;
    Event<const TrackEntry&, const AnimationEvent&> KeyEvent;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };

    bool ValidTrack(int track) const;
    Track& TrackAt(int track);
    std::shared_ptr<TrackEntry> MakeEntry(int track, std::string_view name, bool loop);
    // Puts `entry` on the track in place of what plays: end of the old, start of the new.
    void Replace(int track, const std::shared_ptr<TrackEntry>& entry);
    bool IsCurrent(int track, const TrackEntry* entry) const;
    void AdvanceTrack(int track, double dt);
    // The time the state advances by for an update of dt.
    double Scaled(float dt) const;
    // Whether moving the track's entry on by dt raises nothing and hands nothing over (within the
    // pass, short of the next key event, the track end and any queued entry).
    static bool IsQuiet(const Track& slot, double dt);
    // Advances the entry by up to dt; answers the time left over when it handed the track to the next
    // entry, or a negative value when it used it all (or was replaced meanwhile).
    double AdvanceEntry(int track, const std::shared_ptr<TrackEntry>& entry, double dt);
    bool FireEvents(int track, TrackEntry& entry, double within);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    float timeScale_ = 1;
    float defaultMix_ = 0;
};

}  // namespace engine
