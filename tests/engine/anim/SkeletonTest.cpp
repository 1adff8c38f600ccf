/*
 * Tests the skeleton classes on their own, without components or frames: data read from JSON, the
 * state that plays it on a track, and the skeleton that holds the pose. Most state tests work
 * alike: a recorder subscribes to the state, the state is advanced by hand in exact steps, and the
 * recorded lines are compared in order. Apply then carries the current animation and time over to
 * a skeleton. The order of the notices is part of what is tested, so the expected lists are exact.
 */
#include "engine/anim/AnimationState.h"
#include "engine/core/Log.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"

#include "support/AssetFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::AnimationState;
using engine::SkeletonData;

// Skeleton data is addressed by resource path without the file's extension.
std::optional<std::string> ReadAsset(const std::string& path) { return testing_support::ReadAssetFile(path + ".json"); }

// Loads the shared file on the first call and hands out the same data afterwards. It is null if
// loading failed, which the first data test asserts against.
std::shared_ptr<const SkeletonData> Generic() {
    static auto data = SkeletonData::Load("Animations/SkeletonData/Generic_SkeletonData", ReadAsset);
    return data;
}

// Every notice of a state, as "start Idle", "end Idle", "complete Idle" or "event attack".
struct Notices {
    std::vector<std::string> lines;
    // Keeps the subscriptions as long as the recorder exists.
    std::vector<engine::Subscription> subs;

    // The handlers capture this, so a recorder must stay where it was built and not be copied or
    // moved. The tests declare it after its state, so it is destroyed before it.
    explicit Notices(AnimationState& state) {
        subs.push_back(state.Start.Subscribe([this](const engine::TrackEntry& e) { Add("start", e); }));
        subs.push_back(state.End.Subscribe([this](const engine::TrackEntry& e) { Add("end", e); }));
        subs.push_back(state.Complete.Subscribe([this](const engine::TrackEntry& e) { Add("complete", e); }));
        // Notes the event's name and not the animation's, unlike the other three.
        subs.push_back(state.KeyEvent.Subscribe([this](const engine::TrackEntry&, const engine::AnimationEvent& ev) {
            lines.push_back("event " + ev.name);
        }));
    }
    void Add(const char* what, const engine::TrackEntry& e) {
        lines.push_back(std::string(what) + " " + e.AnimationName());
    }
    // Hands over the lines and leaves the list empty, so each check sees only what came since the
    // last one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Advances in many small updates, as frames would. The step of 1/64 is exact in binary, so the
// sums stay exact as well: 0.75 s is 48 steps and ends on 0.75 without drift. With other steps the
// count is rounded to the nearest whole number.
void Play(AnimationState& state, float seconds, float step = 1.0f / 64) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / step)); i < n; ++i) state.Update(step);
}

using Lines = std::vector<std::string>;

TEST(SkeletonData, LoadsAnimationsWithDurationsAndEvents) {
    auto data = Generic();
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->FindAnimation("Jump").duration, 0.6f);
    EXPECT_TRUE(data->FindAnimation("Loop").loop);
    const auto& erupt = data->FindAnimation("Erupt");
    ASSERT_EQ(erupt.events.size(), 2u);
    EXPECT_EQ(erupt.events[0].name, "rumble");  // sorted by time
    // An unknown name gives an animation of zero length and not a failure, so callers who need to
    // know have to ask HasAnimation.
    EXPECT_EQ(data->FindAnimation("Nope").duration, 0);
    EXPECT_FALSE(data->HasAnimation("Nope"));

    // The generic files of the kinds whose data is chosen by id.
    auto pets = SkeletonData::Load("Animations/SkeletonData/Pet/Generic_SkeletonData", ReadAsset);
    ASSERT_TRUE(pets);
    EXPECT_FLOAT_EQ(pets->FindAnimation("Jump").duration, 0.6f);
    EXPECT_TRUE(SkeletonData::Load("Animations/SkeletonData/Chest/Generic_SkeletonData", ReadAsset));
}

// Each bad text must give null and an error that names the file and, where there is one, the
// animation. An event at 1.5 s in an animation of 1 s, for example, is refused and not moved to
// the end.
TEST(SkeletonData, RejectsBadFilesWithAnError) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{", "skeleton data bad: not JSON"},
        {R"({"animation": []})", "skeleton data bad: no list of animations"},
        {R"({"animations": [{"duration": 1}]})", "skeleton data bad: an animation without a name"},
        {R"({"animations": [{"name": "A", "duration": -1}]})",
         "skeleton data bad: animation \"A\" has no valid duration"},
        {R"({"animations": [{"name": "A", "duration": 1}, {"name": "A", "duration": 2}]})",
         "skeleton data bad: animation \"A\" listed twice"},
        {R"({"animations": [{"name": "A", "duration": 1, "events": [{"name": "hit", "time": 1.5}]}]})",
         "skeleton data bad: event \"hit\" of animation \"A\" lies outside the animation"},
        {R"({"animations": [{"name": "A", "duration": 1, "loop": "yes"}]})",
         "skeleton data bad: animation \"A\" has a loop flag that is not true or false"},
        {R"({"animations": [{"name": "A", "duration": 1, "frames": "a"}]})",
         "skeleton data bad: animation \"A\" has frames that are not a list of sprite names"},
        {R"({"animations": [{"name": "A", "duration": 1, "frames": ["a", ""]}]})",
         "skeleton data bad: animation \"A\" has frames that are not a list of sprite names"},
        {R"({"atlas": 3, "animations": []})", "skeleton data bad: the atlas is not a name"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each text, so a message from an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        EXPECT_EQ(SkeletonData::Parse(c.text, "bad"), nullptr) << c.text;
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.error)) << c.text;
    }
    engine::LogCapture log;
    EXPECT_EQ(SkeletonData::Load("Animations/SkeletonData/Missing", ReadAsset), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "skeleton data not found: Animations/SkeletonData/Missing"));
}

// There is no update between the first calls, so their notices can only come from inside
// SetAnimation. A replaced animation gets "end" but not "complete", as it did not reach its end.
TEST(AnimationState, SetAnimationEndsTheOldAndStartsTheNewInsideTheCall) {
    AnimationState state(Generic());
    Notices notices(state);
    state.SetAnimation(0, "TransitionIn", false);
    EXPECT_EQ(notices.Take(), (Lines{"start TransitionIn"}));
    state.SetAnimation(0, "Loop", true);  // replaced before any update
    EXPECT_EQ(notices.Take(), (Lines{"end TransitionIn", "start Loop"}));
    Play(state, 0.25f);
    state.SetAnimation(0, "Idle", true);
    EXPECT_EQ(notices.Take(), (Lines{"end Loop", "start Idle"}));
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "Idle");
}

TEST(AnimationState, CompletesEveryPassOfALoopAndOnceForAOneShotThatHolds) {
    AnimationState state(Generic());
    Notices notices(state);
    state.SetAnimation(0, "Loop", true);
    notices.Take();
    // "Loop" lasts 1 s, so three passes end within 3.5 s and the fourth is still going.
    Play(state, 3.5f);
    EXPECT_EQ(notices.Take(), (Lines{"complete Loop", "complete Loop", "complete Loop"}));

    auto jump = state.SetAnimation(0, "Jump", false);
    notices.Take();
    // Well past the 0.6 s of "Jump": a finished one-shot must not complete again on later updates.
    Play(state, 2);
    EXPECT_EQ(notices.Take(), (Lines{"complete Jump"}));
    // With nothing queued the entry stays current after completing, its time held at the
    // animation's length.
    EXPECT_EQ(state.GetCurrent(0), jump);  // holds its last pose
    EXPECT_FLOAT_EQ(jump->AnimationTime(), 0.6f);
    engine::Skeleton skeleton(Generic());
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.CurrentPose().animation, "Jump");
    EXPECT_FLOAT_EQ(skeleton.CurrentPose().time, 0.6f);
}

TEST(AnimationState, QueuedEntriesFollowAtTheEndOfThePassBeforeThem) {
    AnimationState state(Generic());
    Notices notices(state);
    state.SetAnimation(0, "TransitionIn", false);
    // Only queues the entry, so no "start" is noted until the one before it is done.
    auto loop = state.AddAnimation(0, "Loop", true);
    EXPECT_EQ(notices.Take(), (Lines{"start TransitionIn"}));
    // "TransitionIn" takes 0.5 s, which leaves 0.25 s of this run to the loop.
    Play(state, 0.75f);
    EXPECT_EQ(notices.Take(), (Lines{"complete TransitionIn", "end TransitionIn", "start Loop"}));
    EXPECT_FLOAT_EQ(loop->TrackTime(), 0.25f);  // the rest of the frame went on

    // Queued behind a loop: waits for the end of the pass in progress.
    Play(state, 1.5f);
    EXPECT_EQ(notices.Take(), (Lines{"complete Loop"}));
    // The loop stands at 1.75 s here. 0.125 s later it is at 1.875 and nothing happens; at 2.0 the
    // second pass ends and the queued entry takes over.
    state.AddAnimation(0, "TransitionOut", false);
    Play(state, 0.125f);
    EXPECT_TRUE(notices.Take().empty());
    Play(state, 0.125f);
    EXPECT_EQ(notices.Take(), (Lines{"complete Loop", "end Loop", "start TransitionOut"}));

    // SetAnimation forgets the queue.
    state.AddAnimation(0, "Idle", true);
    state.SetAnimation(0, "Jump", false);
    Play(state, 2);
    EXPECT_EQ(notices.Take(), (Lines{"end TransitionOut", "start Jump", "complete Jump"}));
}

// Checks events against the stretch of time each update covers, both in small steps and in one
// leap over several passes.
TEST(AnimationState, KeyEventsFireWhenTheirTimeIsCrossedInEveryPass) {
    AnimationState state(Generic());
    Notices notices(state);
    state.SetAnimation(0, "Erupt", true);
    notices.Take();
    Play(state, 1.0f);
    EXPECT_EQ(notices.Take(), (Lines{"event rumble"}));
    Play(state, 0.5f);
    EXPECT_EQ(notices.Take(), (Lines{"event shoot"}));
    // Takes the entry from 1.5 s to 5.5 s in one call. Both events have already fired in the first
    // pass, so the list opens with that pass's end, and the events of each later pass come before
    // the next end.
    state.Update(4.0f);  // one long frame: two pass ends and their events in order
    EXPECT_EQ(notices.Take(), (Lines{"complete Erupt", "event rumble", "event shoot", "complete Erupt", "event rumble",
                                     "event shoot"}));

    state.SetAnimation(0, "Attack", false);
    notices.Take();
    Play(state, 0.25f);
    state.SetAnimation(0, "Idle", true);  // cut before its event: no event
    Play(state, 1);
    EXPECT_EQ(notices.Take(), (Lines{"end Attack", "start Idle", "complete Idle"}));
}

// An unknown animation is played as one of zero length. It still gives its notices, so whatever is
// queued behind it or waits for its completion goes on.
TEST(AnimationState, UnknownNameIsLoggedAndCompletesAtOnceSoChainsGoOn) {
    engine::LogCapture log;
    AnimationState state(Generic());
    Notices notices(state);
    state.SetAnimation(0, "State1To2", false);
    state.AddAnimation(0, "Jump", false);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "animation \"State1To2\" not found in skeleton data Animations/SkeletonData/Generic_SkeletonData"));
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "State1To2");
    EXPECT_EQ(state.GetCurrent(0)->GetAnimation().duration, 0);
    // The missing animation uses up no time, so "Jump" gets the whole 0.25 s.
    state.Update(0.25f);
    EXPECT_EQ(notices.Take(), (Lines{"start State1To2", "complete State1To2", "end State1To2", "start Jump"}));
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->TrackTime(), 0.25f);

    state.SetAnimation(0, "Spin", true);
    notices.Take();
    // A loop of zero length completes once for each update, here three times, and does not spin
    // forever inside one.
    Play(state, 3.0f / 64);
    EXPECT_EQ(notices.Take(), (Lines{"complete Spin", "complete Spin", "complete Spin"}));

    // A state may be built without data; every name is then unknown and the log says "(none)".
    AnimationState noData(nullptr);
    noData.SetAnimation(0, "Idle", true);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "animation \"Idle\" not found in skeleton data (none)"));
}

TEST(AnimationState, EmptyAnimationStopsAndNeverCompletes) {
    AnimationState state(Generic());
    Notices notices(state);
    state.SetAnimation(0, "Jump", false);
    // Replaces "Jump" at once, which therefore ends without completing. The empty entry stays
    // current and gives no further notice, however long it runs.
    auto empty = state.SetEmptyAnimation(0, 0);
    EXPECT_TRUE(empty->IsEmptyAnimation());
    Play(state, 1);
    EXPECT_EQ(notices.Take(), (Lines{"start Jump", "end Jump", "start (empty)"}));
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), AnimationState::kEmptyAnimationName);
    engine::Skeleton skeleton(Generic());
    state.Apply(skeleton);
    // Applying the empty animation leaves a pose with no name, the same as the setup pose gives.
    EXPECT_EQ(skeleton.CurrentPose().animation, "");
}

TEST(AnimationState, TrackEndTimeScaleAndReentrantHandlers) {
    AnimationState state(Generic());
    Notices notices(state);
    auto loop = state.SetAnimation(0, "Loop", true);
    loop->SetTrackEnd(1.5f);
    state.SetTimeScale(2);
    // At a scale of 2 this second brings the track to 2.0, beyond its end at 1.5. One pass
    // completes at 1.0, the entry ends at 1.5, and the pass that would end at 2.0 is not reported.
    Play(state, 1);
    EXPECT_EQ(notices.Take(), (Lines{"start Loop", "complete Loop", "end Loop"}));
    EXPECT_EQ(state.GetCurrent(0), nullptr);

    // A completion handler that plays the next animation (the wrapper's "play once, then ...").
    state.SetTimeScale(1);
    // Replaces the current entry while the state is still inside Update, raising the completion.
    auto sub = state.Complete.Subscribe([&](const engine::TrackEntry& e) {
        if (e.AnimationName() == "TransitionIn") state.SetAnimation(0, "Idle", true);
    });
    state.SetAnimation(0, "TransitionIn", false);
    // Overshoots "TransitionIn" by 0.25 s. A queued entry would be given that rest; the one set by
    // the handler is not.
    state.Update(0.75f);
    EXPECT_EQ(notices.Take(), (Lines{"start TransitionIn", "complete TransitionIn", "end TransitionIn", "start Idle"}));
    EXPECT_EQ(state.GetCurrent(0)->TrackTime(), 0);  // an entry set by a handler starts with the next update
}

TEST(Skeleton, FlipSetsTheScaleAndColourCarriesAlpha) {
    engine::Skeleton skeleton(Generic());
    skeleton.SetFlipX(true);
    // Set twice on purpose: the flag sets the direction and does not toggle it.
    skeleton.SetFlipX(true);
    EXPECT_EQ(skeleton.ScaleX(), -1);
    skeleton.SetFlipX(false);
    EXPECT_EQ(skeleton.ScaleX(), 1);
    skeleton.SetColor({1, 0.5f, 0.25f, 1});
    // Changes only the fourth component; the red, green and blue set before must remain.
    skeleton.SetAlpha(0.3f);
    EXPECT_EQ(skeleton.GetColor(), (engine::Color{1, 0.5f, 0.25f, 0.3f}));
    skeleton.SetPose({"Idle", 0.5f});
    skeleton.SetToSetupPose();
    EXPECT_EQ(skeleton.CurrentPose().animation, "");
}

// Changes the pose by different ways in turn and checks after each that the name is that of the
// last call. A name kept from an earlier animation would fail, for instance when "Idle" returns
// after the setup pose.
TEST(Skeleton, PoseFromAnAnimationNamesItWhateverWasSetMeanwhile) {
    engine::Skeleton skeleton(Generic());
    const engine::Animation& idle = Generic()->FindAnimation("Idle");
    ASSERT_EQ(idle.name, "Idle");
    // Two of them, so that one foreign animation directly follows another and their names must
    // still be told apart.
    engine::Animation strayA, strayB;  // not of the skeleton's data
    strayA.name = "StrayA";
    strayB.name = "StrayB";
    struct Step {
        const engine::Animation* from;  // or, when null, `other` set as a whole
        engine::Skeleton::Pose other;
        std::string name;
    };
    // "Idle" comes twice in a row, then after the setup pose, after a pose set by name and after
    // the strays, so that it is set from each kind of state before it.
    const Step steps[] = {
        {&idle, {}, "Idle"},          {&idle, {}, "Idle"},   {nullptr, {"", 0}, ""},  {&idle, {}, "Idle"},
        {nullptr, {"Run", 0}, "Run"}, {&idle, {}, "Idle"},   {&strayA, {}, "StrayA"}, {&strayB, {}, "StrayB"},
        {&idle, {}, "Idle"},          {&strayA, {}, "StrayA"},
    };
    float time = 0;
    for (const Step& step : steps) {
        // Grows at every step by an amount exact in binary, so a time left from an earlier step
        // cannot pass the equality check.
        time += 0.125f;
        if (step.from) {
            skeleton.SetPose(*step.from, time);
        } else if (step.other.animation.empty()) {
            skeleton.SetToSetupPose();
        } else {
            skeleton.SetPose(step.other);
        }
        EXPECT_EQ(skeleton.CurrentPose().animation, step.name) << "at " << time;
        // The other two ways do not take this time, so there is nothing to compare.
        if (step.from) {
            EXPECT_EQ(skeleton.CurrentPose().time, time);
        }
    }
}

}  // namespace
