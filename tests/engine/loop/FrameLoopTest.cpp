/*
 * Checks the order in which a frame calls its systems, behaviours, tasks and posted work, and
 * which callbacks a behaviour gets as it is switched on, off or destroyed. Recorders, probes and
 * small local behaviours append to a shared log, and the tests compare it with the exact sequence
 * expected. Creating, enabling and activating objects write to the log at once, so a test clears
 * it after its setup when only the following frames matter.
 */
#include "engine/Recorder.h"
#include "engine/scene/SceneManager.h"
#include "engine/loop/Systems.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enginetest::AddRecorder;
using enginetest::Recorder;

// Writes the name of each phase it is run in, so that the phases can be placed among the callbacks
// of the behaviours in the same log.
class PhaseProbe final : public engine::LoopSystem {
public:
    explicit PhaseProbe(std::vector<std::string>& log) : log_(log) {}
    void Run(engine::LoopPhase phase, const engine::Clock&) override {
        // Indexed by the value of the phase, so the names must stand in the order of the LoopPhase
        // enumerators, one for each.
        static const char* names[] = {"Input", "FixedStep", "ContactDispatch", "Tweens", "Skeletons", "Render"};
        log_.push_back(names[static_cast<int>(phase)]);
    }

private:
    // Held by reference: the vector must live longer than the platform that owns the probe.
    std::vector<std::string>& log_;
};

// Marks two points of one frame. It runs up to the first wait when it is started, is resumed after
// the Updates and before the tweens, and then once more after Render.
engine::Task OneFrameThenEnd(Recorder* self) {
    co_await engine::WaitFrame();
    self->Note("task");
    co_await engine::WaitEndOfFrame();
    self->Note("endOfFrame");
}

TEST(FrameLoop, RunsItsPhasesInOrder) {
    engine::TempDir content;
    content.Write("scenes/scenes.json", R"({"Extra": "scenes/Extra.json"})");
    content.Write("scenes/Extra.json", R"({"objects": [{"name": "ExtraRoot"}]})");
    engine::HarnessOptions o;
    o.content = content.Path();
    // A default frame is shorter than a fixed step, so the first one would run no step and
    // FixedStep would be missing from the log.
    o.frameTicks = engine::kDefaultFixedTicks;  // one fixed step per frame
    std::vector<std::string> log;  // outlives the harness, whose teardown still reports
    engine::Harness h(o);
    engine::Platform& p = h.GetPlatform();
    p.GetSystems().Add<PhaseProbe>({engine::LoopPhase::Input, engine::LoopPhase::FixedStep,
                                    engine::LoopPhase::ContactDispatch, engine::LoopPhase::Tweens,
                                    engine::LoopPhase::Skeletons, engine::LoopPhase::Render},
                                   log);

    auto& main = engine::GameObject::Create("main");
    Recorder& recorder = AddRecorder(main, log);
    auto& victim = engine::GameObject::Create("victim");
    AddRecorder(victim, log);
    recorder.StartTask(OneFrameThenEnd(&recorder));
    p.GetScenes().SceneLoaded.Add([&](engine::Scene s, engine::LoadSceneMode) { log.push_back("loaded " + s.Name()); });
    p.GetScenes().LoadSceneAdditive("Extra");
    p.GetMainThread().Post([&] { log.push_back("completion"); });
    // Only marks the object: the victim still gets its Start, Update and LateUpdate in the coming
    // frame and is taken down after them, before Render.
    engine::GameObject::Destroy(&victim);
    // Drops the Awake and OnEnable notes that adding the recorders has already written.
    log.clear();

    h.RunFrames(1);
    // The scene load asked for above is finished before the Input phase, and the posted call runs
    // after the Input systems but before the first fixed step. All Starts come before the first
    // Update, and all Updates before the first LateUpdate.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "loaded Extra", "Input", "completion", "FixedStep", "ContactDispatch",
                       "main.Start", "victim.Start", "main.Update", "victim.Update", "main.task", "Tweens",
                       "Skeletons", "main.LateUpdate", "victim.LateUpdate", "victim.OnDisable",
                       "victim.OnDestroy", "Render", "main.endOfFrame"}));
}

TEST(FrameLoop, FixedUpdateRunsPerStepWithTheFixedDelta) {
    engine::Harness h;
    struct Probe : engine::Behaviour {
        int steps = 0;
        float delta = 0;
        void FixedUpdate() override {
            ++steps;
            delta = GetPlatform().GetClock().DeltaTime();
        }
    };
    auto& o = engine::GameObject::Create("o");
    auto& probe = o.AddComponent<Probe>();
    h.RunFrames(13);  // Start in frame 1; 12 frames of fixed steps after it
    // 13 frames are 65 ticks, enough for 10 steps of 6. Frame 1 affords none, so the probe misses
    // nothing by starting in it.
    EXPECT_EQ(probe.steps, 10);
    EXPECT_FLOAT_EQ(probe.delta, 0.02f);
    // Outside the fixed steps the same call gives the length of the frame again.
    EXPECT_FLOAT_EQ(h.GetClock().DeltaTime(), 1.0f / 60.0f);
}

TEST(Lifecycle, CallbacksFollowActivationEnablingAndDestroy) {
    std::vector<std::string> log;
    engine::Harness h;
    auto& parent = engine::GameObject::Create("parent");
    auto& child = engine::GameObject::Create("child", &parent.GetTransform());
    parent.SetActive(false);
    // Added under an inactive parent, so even Awake has to wait until the parent is switched on.
    Recorder& r = AddRecorder(child, log);
    EXPECT_TRUE(log.empty()) << "nothing runs on an inactive object";

    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    h.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.Start", "child.Update",
                                             "child.LateUpdate", "child.Update", "child.LateUpdate"}));

    log.clear();
    r.SetEnabled(false);
    // This frame leaves no trace in the log, as a disabled behaviour gets neither Update nor
    // LateUpdate.
    h.RunFrames(1);
    r.SetEnabled(true);
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"child.OnDisable", "child.OnEnable", "child.OnDisable", "child.OnEnable"}))
        << "no second Awake or Start";

    log.clear();
    engine::GameObject::Destroy(&parent);
    EXPECT_TRUE(child.IsAlive()) << "destroy waits for the end of the frame";
    // Taken while the child is alive. After the frame the plain references to parent, child and
    // recorder must not be used, but the Ref can still be asked and reads as empty.
    engine::Ref<engine::GameObject> childRef = &child;
    h.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"child.Update", "child.LateUpdate", "child.OnDisable", "child.OnDestroy"}));
    EXPECT_FALSE(childRef);
}

TEST(Lifecycle, AwakeRunsEvenWhileDisabledAndStartWaitsForEnabling) {
    std::vector<std::string> log;
    engine::Harness h;
    auto& o = engine::GameObject::Create("o");
    // Inactive first, so that the recorder can be disabled before its Awake runs.
    o.SetActive(false);
    Recorder& r = AddRecorder(o, log);
    r.SetEnabled(false);
    o.SetActive(true);
    h.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"o.Awake"}));
    r.SetEnabled(true);
    h.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.LateUpdate"}));
}

// Only Update of its own; LateUpdate is the default.
struct Switcher : engine::Behaviour {
    std::vector<std::string>* log = nullptr;
    engine::Behaviour* enable = nullptr;
    engine::Behaviour* disable = nullptr;
    void Update() override {
        log->push_back(GetGameObject().Name() + ".Update");
        if (enable) enable->SetEnabled(true);
        if (disable) disable->SetEnabled(false);
        enable = disable = nullptr;
    }
};
// Overrides no callback and only takes up a place among the behaviours.
struct Idle : engine::Behaviour {};

TEST(Lifecycle, EachFrameCallbackReachesTheBehavioursThatOverrideItAsTheyAreSwitchedDuringTheLoop) {
    // Behaviours before them move the three across the boundaries of the loops' bookkeeping.
    for (int before = 0; before < 70; ++before) {
        std::vector<std::string> log;
        engine::Harness h;
        for (int i = 0; i < before; ++i) engine::GameObject::Create("idle").AddComponent<Idle>();
        auto& first = engine::GameObject::Create("first").AddComponent<Switcher>();
        first.log = &log;
        Recorder& later = AddRecorder(engine::GameObject::Create("later"), log);
        Recorder& last = AddRecorder(engine::GameObject::Create("last"), log);
        // Lets all of them get their Start over with, so that none shows up in the expected logs.
        h.RunFrames(3);
        later.SetEnabled(false);
        log.clear();

        // Behaviours after the switching one in the loop: the one enabled runs this very frame, the
        // one disabled does not.
        first.enable = &later;
        first.disable = &last;
        h.RunFrames(1);
        EXPECT_EQ(log, (std::vector<std::string>{"first.Update", "later.OnEnable", "last.OnDisable", "later.Update",
                                                 "later.LateUpdate"}))
            << before;
        log.clear();
        // Enabled between frames this time, so OnEnable comes before any Update and the behaviour
        // takes its old place at the end of the order.
        last.SetEnabled(true);
        h.RunFrames(1);
        EXPECT_EQ(log, (std::vector<std::string>{"last.OnEnable", "first.Update", "later.Update", "last.Update",
                                                 "later.LateUpdate", "last.LateUpdate"}))
            << before;
    }
}

TEST(Lifecycle, ABehaviourEnabledDuringTheLoopFarBehindEveryOtherStillRunsThatFrame) {
    // Idle behaviours in between drop out of the loops after their first frame, so the one enabled
    // sits alone among thousands of behaviours the loops skip.
    for (int gap : {64, 4095, 4096, 4200, 9000}) {
        std::vector<std::string> log;
        engine::Harness h;
        auto& first = engine::GameObject::Create("first").AddComponent<Switcher>();
        first.log = &log;
        auto& idle = engine::GameObject::Create("idle");
        for (int i = 0; i < gap; ++i) idle.AddComponent<Idle>();
        Recorder& later = AddRecorder(engine::GameObject::Create("later"), log);
        // At least one full frame must pass before the switch, or the idle behaviours would still
        // be in the loops.
        h.RunFrames(2);
        later.SetEnabled(false);
        log.clear();
        first.enable = &later;
        h.RunFrames(1);
        EXPECT_EQ(log, (std::vector<std::string>{"first.Update", "later.OnEnable", "later.Update", "later.LateUpdate"}))
            << gap;
    }
}

TEST(Lifecycle, FailingCallbackIsLoggedAndTheFrameGoesOn) {
    struct Thrower : engine::Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    std::vector<std::string> log;
    engine::Harness h;
    auto& a = engine::GameObject::Create("a");
    a.AddComponent<Thrower>();
    // Created after the throwing one, so its Update can only be logged if the loop carries on past
    // the exception.
    AddRecorder(engine::GameObject::Create("b"), log);
    h.RunFrames(1);
    EXPECT_TRUE(h.Log().Has(engine::LogLevel::Error, "Update of \"a\" failed: boom"));
    EXPECT_NE(std::find(log.begin(), log.end(), "b.Update"), log.end());
}

}  // namespace
