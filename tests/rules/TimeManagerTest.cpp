// The game clock: the tick, and what pause, resume and quit store, commit and call (the server time is
// in TimeManagerServerTimeTest.cpp).
#include "ClockWorld.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace clocktest;
using engine::LogLevel;

TEST(TimeManagerTick, StepsEveryFifthOfASecondOfRealTimeAndSkipsWhileAStepRuns) {
    ClockWorld w;
    w.Start();
    ASSERT_EQ(w.ready, 1);
    EXPECT_TRUE(w.clock->IsInited());
    EXPECT_TRUE(w.clock->IsTicking());
    EXPECT_FLOAT_EQ(w.rules->CurrentGameTime(), 0.2f) << "the first step runs at once";
    EXPECT_EQ(w.clock->GetCurrentDateTime(), kServerTime);

    w.harness.GetClock().SetTimeScale(0);  // game time stopped: the tick follows real time
    w.harness.RunSeconds(1.0);
    EXPECT_FLOAT_EQ(w.rules->CurrentGameTime(), 1.2f);
    EXPECT_EQ(w.clock->GetCurrentDateTime().ToString(), "2024-05-01 12:00:01");
    EXPECT_EQ(w.rules->CurrentDateTime().ToString(), "2024-05-01 12:00:01");

    ASSERT_TRUE(w.rules->GameProgressLock().TryEnter());
    w.harness.RunSeconds(0.4);
    w.rules->GameProgressLock().Exit();
    EXPECT_FLOAT_EQ(w.rules->CurrentGameTime(), 1.2f) << "steps are skipped while one runs";
    EXPECT_EQ(w.clock->GetCurrentDateTime().ToString(), "2024-05-01 12:00:01");
    w.harness.RunSeconds(0.2);
    EXPECT_FLOAT_EQ(w.rules->CurrentGameTime(), 1.4f);
}

TEST(TimeManagerPause, PauseSavesSwitchesAutoLaunchOffAndSchedulesResumeCancelsAndAsksAgain) {
    ClockWorld w;
    Calls calls;
    Panel panel(calls);
    auto views = std::make_shared<Views>();
    views->autoLaunch = true;
    views->panel = &panel;
    tavro::SC::RegisterSingleton<kvx::IClockViewManager>(views);
    auto notifications = std::make_shared<Notifications>(
        calls, [&] { return w.StoredSignOut() + " " + std::to_string(w.harness.Net()->Requests().size()); });
    tavro::SC::RegisterSingleton<kvx::IClockNotifications>(notifications);
    engine::LogCapture log;
    w.harness.Pause();  // before the first server time: ignored
    w.harness.Resume();
    EXPECT_FALSE(log.Contains("pause game"));

    w.Start();
    w.harness.RunSeconds(1.0);
    w.harness.Pause();
    EXPECT_FALSE(w.clock->IsTicking());
    // Auto-launch off first, then the sign-out is committed before the notifications are scheduled.
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"auto launch off", "schedule 2024-05-01 12:00:01 1"}));
    const float gameTime = w.rules->CurrentGameTime();
    w.harness.RunSeconds(2.0);
    EXPECT_FLOAT_EQ(w.rules->CurrentGameTime(), gameTime) << "no step while paused";

    calls.lines.clear();
    views->autoLaunch = false;
    w.Answer(kServerSeconds + 600);
    w.harness.Resume();
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"cancel 2024-05-01 12:00:01 1"})) << "cancelled before asking";
    EXPECT_EQ(w.harness.Net()->Requests().size(), 2u);
    w.harness.RunFrames(1);
    EXPECT_TRUE(w.clock->IsTicking());
    EXPECT_EQ(w.clock->GetCurrentDateTime().ToString(), "2024-05-01 12:10:00");

    // With auto-launch off the map panel is left alone; a pause right after the resume stores the new base.
    calls.lines.clear();
    w.harness.Pause();
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"schedule 2024-05-01 12:10:00 2"}));
    EXPECT_TRUE(log.Has("pause game"));
    EXPECT_TRUE(log.Has("resume game"));

    // Quitting while paused stores the moment of the pause again.
    w.clock->QuitGame();
    EXPECT_EQ(w.StoredSignOut(), "2024-05-01 12:10:00");
}

TEST(TimeManagerPause, AResumeAnswerThatComesLateOrWhilePausedIsIgnored) {
    ClockWorld w;
    w.Start();
    w.harness.Pause();
    // Resume, then pause again before the answer: the answer finds the game paused.
    w.Answer(kServerSeconds + 100, 5);
    w.harness.Resume();
    w.harness.Pause();
    w.harness.RunFrames(10);
    EXPECT_FALSE(w.clock->IsTicking());

    // Resume twice: the first request answers after the second; only the second counts.
    w.harness.Net()->ClearScript();
    w.harness.Net()->ScriptStatus(kUrl, 200, std::to_string(kServerSeconds + 200), 8);
    w.harness.Net()->ScriptStatus(kUrl, 200, std::to_string(kServerSeconds + 300), 1);
    w.harness.Resume();
    w.harness.Pause();
    w.harness.Resume();
    w.harness.RunFrames(2);
    EXPECT_TRUE(w.clock->IsTicking());
    const DateTime base = DateTime::FromParts(2024, 5, 1, 12, 5, 0);
    EXPECT_EQ(w.clock->GetCurrentDateTime(), base);
    w.harness.RunFrames(10);
    EXPECT_GE(w.clock->GetCurrentDateTime(), base) << "the superseded answer did not move the base";
    EXPECT_LT(w.clock->GetCurrentDateTime(), base.AddSeconds(1));
}

// The base is set before the tick restarts: an online attack that falls due in the first step of a resume
// is dated from the resume's server time, not from the moment of the pause.
TEST(TimeManagerPause, TheFirstStepOfAResumeIsDatedFromTheNewBase) {
    const std::string seed = std::string(testing_support::kSmallSeed) + R"(
UPDATE map SET max_damaged_node_count = 5;
INSERT INTO fake_player (player_id, name, map_id) VALUES (7, 'Ann', 1);
INSERT INTO fake_player_attack_queue ("index", player_id, attack_success, need_repair_count) VALUES (1, 7, 1, 1);
)";
    ClockWorld w(seed);
    rulestest::FinishInitialTutorial(w);
    w.rules->InitUserHistory();
    w.Start();
    w.harness.Pause();
    auto& fakePlayer = *w.rules->UserFakePlayer();
    fakePlayer.SetOnlineAttackRemainTime(1);
    fakePlayer.SetLastUpdateTime(-10);  // the next step does a second's work
    w.Answer(kServerSeconds + 600);
    w.harness.Resume();
    w.harness.RunFrames(1);
    std::vector<std::string> pending;
    for (const auto& row : w.rules->UserHistoryList())
        if (row->HistoryType() == kvx::HistoryType::PendingAttack)
            pending.push_back(row->HistoryTriggerTime().ToString());
    EXPECT_EQ(pending, std::vector<std::string>{"2024-05-01 12:10:00"});
}

TEST(TimeManagerQuit, QuittingBeforeTheFirstServerTimeDoesNotStoreTheZeroDate) {
    ClockWorld w;
    w.db.Connection().Execute(
        "INSERT INTO user_data (inited, sign_out_time, current_map_id) VALUES (1, '2024-04-30 10:00:00', 1)");
    w.Answer(kServerSeconds, 100);
    w.clock->Init([] {});
    w.harness.RunFrames(3);
    w.rules->UpdateUserPlayer("Ann");
    w.clock->QuitGame();
    EXPECT_EQ(w.StoredSignOut(), "2024-04-30 10:00:00");
    EXPECT_EQ(w.db.Text("SELECT player_name FROM user_player"), "Ann") << "the progress is still committed";
}

TEST(TimeManagerQuit, ACommitFailureAtPauseIsLoggedAndThePauseGoesOn) {
    ClockWorld w;
    Calls calls;
    auto notifications = std::make_shared<Notifications>(calls, [] { return std::string(); });
    tavro::SC::RegisterSingleton<kvx::IClockNotifications>(notifications);
    w.Start();
    w.rules->UpdateUserPlayer("Ann");
    w.Commit();
    w.db.Connection().Execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON user_data BEGIN SELECT RAISE(ABORT, 'refused'); END");
    engine::LogCapture log;
    w.harness.Pause();
    EXPECT_TRUE(log.Has(LogLevel::Error, "DB exception: refused" + std::string(kvx::UserService::kSaveRetried)));
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"schedule "}));
    EXPECT_FALSE(w.db.Connection().IsInTransaction());
    EXPECT_FALSE(w.clock->IsTicking());
}

// Another writer holds the progress file's lock for a second: the pause's save waits for it instead of
// failing.
TEST(TimeManagerPause, APauseSavesOnceAnotherWriterLetsGoOfTheFile) {
    ClockWorld w;
    w.Start();
    w.rules->UpdateUserPlayer("Ann");
    std::promise<void> locked;
    std::thread writer([&, path = w.db.Connection().DatabasePath()] {
        tavro::SQLiteConnection other(path);
        other.Execute("BEGIN IMMEDIATE");
        other.Execute("UPDATE user_stats SET session_count = session_count");
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        other.Execute("COMMIT");
    });
    locked.get_future().wait();
    engine::LogCapture log;
    w.harness.Pause();
    writer.join();
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
    EXPECT_EQ(w.db.Text("SELECT player_name FROM user_player"), "Ann");
}

TEST(TimeManagerMisc, UnixTimeConversionsAndTheJobTable) {
    EXPECT_EQ(TimeManager::UnixTimeStampToDateTime(1714564800.5).ToString(), "2024-05-01 12:00:00");
    struct Case {
        double seconds;
        std::int64_t rounded;
    };
    for (Case c : {Case{1714564800.4, 1714564800}, Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}})
        EXPECT_EQ(TimeManager::DateTimeToUnixTimestamp(TimeManager::UnixTimeStampToDateTime(c.seconds)), c.rounded)
            << c.seconds;

    ClockWorld w;
    auto& a = engine::GameObject::Create("A");
    auto& b = engine::GameObject::Create("B");
    std::vector<std::string> ran;
    w.clock->AddUpdateJob(a, [&] { ran.push_back("a1"); });
    w.clock->AddUpdateJob(b, [&] { ran.push_back("b"); });
    w.clock->AddUpdateJob(a, [&] { ran.push_back("a2"); });
    w.clock->RunAllUpdateJob();
    w.clock->ClearUpdateJob(a);
    w.clock->RunAllUpdateJob();
    EXPECT_EQ(ran, (std::vector<std::string>{"a2", "b", "b"}));
}

}  // namespace
