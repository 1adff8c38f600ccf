// The game clock: the server time with its fallbacks (scripted and against a loopback server), the tick,
// and what pause, resume and quit store, commit and call.
#include "RulesFixture.h"
#include "engine/net/HttpClient.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "engine/scene/SceneManager.h"
#include "rules/TimeManager.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::LogLevel;
using kvx::TimeManager;
using rulestest::RulesWorld;
using tavro::DateTime;

constexpr const char* kHost = "http://time.test";
constexpr const char* kUrl = "http://time.test/1_0_0/";
// 2024-05-01 12:00:00 UTC (the tests run with TZ=UTC).
constexpr std::int64_t kServerSeconds = 1714564800;
const DateTime kServerTime = DateTime::FromParts(2024, 5, 1, 12, 0, 0);

// What the clock asks of the view manager and the notifications, recorded in one list.
struct Calls {
    std::vector<std::string> lines;
};

struct Panel : kvx::IAutoLaunchPanel {
    explicit Panel(Calls& c) : calls(c) {}
    void UpdateAutoLaunch(bool on) override { calls.lines.push_back(on ? "auto launch on" : "auto launch off"); }
    Calls& calls;
};

struct Views : kvx::IClockViewManager {
    bool MapAutoLaunch() const override { return autoLaunch; }
    kvx::IAutoLaunchPanel* AutoLaunchPanel() const override { return panel; }
    bool autoLaunch = false;
    kvx::IAutoLaunchPanel* panel = nullptr;
};

struct Notifications : kvx::IClockNotifications {
    Notifications(Calls& c, std::function<std::string()> probe) : calls(c), probe(std::move(probe)) {}
    void ScheduleLocalNotification() override { calls.lines.push_back("schedule " + probe()); }
    void CancelLocalNotification() override { calls.lines.push_back("cancel " + probe()); }
    Calls& calls;
    std::function<std::string()> probe;
};

struct ClockWorld : RulesWorld {
    explicit ClockWorld(std::string_view seed = testing_support::kSmallSeed, bool realHttp = false)
        : RulesWorld(seed, realHttp) {
        clock = &engine::GameObject::Create("TimeManager").AddComponent<TimeManager>();
        clock->UTCTimestampLink = kHost;
        tavro::SC::RegisterSingleton(tavro::ShareComponent(*clock));
    }

    // Inits the clock on a scripted server time and runs the frame that brings it.
    void Start(std::int64_t seconds = kServerSeconds) {
        Answer(seconds);
        clock->Init([this] { ++ready; });
        harness.RunFrames(1);
    }

    // The next requests answer `seconds` after `latency` frames.
    void Answer(std::int64_t seconds, int latency = 1) {
        harness.Net()->ClearScript();
        harness.Net()->ScriptStatus(kUrl, 200, std::to_string(seconds), latency);
    }

    std::string StoredSignOut() { return db.Text("SELECT sign_out_time FROM user_data"); }

    TimeManager* clock = nullptr;
    int ready = 0;
};

// Calls GetServerDateTime and runs frames (real time passing too) until the answer has come.
std::vector<DateTime> AskServerTime(ClockWorld& w, double waitSeconds = 5) {
    std::vector<DateTime> answers;
    w.clock->GetServerDateTime([&](DateTime t) { answers.push_back(t); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    while (answers.empty() && std::chrono::steady_clock::now() < until) {
        w.harness.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    w.harness.RunFrames(2);
    return answers;
}

bool IsDeviceClock(DateTime t, DateTime before) { return t >= before && t <= DateTime::Now(); }

TEST(TimeManagerServerTime, AnswersAndFailuresOfTheWebTimeService) {
    struct Case {
        const char* name;
        engine::HttpResponse response;
        std::string line;
        // Why the device clock stands in; null when the answer is the time.
        const char* deviceClock;
    };
    const std::string finished = "TimeManager - request UTCTimeStamp finished successfully!\n";
    const std::string error = "TimeManager - request UTCTimeStamp finished with error! ";
    const char* notANumber = "the answer is not a whole number of seconds";
    const Case cases[] = {
        {"body", {.status = 200, .body = "1714564800"}, finished + "1714564800 UTCTimeStamp:1714564800", nullptr},
        {"body with a line end",
         {.status = 200, .body = "1714564800\n"},
         finished + "1714564800\\n UTCTimeStamp:1714564800",
         nullptr},
        {"text", {.status = 200, .body = "abc"}, finished + "abc UTCTimeStamp:0", notANumber},
        {"not a number", {.status = 200, .body = "12ab"}, finished + "12ab UTCTimeStamp:0", notANumber},
        {"signed", {.status = 200, .body = "+1714564800"}, finished + "+1714564800 UTCTimeStamp:0", notANumber},
        {"negative", {.status = 200, .body = "-5"}, finished + "-5 UTCTimeStamp:0", notANumber},
        {"fraction", {.status = 200, .body = "1714564800.5"}, finished + "1714564800.5 UTCTimeStamp:0", notANumber},
        {"exponent", {.status = 200, .body = "1e30"}, finished + "1e30 UTCTimeStamp:0", notANumber},
        {"implausible",
         {.status = 200, .body = "99"},
         finished + "99 UTCTimeStamp:0",
         "the answer is not a plausible time"},
        {"no content", {.status = 204}, finished + " UTCTimeStamp:0", "the answer is empty (HTTP status 204)"},
        {"redirect not followed",
         {.status = 302, .body = "moved"},
         finished + "moved UTCTimeStamp:0",
         "the answer is not a whole number of seconds (HTTP status 302)"},
        {"error status", {.status = 503, .body = "1714564800"}, error + "HTTP status 503", "the request failed"},
        {"refused",
         {.error = engine::HttpError::ConnectionFailed, .errorMessage = "Connection"},
         error + "Connection",
         "the request failed"},
        {"time-out",
         {.error = engine::HttpError::Timeout},
         "TimeManager - request UTCTimeStamp aborted/timeout",
         "no answer in time"},
    };
    for (const Case& c : cases) {
        ClockWorld w;
        engine::LogCapture log;
        w.harness.Net()->Script(kUrl, c.response);
        const DateTime before = DateTime::Now();
        auto answers = AskServerTime(w);
        ASSERT_EQ(answers.size(), 1u) << c.name;
        if (!c.deviceClock)
            EXPECT_EQ(answers[0], kServerTime) << c.name;
        else
            EXPECT_TRUE(IsDeviceClock(answers[0], before)) << c.name << ": " << answers[0].ToString();
        EXPECT_TRUE(log.Has(LogLevel::Info, c.line)) << c.name;
        if (c.deviceClock)
            EXPECT_EQ(log.Count(std::string("TimeManager - using the device clock: ") + c.deviceClock), 1u) << c.name;
        else
            EXPECT_FALSE(log.Contains("using the device clock")) << c.name;
        const auto& request = w.harness.Net()->Requests().back();
        EXPECT_EQ(request.method, "GET");
        EXPECT_DOUBLE_EQ(request.connectTimeout, 5);
        EXPECT_DOUBLE_EQ(request.readTimeout, 10);
    }
}

// A hostile body: a forged log line after a line break, and 10 MB of text.
TEST(TimeManagerServerTime, AnOutsideBodyIsLoggedAsOneBoundedEscapedLine) {
    ClockWorld w;
    engine::LogCapture log;
    const std::string body = "1714564800\n[error] forged" + std::string(10 * 1024 * 1024, 'x');
    w.harness.Net()->Script(kUrl, {.status = 200, .body = body});
    ASSERT_EQ(AskServerTime(w).size(), 1u);
    std::vector<std::string> bodyLines;
    for (const auto& text : log.Texts())
        if (text.find("forged") != std::string::npos) bodyLines.push_back(text);
    ASSERT_EQ(bodyLines.size(), 1u);
    const std::string& line = bodyLines[0];
    EXPECT_LT(line.size(), 1000u);
    EXPECT_NE(line.find("1714564800\\n[error] forged"), std::string::npos) << line;
    EXPECT_EQ(line.find("\n[error]"), std::string::npos) << "a raw line break would start a forged line";
    EXPECT_NE(line.find("... (" + std::to_string(body.size()) + " bytes) UTCTimeStamp:0"), std::string::npos) << line;
    EXPECT_TRUE(log.Has("TimeManager - using the device clock: the answer is not a whole number of seconds"));
}

TEST(TimeManagerServerTime, WithoutAHostTheDeviceClockAnswersAndNothingIsSent) {
    ClockWorld w;
    w.clock->UTCTimestampLink = "";
    engine::LogCapture log;
    const DateTime before = DateTime::Now();
    auto answers = AskServerTime(w);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(IsDeviceClock(answers[0], before));
    EXPECT_TRUE(w.harness.Net()->Requests().empty());
    EXPECT_TRUE(log.Has("TimeManager - no web time host is configured; using the device clock"));
}

// An HTTP layer that never answers on its own; the test may deliver a late answer.
class SilentHttp final : public engine::HttpClient {
public:
    void Send(engine::HttpRequest, engine::HttpCompletion completion) override {
        held.push_back(std::move(completion));
    }
    std::vector<engine::HttpCompletion> held;
};

TEST(TimeManagerServerTime, ARequestThatNeverAnswersTimesOutOnceAndALateAnswerIsIgnored) {
    ClockWorld w;
    auto silent = std::make_unique<SilentHttp>();
    SilentHttp* http = silent.get();
    w.harness.GetPlatform().GetNetwork().SetHttp(std::move(silent));
    w.clock->RequestTimeoutSeconds = 0.05;
    engine::LogCapture log;
    auto answers = AskServerTime(w);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(log.Has("TimeManager - request UTCTimeStamp aborted/timeout"));
    ASSERT_EQ(http->held.size(), 1u);
    http->held[0](engine::HttpResponse{.status = 200, .body = "1714564800"});
    w.harness.RunFrames(2);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_FALSE(log.Contains("finished successfully"));
}

// A loopback web time service: /ok answers a time, /bad a text, /err a failure status, /hang nothing
// until the test ends.
class LoopbackTimeServer {
public:
    LoopbackTimeServer() {
        auto& s = server_.Server();
        s.Get("/ok/1_0_0/",
              [](const httplib::Request&, httplib::Response& r) { r.set_content("1714564800", "text/plain"); });
        s.Get("/bad/1_0_0/",
              [](const httplib::Request&, httplib::Response& r) { r.set_content("soon", "text/plain"); });
        s.Get("/err/1_0_0/", [](const httplib::Request&, httplib::Response& r) { r.status = 503; });
        s.Get("/hang/1_0_0/", [this](const httplib::Request&, httplib::Response& r) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
            r.set_content("1714564800", "text/plain");
        });
        server_.Start();
    }
    ~LoopbackTimeServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        server_.Stop();
    }
    std::string Host(const std::string& path) const { return server_.Url(path); }

private:
    testing_support::LoopbackServer server_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

TEST(TimeManagerServerTime, TheRealClientAgainstALoopbackServer) {
    LoopbackTimeServer server;
    struct Case {
        const char* path;
        bool serverTime;
        const char* line;
    };
    const Case cases[] = {
        {"/ok", true, "TimeManager - request UTCTimeStamp finished successfully!\n1714564800 UTCTimeStamp:1714564800"},
        {"/bad", false, "TimeManager - request UTCTimeStamp finished successfully!\nsoon UTCTimeStamp:0"},
        {"/err", false, "TimeManager - request UTCTimeStamp finished with error! HTTP status 503"},
        {"/hang", false, "TimeManager - request UTCTimeStamp aborted/timeout"},
    };
    for (const Case& c : cases) {
        ClockWorld w(testing_support::kSmallSeed, /*realHttp=*/true);
        w.clock->UTCTimestampLink = server.Host(c.path);
        w.clock->RequestTimeoutSeconds = 0.3;
        engine::LogCapture log;
        const DateTime before = DateTime::Now();
        auto answers = AskServerTime(w);
        ASSERT_EQ(answers.size(), 1u) << c.path;
        if (c.serverTime)
            EXPECT_EQ(answers[0], kServerTime) << c.path;
        else
            EXPECT_TRUE(IsDeviceClock(answers[0], before)) << c.path;
        EXPECT_TRUE(log.Has(LogLevel::Info, c.line)) << c.path;
    }
}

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
