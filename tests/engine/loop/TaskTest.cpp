/*
 * Checks when tasks, which are coroutines started on a behaviour, run, wait, nest, stop and fail.
 * Each small coroutine notes its progress on the Host together with the frame number, so one list
 * shows both the order and the timing. A task runs up to its first wait inside StartTask, which is
 * noted as frame 0 when no frame has run, and goes on from there as the harness runs frames.
 * Witness counts destroyed coroutine frames, which proves that a stopped task is really gone and
 * not merely idle.
 */
#include "engine/core/Behaviour.h"
#include "engine/loop/TaskScheduler.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Task;

struct Host : engine::Behaviour {
    std::vector<std::string> log;
    std::int64_t Frame() const { return GetPlatform().GetClock().FrameCount(); }
    // Gives entries such as "tick@2", so an expected log fails on a wrong frame as well as on a
    // wrong order.
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Frame())); }
};

// Something in the coroutine frame whose destructor shows the frame was destroyed.
struct Witness {
    int* destroyed;
    ~Witness() { ++*destroyed; }
};

// The parameters are kept in the coroutine frame, but the host only as a pointer: it has to live
// as long as the task does.
Task GameWait(Host* host, double seconds) {
    co_await engine::WaitSeconds(seconds);
    host->Note("game");
}

Task RealWait(Host* host, double seconds) {
    co_await engine::WaitRealtime(seconds);
    host->Note("real");
}

Task Steps(Host* host) {
    host->Note("first");
    co_await engine::WaitFrame();
    host->Note("frame");
    // Even a wait of zero seconds gives up the rest of this frame, so the next note comes one
    // frame later.
    co_await engine::WaitSeconds(0);
    host->Note("zero");
}

Task Forever(Host* host, int* destroyed) {
    Witness w{destroyed};
    for (;;) {
        co_await engine::WaitFrame();
        host->Note("tick");
    }
}

Task Child(Host* host) {
    host->Note("child start");
    co_await engine::WaitFrame();
    host->Note("child end");
}

Task Parent(Host* host) {
    host->Note("parent start");
    // The child is a local of this coroutine, so it goes when the parent's frame is destroyed.
    Task child = Child(host);
    co_await child;
    host->Note("parent end");
}

Task WitnessedChild(Host* host, int* destroyed) {
    Witness w{destroyed};
    host->Note("inner");
    for (;;) co_await engine::WaitFrame();
}

// Two witnesses sit on one counter, one in each coroutine frame. The child never ends, so only a
// stop can raise the count, and only reaching both frames raises it to 2.
Task WitnessedParent(Host* host, int* destroyed) {
    Witness w{destroyed};
    Task child = WitnessedChild(host, destroyed);
    co_await child;
    host->Note("never");
}

Task WaitFor(Host* host, engine::TaskHandle other) {
    co_await other;
    host->Note("other done");
}

Task Until(Host* host, bool* flag) {
    // A named local lies in the coroutine frame and so lives through the whole wait. The flag
    // itself belongs to the caller and must outlive the task.
    std::function<bool()> ready = [flag] { return *flag; };
    co_await engine::WaitUntil(ready);
    host->Note("until");
}

// Switches off its object while it is itself running. The coroutine cannot be destroyed in the
// middle of a step, so the first note is still written and the second is not.
Task DeactivateSelf(Host* host) {
    host->GetGameObject().SetActive(false);
    host->Note("after deactivate");
    co_await engine::WaitFrame();
    host->Note("never");
}

Task Throws(Host* host) {
    // Waits first, so that the exception comes up while the frame loop runs the task and not
    // inside StartTask.
    co_await engine::WaitFrame();
    host->Note("before throw");
    throw std::runtime_error("broken step");
}

struct TaskFixture : ::testing::Test {
    engine::Harness h;
    Host* host = nullptr;
    void SetUp() override { host = &GameObject::Create("host").AddComponent<Host>(); }
};

TEST_F(TaskFixture, GameWaitStandsStillUnderTimeScaleZeroWhileRealWaitRuns) {
    h.GetClock().SetTimeScale(0);
    host->StartTask(GameWait(host, 0.5));
    host->StartTask(RealWait(host, 0.5));
    // 2 s are 120 frames: the real wait ends at frame 30 and the game wait has not moved at all.
    // It then needs its full 30 frames at scale 1, which gives frame 150.
    h.RunSeconds(2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real@30"}));
    h.GetClock().SetTimeScale(1);
    h.RunSeconds(0.5);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real@30", "game@150"}));
}

TEST_F(TaskFixture, WaitsEndWithinTheFrameTheirTimeIsReached) {
    h.GetClock().SetTimeScale(2);
    host->StartTask(GameWait(host, 0.25));   // 0.125 s of real time: frame 8 (at 8/60 s)
    host->StartTask(RealWait(host, 0.1));    // frame 6 exactly (6/60 s)
    host->StartTask(Steps(host));
    h.RunFrames(10);
    EXPECT_EQ(host->log, (std::vector<std::string>{"first@0", "frame@1", "zero@2", "real@6", "game@8"}));
}

TEST_F(TaskFixture, NestedTaskRunsInsideItsParent) {
    host->StartTask(Parent(host));
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent start@0", "child start@0"}));
    h.RunFrames(1);
    // The parent goes on in the very frame in which its child ends; nesting costs no extra frame.
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent start@0", "child start@0", "child end@1", "parent end@1"}));
    EXPECT_EQ(h.GetPlatform().GetTasks().RunningCount(), 0u);
}

TEST_F(TaskFixture, StoppingANestedTaskDestroysEveryFrame) {
    int destroyed = 0;
    auto handle = host->StartTask(WitnessedParent(host, &destroyed));
    h.RunFrames(2);
    handle.Stop();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"inner@0"}));
}

TEST_F(TaskFixture, WaitsForAnotherTaskAndForAPredicate) {
    bool flag = false;
    auto child = host->StartTask(Child(host));
    host->StartTask(WaitFor(host, child));
    host->StartTask(Until(host, &flag));
    // The waiting task notes the end of the child in the same frame 1. The predicate stays false
    // through frame 3, the flag is set between frames, and frame 4 is the first to see it.
    h.RunFrames(3);
    flag = true;
    h.RunFrames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"child start@0", "child end@1", "other done@1", "until@4"}));
}

TEST_F(TaskFixture, TasksStopWithTheirObjectButNotWithTheBehaviour) {
    int destroyed = 0;
    auto handle = host->StartTask(Forever(host, &destroyed));
    h.RunFrames(1);
    host->SetEnabled(false);
    h.RunFrames(1);
    EXPECT_TRUE(handle.IsRunning()) << "disabling the behaviour alone does not stop its tasks";
    host->SetEnabled(true);

    host->GetGameObject().SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(destroyed, 1) << "the coroutine frame is destroyed at once";
    h.RunFrames(2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"tick@1", "tick@2"}));

    host->GetGameObject().SetActive(true);
    host->StartTask(Forever(host, &destroyed));
    // The host goes together with its object in the next frame, so from there on the test asks
    // only this Ref and its own counter.
    engine::Ref<Host> ref = host;
    GameObject::Destroy(&host->GetGameObject());
    h.RunFrames(1);  // the task still runs in this frame's task phase; the object goes at its end
    EXPECT_FALSE(ref);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(h.GetPlatform().GetTasks().RunningCount(), 0u);
}

TEST_F(TaskFixture, StartIsRefusedOnAnInactiveObject) {
    host->GetGameObject().SetActive(false);
    auto handle = host->StartTask(Steps(host));
    EXPECT_FALSE(handle.IsRunning());
    // Not even the part before the first wait has run, or "first" would be here.
    EXPECT_TRUE(host->log.empty());
    EXPECT_TRUE(h.Log().Has(engine::LogLevel::Error, "cannot start a task on \"host\": the object is inactive"));
}

TEST_F(TaskFixture, StopSinglyOrAllAndFromInside) {
    int destroyed = 0;
    auto a = host->StartTask(Forever(host, &destroyed));
    auto b = host->StartTask(Forever(host, &destroyed));
    a.Stop();
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    host->StopAllTasks();
    EXPECT_FALSE(b.IsRunning());
    // Both coroutines had reached their first wait in StartTask, so both witnesses existed
    // although no frame has run.
    EXPECT_EQ(destroyed, 2);

    // A task that deactivates its own object goes on to its next wait and ends there.
    host->StartTask(DeactivateSelf(host));
    h.RunFrames(2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"after deactivate@0"}));
}

TEST_F(TaskFixture, FailingTaskIsLoggedAndEnds) {
    auto handle = host->StartTask(Throws(host));
    h.RunFrames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(host->log, (std::vector<std::string>{"before throw@1"}));
    EXPECT_TRUE(h.Log().Has(engine::LogLevel::Error, "task stopped by an exception: broken step"));
}

TEST_F(TaskFixture, DelayedCallsRunInGameTimeAndCanBeCancelled) {
    struct Caller : Host {
        void Ping() { Note("ping"); }
    };
    auto& caller = GameObject::Create("caller").AddComponent<Caller>();
    // 0.1 s are 6 frames and 0.05 s are 3, so the call asked for second comes first.
    caller.DelayCall(0.1, &Caller::Ping);
    caller.DelayCall(0.05, [&] { caller.Note("lambda"); });
    h.RunFrames(3);
    EXPECT_EQ(caller.log, (std::vector<std::string>{"lambda@3"}));
    h.GetClock().SetTimeScale(0);
    h.RunFrames(10);
    EXPECT_EQ(caller.log.size(), 1u) << "game time stands still";
    h.GetClock().SetTimeScale(1);
    // Frames 4 to 13 passed at scale zero and do not count. The ping had used 3 of its 6 frames
    // and gets the other three in 14, 15 and 16.
    h.RunFrames(3);
    EXPECT_EQ(caller.log, (std::vector<std::string>{"lambda@3", "ping@16"}));

    caller.DelayCall(0.1, &Caller::Ping);
    caller.DelayCall(0.2, &Caller::Ping);
    caller.CancelDelayedCalls();
    // Asked for after the cancel, so it is still pending when the object is destroyed and has to
    // be dropped along with it.
    caller.DelayCall(0.1, &Caller::Ping);
    GameObject::Destroy(&caller.GetGameObject());
    h.RunFrames(20);
    EXPECT_EQ(h.GetPlatform().GetTasks().PendingDelayedCalls(), 0u);
}

}  // namespace
