#pragma once
// The game clock: a component on the scene object "TimeManager". It takes the current time from the web
// time service (the device clock when that fails or no host is configured), keeps a base date-time plus
// the seconds counted since it, drives the rules with a fixed 0.2-second step every 0.2 s of real time,
// and at pause, resume and quit stores the sign-out time, commits the progress and schedules or cancels
// the local notifications.
//
// The clock's current time is always the base plus the session duration. Each server-time request calls
// its callback exactly once (a request that has not answered within the request time-out counts as timed
// out); at a resume only the answer of the latest request counts, and not while the game is paused.

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "framework/DateTime.h"
#include "framework/OrderedMap.h"
#include "framework/SC.h"
#include "rules/ClockServices.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
struct HttpResponse;
}

namespace kvx {

class UserService;

class TimeManager : public engine::Behaviour {
    QV_COMPONENT(TimeManager)

public:
    using Job = std::function<void()>;

    // The web time service's path on its host.
    static constexpr std::string_view kTimestampPath = "/1_0_0/";
    // Unix seconds outside this range (2001-01-01 to 2100-01-01 UTC) are not a plausible time.
    static constexpr std::int64_t kEarliestTimestamp = 978'307'200;
    static constexpr std::int64_t kLatestTimestamp = 4'102'444'800;

    TimeManager();

    // The web time service's host, such as "https://time.example.com" (set on the scene object; the path
    // is added). Empty: no request is made and the device clock is used.
    std::string UTCTimestampLink;
    // Seconds. The request time-out is the whole request, also measured by the clock itself.
    double ConnectTimeoutSeconds = 5;
    double RequestTimeoutSeconds = 10;
    // The longest answer read; a longer one fails the request.
    std::size_t MaxAnswerBytes = std::size_t{1} << 20;

    void Awake() override;
    void Start() override;

    // Asks for the server time; once it has arrived, calculates the game time, runs the first-launch
    // check, applies the time away, starts the tick and calls `callback`.
    void Init(std::function<void()> callback);
    tavro::DateTime GetCurrentDateTime() const;
    void GetServerDateTime(std::function<void(tavro::DateTime)> callback);
    // Starts the tick unless it runs; its first step runs at once.
    void InitTimer();
    bool IsTicking() const { return _tickTimer.IsRunning(); }
    bool IsInited() const { return _inited; }

    // The engine's pause (true) and resume (false) notices; ignored until the first server time.
    void OnApplicationPause(bool pause);
    void DoPauseApplication();
    void DoResumeApplication(bool fromPause, tavro::DateTime serverDateTime);
    void QuitGame();

    // Sends the server-time request; true when it finished, false when it failed or timed out.
    void IsOnline(std::function<void(bool)> callback);

    static tavro::DateTime UnixTimeStampToDateTime(double seconds);
    static std::int64_t DateTimeToUnixTimestamp(tavro::DateTime dateTime);
    // The body as Unix seconds: a plain decimal number (blanks around it allowed) within the plausible
    // range, or none.
    static std::optional<std::int64_t> ParseTimestamp(std::string_view body);

    // The job table: one job per object, run in the order the objects were added.
    void AddUpdateJob(const engine::Object& object, Job job);
    void ClearUpdateJob(const engine::Object& object);
    void RunAllUpdateJob();

private:
    struct PendingRequest;
    enum class Outcome { Finished, Error, Timeout };

    engine::Task Tick();
    // Gives up on a request that has not answered within the request time-out (real time).
    engine::Task WatchRequest(std::shared_ptr<PendingRequest> request);
    void SendTimeRequest(std::function<void(Outcome, const engine::HttpResponse*)> done);
    // Stores the sign-out time (once the first server time has come) and commits the progress; a failed
    // commit of the unit of work is logged and the database commit still runs.
    void SaveProgress(bool storeSignOut);

    tavro::LazyService<UserService> _userService;
    tavro::LazyService<IClockNotifications> _notificationService;
    tavro::LazyService<IClockViewManager> _viewManager;
    bool _inited = false;
    engine::TaskHandle _tickTimer;
    tavro::DateTime _previousServerDateTime;
    double _currentSessionDuration = 0;
    float _timerInterval = 0.2f;
    // Counts the requests of resumes and the pauses: an answer to an older one is stale.
    std::uint64_t _serverTimeGeneration = 0;
    std::mutex _updateJobLock;
    OrderedMap<std::uintptr_t, Job> _updateJobDict;
};

}  // namespace kvx
