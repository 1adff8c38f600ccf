#pragma once
// The shared fixture of the game clock's tests: a rules world with a TimeManager on a scripted web time
// host, recording stand-ins for the view manager, its panel and the notifications, and a wait for the
// server time.

#include "RulesFixture.h"
#include "engine/core/GameObject.h"
#include "rules/TimeManager.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace clocktest {

using kvx::TimeManager;
using rulestest::RulesWorld;
using tavro::DateTime;

inline constexpr const char* kHost = "http://time.test";
inline constexpr const char* kUrl = "http://time.test/1_0_0/";
// 2024-05-01 12:00:00 UTC (the tests run with TZ=UTC).
inline constexpr std::int64_t kServerSeconds = 1714564800;
inline const DateTime kServerTime = DateTime::FromParts(2024, 5, 1, 12, 0, 0);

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
inline std::vector<DateTime> AskServerTime(ClockWorld& w, double waitSeconds = 5) {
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

inline bool IsDeviceClock(DateTime t, DateTime before) { return t >= before && t <= DateTime::Now(); }

}  // namespace clocktest
