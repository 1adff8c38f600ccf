/*
 * Drives animators against small skeleton data files in a temporary directory and checks which
 * callbacks run, in what order and at what time. The fixture writes the data, starts a headless
 * engine on it and builds objects with a world skeleton, a UI skeleton, both or neither. Callbacks
 * append lines to one shared log; a test runs a counted number of frames, then takes the log and
 * compares it. Much of the timing rests on one distinction: a looping play reports when its track
 * entry ends, a one-shot when it completes.
 */
#include "ui/Animators.h"
#include "ui/BaseAnimator.h"

#include "engine/anim/SkeletonComponent.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::UISkeletonComponent;
using engine::WorldSkeletonComponent;
using kvx::BaseAnimator;
using kvx::TransitionAnimator;
using Lines = std::vector<std::string>;

// Has no extension, as skeletonDataPath takes it; SetUp adds ".json" for the file on disk.
constexpr const char* kGeneric = "Animations/SkeletonData/Generic_SkeletonData";
// What CurrentAnimation reads after StopAnimation has cleared a chain: a real name, not an absent
// value.
constexpr const char* kEmpty = "(empty)";

enum class Kind { World, UI, Both, None };

// Member order matters: the harness is declared after the content directory, so it is destroyed
// first, while its files still exist.
struct AnimatorFixture : ::testing::Test {
    engine::TempDir content;
    std::unique_ptr<engine::Harness> h;
    Lines log;

    void SetUp() override {
        // The durations are multiples of the 0.05 s frame, so an end falls on a whole frame: 0.5 s
        // is frame 10 and 1 s is frame 20.
        content.Write(std::string(kGeneric) + ".json", R"({"animations": [
            {"name": "Idle", "duration": 1, "loop": true},
            {"name": "TransitionIn", "duration": 0.5},
            {"name": "TransitionOut", "duration": 0.5},
            {"name": "Loop", "duration": 1, "loop": true},
            {"name": "Loop2", "duration": 1, "loop": true},
            {"name": "Attack", "duration": 1, "events": [{"name": "attack", "time": 0.5}]}]})");
        // Pet 3 has a file of its own with a Jump, which the generic data lacks; that difference
        // shows which data a pet has loaded.
        content.Write("Animations/SkeletonData/Pet/pet_3_SkeletonData.json",
                      R"({"animations": [{"name": "Jump", "duration": 0.6}, {"name": "Idle", "duration": 2}]})");
        content.Write("Animations/SkeletonData/Map2/14_3_SkeletonData.json",
                      R"({"animations": [{"name": "State1ToAttack", "duration": 1.2}]})");
        engine::HarnessOptions o;
        o.content = content.Path();
        o.frameTicks = 15;  // 0.05 s
        h = std::make_unique<engine::Harness>(o);
        kvx::RegisterAnimatorTypes(h->GetPlatform().GetTypes());
    }

    // An object with the skeleton kinds asked for (reading the generic data) and an animator of type A.
    template <class A = TransitionAnimator>
    A& Make(Kind kind, const char* name = "effect") {
        auto& o = GameObject::Create(name);
        o.SetActive(false);  // fields first, as content sets them, then Awake
        if (kind == Kind::World || kind == Kind::Both) o.AddComponent<WorldSkeletonComponent>().skeletonDataPath = kGeneric;
        if (kind == Kind::UI || kind == Kind::Both) o.AddComponent<UISkeletonComponent>().skeletonDataPath = kGeneric;
        A& animator = o.AddComponent<A>();
        // Activation does not initialise the animator: it comes back with IsInited() false, and a
        // test calls Init or leaves that to the first PlayAnimation.
        o.SetActive(true);
        return animator;
    }
    // The callback copies the text but reaches the log through the fixture, so it must not run
    // after the fixture is gone.
    BaseAnimator::Callback Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    // Empties the log while returning it, so an expectation sees just the lines added since the
    // previous Take.
    Lines Take() { return std::exchange(log, {}); }
};

TEST_F(AnimatorFixture, PlayOnAnUninitialisedAnimatorFindsItsSkeletonAndStartsInsideTheCall) {
    for (Kind kind : {Kind::World, Kind::UI}) {
        BaseAnimator& a = Make(kind);
        engine::SkeletonComponent& skeleton = *a.GetComponent<engine::SkeletonComponent>();
        // Puts the skeleton in the middle of another animation, so that the empty pose name
        // checked below proves the play reset it to the setup pose.
        skeleton.GetSkeleton().SetPose({"Loop", 0.3f});
        EXPECT_FALSE(a.IsInited());
        EXPECT_FALSE(a.CurrentAnimation);

        // The start callback reads CurrentAnimation, which shows that the name is already set when
        // the notice runs. No frame runs in this test, so "complete" cannot appear.
        a.PlayAnimation("TransitionIn", false, Note("complete"), [&] {
            log.push_back("start, current " + a.CurrentAnimation.value_or("none"));
        });
        EXPECT_TRUE(a.IsInited());
        EXPECT_EQ(a.WorldSkeleton.Get() != nullptr, kind == Kind::World);
        EXPECT_EQ(a.UISkeleton.Get() != nullptr, kind == Kind::UI);
        EXPECT_EQ(Take(), Lines{"start, current TransitionIn"}) << "the start notice ran inside the call";
        EXPECT_EQ(skeleton.GetSkeleton().CurrentPose().animation, "") << "from the setup pose";

        // Were the first subscription kept beside the second, the play below would log "start"
        // twice.
        a.Init({});  // a second Init resubscribes without doubling
        a.PlayAnimation("TransitionOut", false, nullptr, Note("start"));
        EXPECT_EQ(Take(), Lines{"start"});
    }
}

TEST_F(AnimatorFixture, OneShotHoldsItsLastPoseAndKeepsItsName) {
    BaseAnimator& a = Make(Kind::World);
    a.PlayAnimation("TransitionIn", false, Note("complete"));
    // Nine frames are 0.45 s of the 0.5 s animation; the tenth reaches its end.
    h->RunFrames(9);
    EXPECT_TRUE(Take().empty());
    h->RunFrames(1);
    EXPECT_EQ(Take(), Lines{"complete"});
    h->RunFrames(20);
    EXPECT_TRUE(Take().empty()) << "reported once";
    EXPECT_EQ(a.CurrentAnimation, "TransitionIn");
    const auto& pose = a.WorldSkeleton->GetSkeleton().CurrentPose();
    EXPECT_EQ(pose.animation, "TransitionIn");
    EXPECT_FLOAT_EQ(pose.time, 0.5f) << "its last pose";
    // The finished entry stays on the track, which is why the pose and the name survive the extra
    // second.
    EXPECT_EQ(a.AnimationState()->GetCurrent(BaseAnimator::DEFAULT_TRACK)->AnimationName(), "TransitionIn");
}

TEST_F(AnimatorFixture, LoopReportsWhenTakenOffTheTrackWithTheCallbackHeldThen) {
    struct Case {
        const char* what;
        // Takes the fixture as well, so that a case can run frames or write its own marker into
        // the log.
        std::function<void(BaseAnimator&, AnimatorFixture&)> takeOff;
        Lines reported;  // right after takeOff and 0.1 s more
    };
    const std::vector<Case> cases = {
        {"stopped", [](BaseAnimator& a, AnimatorFixture&) { a.StopAnimation(); }, {"loop ended"}},
        {"an appended entry starts after the pass",
         [](BaseAnimator& a, AnimatorFixture& f) {
             // Appending waits for the running pass. The loop is at 2.05 s, 18 frames bring it to
             // 2.95 s with nothing reported, and the two frames after takeOff cross 3 s.
             // TransitionOut has then played just 0.05 s.
             a.AppendAnimation("TransitionOut", false);
             f.h->RunFrames(18);  // the pass in progress ends at 3 s
             f.log.push_back("pass goes on");
         },
         {"pass goes on", "loop ended"}},
        // A second play replaces every callback before it replaces the entry.
        {"replaced by a one-shot", [](BaseAnimator& a, AnimatorFixture& f) { a.PlayAnimation("TransitionIn", false, f.Note("one-shot done")); },
         {}},
        {"replaced by another loop", [](BaseAnimator& a, AnimatorFixture& f) { a.PlayAnimation("Loop2", true, f.Note("loop 2 ended")); },
         {"loop 2 ended"}},
    };
    // The two replacement cases differ by where the new callback is held. A new loop's callback is
    // the end callback, so the old loop's end reaches it at once; a one-shot's is the completion
    // callback, so the old end finds no end callback, and 0.1 s is too short for the one-shot to
    // complete.
    for (const Case& c : cases) {
        BaseAnimator& a = Make(Kind::World);
        a.PlayAnimation("Loop", true, Note("loop ended"));
        // 41 frames are 2.05 s, past the pass ends at 1 s and 2 s.
        h->RunFrames(41);  // two passes and a bit
        EXPECT_TRUE(Take().empty()) << c.what << ": never at the end of a pass";
        c.takeOff(a, *this);
        h->RunFrames(2);
        EXPECT_EQ(Take(), c.reported) << c.what;
        GameObject::Destroy(&a.GetGameObject());
        h->RunFrames(1);
        // Drops whatever the destruction logged, so the next case starts with an empty log.
        Take();
    }
}

// The one-shot play stores its callback for completions, and AppendAnimation leaves it in place.
// The loop's passes complete 1 s and 2 s after it starts, so 41 frames add two more lines.
TEST_F(AnimatorFixture, CallbacksBelongToTheAnimatorSoAnAppendedLoopReportsEveryPass) {
    BaseAnimator& a = Make(Kind::World);
    a.PlayAnimation("TransitionIn", false, Note("complete"));
    a.AppendAnimation("Loop", true);
    h->RunFrames(10);
    EXPECT_EQ(Take(), Lines{"complete"});
    EXPECT_EQ(a.CurrentAnimation, "Loop");
    h->RunFrames(41);
    EXPECT_EQ(Take(), (Lines{"complete", "complete"})) << "after every pass of the loop as well";
}

TEST_F(AnimatorFixture, ListsPlayInOrderAndOnlyALaterLastNameLoops) {
    BaseAnimator& one = Make(Kind::World, "one");
    // With a single name the loop flag does not make the animation repeat, but it still routes the
    // callback to the end of the entry. After 1.5 s nothing is reported until StopAnimation ends
    // it.
    one.PlayAnimation(std::vector<std::string>{"TransitionIn"}, true, Note("one complete"));
    h->RunFrames(30);
    const auto& pose = one.WorldSkeleton->GetSkeleton().CurrentPose();
    EXPECT_EQ(pose.animation, "TransitionIn") << "a list of one plays once and holds";
    EXPECT_FLOAT_EQ(pose.time, 0.5f);
    EXPECT_TRUE(Take().empty()) << "the loop flag still chose the end callback";
    one.StopAnimation();
    EXPECT_EQ(Take(), Lines{"one complete"});

    BaseAnimator& chain = Make(Kind::World, "chain");
    Lines started;
    chain.PlayAnimation(std::vector<std::string>{"TransitionIn", "Attack", "Loop"}, true, Note("chain ended"),
                        [&] { started.push_back(*chain.CurrentAnimation); });
    // The loop starts at 1.5 s and finishes a pass at 2.5 s without a report. The two lines come
    // from TransitionIn and Attack leaving the track; stopping the loop gives the third.
    h->RunFrames(60);  // 0.5 + 1, then the loop for 1.5 s
    EXPECT_EQ(started, (Lines{"TransitionIn", "Attack", "Loop"}));
    EXPECT_EQ(Take(), (Lines{"chain ended", "chain ended"}))
        << "never at a pass of the loop, but every end reaches the held end callback, the earlier names' too";
    chain.StopAnimation();
    EXPECT_EQ(Take(), Lines{"chain ended"});
    EXPECT_EQ(chain.CurrentAnimation, kEmpty) << "the runtime's empty name, none of the holder names";
}

TEST_F(AnimatorFixture, KeyEventsTimeScaleAndLengths) {
    BaseAnimator& a = Make(Kind::World);
    Lines events;
    a.SetEventCallback([&](const std::string& name) { events.push_back(name); });
    a.PlayAnimation("Attack", false, Note("complete"));
    // Set after the play has begun, so it must affect the running entry: 5 frames are 0.25 s,
    // doubled to 0.5 s, where the event sits. Five more reach the end at 1 s.
    a.SetTimeScale(2);
    h->RunFrames(5);
    EXPECT_EQ(events, Lines{"attack"}) << "0.25 s at double speed";
    h->RunFrames(5);
    EXPECT_EQ(Take(), Lines{"complete"});

    // Lengths are in the data's own seconds, untouched by the time scale of 2. An unknown name or
    // a missing skeleton gives 0.
    EXPECT_FLOAT_EQ(a.GetAnimationLength("Attack"), 1);
    EXPECT_FLOAT_EQ(a.GetAnimationLength("State9"), 0);
    EXPECT_FLOAT_EQ(Make(Kind::None, "bare").GetAnimationLength("Attack"), 0);
}

TEST_F(AnimatorFixture, TypedInitsLoadTheirDataAndASecondInitSwapsIt) {
    auto& pet = Make<kvx::PetAnimator>(Kind::UI, "pet");
    pet.Init(3);
    EXPECT_FLOAT_EQ(pet.GetAnimationLength(kvx::PetAnimationType::Jump), 0.6f);
    pet.PlayAnimation(kvx::PetAnimationType::Idle, true, nullptr, Note("pet start"));
    EXPECT_EQ(Take(), Lines{"pet start"});

    // Cleared so that the message found below can only come from the second Init.
    h->Log().Clear();
    pet.Init(7);  // no file of its own: the generic data stands in, and the new state is subscribed
    EXPECT_TRUE(h->Log().Contains("skeleton data not found: Animations/SkeletonData/Pet/pet_7_SkeletonData; using"));
    EXPECT_FLOAT_EQ(pet.GetAnimationLength(kvx::PetAnimationType::Jump), 0);
    EXPECT_FLOAT_EQ(pet.GetAnimationLength("TransitionIn"), 0.5f);
    // Both callbacks arriving once shows that the animator listens to the state made for the
    // swapped data. The looping Idle was played without a callback, so its removal logs nothing.
    pet.PlayAnimation("TransitionIn", false, Note("pet done"), Note("pet start"));
    h->RunFrames(10);
    EXPECT_EQ(Take(), (Lines{"pet start", "pet done"}));

    auto& node = Make<kvx::NodeAnimator>(Kind::World, "node");
    // The first number picks the map folder, the other two the file name.
    node.Init(2, 14, 3);
    EXPECT_EQ(node.WorldSkeleton->skeletonDataPath, "Animations/SkeletonData/Map2/14_3_SkeletonData");
    EXPECT_FLOAT_EQ(node.GetAnimationLength(kvx::NodeAnimationType::State1ToAttack), 1.2f);
    auto& chest = Make<kvx::ChestAnimator>(Kind::UI, "chest");
    chest.Init(5);
    // No such file was written in SetUp; the path still names the chest's own data.
    EXPECT_EQ(chest.UISkeleton->skeletonDataPath, "Animations/SkeletonData/Chest/chest_5_SkeletonData");

    auto& slot = Make<kvx::SlotAnimator>(Kind::UI, "slot");
    // Played without an Init call, so the animator initialises itself and uses the generic path
    // given by Make.
    slot.PlayAnimation(kvx::SlotAnimationType::TransitionIn, false, Note("slot done"));
    h->RunFrames(10);
    EXPECT_EQ(Take(), Lines{"slot done"});
}

TEST_F(AnimatorFixture, FlipTintFadeAndSortingPickTheirSkeleton) {
    BaseAnimator& both = Make(Kind::Both, "both");
    BaseAnimator& ui = Make(Kind::UI, "ui");
    BaseAnimator& none = Make(Kind::None, "none");
    // Binds the skeleton references, which the lines below dereference directly.
    for (BaseAnimator* a : {&both, &ui, &none}) a->Init({});
    engine::Skeleton& world = both.WorldSkeleton->GetSkeleton();

    both.FlipAnimation(true);
    both.FlipAnimation(true);
    EXPECT_FLOAT_EQ(world.ScaleX(), -1) << "set, not toggled";
    EXPECT_FLOAT_EQ(both.UISkeleton->GetSkeleton().ScaleX(), 1) << "the world skeleton wins";
    both.FlipAnimation(false);
    EXPECT_FLOAT_EQ(world.ScaleX(), 1);

    both.SetSortingOrder(7);
    EXPECT_EQ(both.GetSortingOrder(), 7);
    ui.SetSortingOrder(7);
    // The order is kept for a world skeleton; with a UI skeleton alone the set has no effect and
    // the getter gives 0.
    EXPECT_EQ(ui.GetSortingOrder(), 0);

    const engine::Color red{1, 0, 0, 1};
    both.SetColor(red);
    EXPECT_EQ(world.GetColor(), red);
    ui.SetColor(red);
    EXPECT_EQ(ui.UISkeleton->GetColor(), red) << "a UI skeleton tints its graphic";
    ui.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(ui.UISkeleton->GetSkeleton().Alpha(), 0.5f);

    // Fades run linearly in real time, whatever the game's time scale.
    h->GetClock().SetTimeScale(0);
    both.DoFade(0, 0.5f, Note("faded"));
    both.DoColor({0, 0, 1, 1}, 0.5f, Note("coloured"));
    none.DoFade(0, 0.5f, Note("never"));
    none.DoColor({0, 0, 1, 1}, 0.5f, Note("never"));
    // 5 frames are 0.25 s, half of each fade: the world alpha goes from 1 to 0 and the UI colour's
    // red from 1 to 0, so both read 0.5.
    h->RunFrames(5);
    EXPECT_NEAR(world.Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(both.UISkeleton->GetColor().r, 0.5f, 1e-4f) << "DoColor works on the UI skeleton alone";
    EXPECT_FLOAT_EQ(both.UISkeleton->GetSkeleton().Alpha(), 1);
    h->RunFrames(5);
    // The animator without a skeleton adds no "never", so its fades drop their callbacks instead
    // of calling them at once.
    EXPECT_EQ(Take(), (Lines{"faded", "coloured"}));
    EXPECT_FLOAT_EQ(world.Alpha(), 0);
    ui.DoColor(red, 0.1f, Note("ui coloured"));
    // Destroyed before the 0.1 s tint can finish; the 5 frames then run well past its end.
    GameObject::Destroy(&ui.GetGameObject());
    h->RunFrames(5);
    EXPECT_TRUE(Take().empty()) << "a fade of a destroyed skeleton never calls back";
}

}  // namespace
