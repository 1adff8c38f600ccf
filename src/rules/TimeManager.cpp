/*
 * Keeps the game's clock as a base time plus the seconds ticked since, and drives the rules'
 * progress with it. Init and each resume ask a web host for the time through SendTimeRequest, fall
 * back on the device clock, and pass the result to DoResumeApplication, which sets the base and
 * starts Tick. A pause or quit stops the tick and saves. Pauses and resumes are ignored until Init
 * has its answer, and a generation counter drops answers that a later pause or resume has
 * overtaken.
 */
#include "rules/TimeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/HttpClient.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "framework/GameTime.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace kvx {

QV_DEFINE_COMPONENT(TimeManager) { QV_FIELD(UTCTimestampLink); }

namespace {

constexpr std::string_view kFinishedLine = "TimeManager - request UTCTimeStamp finished successfully!\n";
constexpr std::string_view kErrorLine = "TimeManager - request UTCTimeStamp finished with error! ";
constexpr std::string_view kTimeoutLine = "TimeManager - request UTCTimeStamp aborted/timeout";
constexpr std::string_view kDeviceClockLine = "TimeManager - using the device clock: ";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Returns a view into the caller's text, which must outlive it. A line end after the number would
// otherwise fail the digit check.
std::string_view Trimmed(std::string_view body) {
    while (!body.empty() && IsBlank(body.front())) body.remove_prefix(1);
    while (!body.empty() && IsBlank(body.back())) body.remove_suffix(1);
    return body;
}

// Why an answer that came is not taken as the time.
std::string UnusableAnswer(const engine::HttpResponse& response) {
    const std::string_view body = Trimmed(response.body);
    // Also true for an empty body, which is why emptiness is tested first below.
    const bool digits = std::all_of(body.begin(), body.end(), [](char c) { return c >= '0' && c <= '9'; });
    // ParseTimestamp has refused the body before this is called, so up to 18 digits can just mean
    // a value outside the accepted range.
    std::string reason = "the answer is not a whole number of seconds";
    if (body.empty())
        reason = "the answer is empty";
    else if (digits && body.size() <= 18)
        reason = "the answer is not a plausible time";
    if (response.status != 200) reason += " (HTTP status " + std::to_string(response.status) + ")";
    return reason;
}

void LogDeviceClock(std::string_view reason) { engine::Log::Info(std::string(kDeviceClockLine).append(reason)); }

}  // namespace

// One server-time request: its callback runs once, whichever of the answer and the time-out comes first.
struct TimeManager::PendingRequest {
    std::function<void(Outcome, const engine::HttpResponse*)> done;
    std::chrono::steady_clock::time_point deadline;
    bool answered = false;

    void Answer(Outcome outcome, const engine::HttpResponse* response) {
        if (answered) return;
        // Set before the call, so a callback that leads back here finds the request closed. Moving
        // the callback out also frees what it captured when this returns, even if the request
        // itself lives on.
        answered = true;
        auto call = std::move(done);
        if (call) call(outcome, response);
    }
};

TimeManager::TimeManager() = default;

void TimeManager::Awake() {
    engine::Application& app = GetPlatform().GetApplication();
    SubscribeWhileAlive(app.Paused, [this] { OnApplicationPause(true); });
    SubscribeWhileAlive(app.Resumed, [this] { OnApplicationPause(false); });
}

void TimeManager::Start() {
    tavro::GameTime::Time = static_cast<float>(GetPlatform().GetClock().RealtimeSinceStartup());
    tavro::GameTime::TimeScale = 1.0f;
}

tavro::DateTime TimeManager::GetCurrentDateTime() const {
    // Advances in steps of _timerInterval, not continuously: a base of 12:00:00 with 90 seconds
    // ticked gives 12:01:30.
    return _previousServerDateTime.AddSeconds(_currentSessionDuration);
}

// ---- server time -------------------------------------------------------------------------------------

std::optional<std::int64_t> TimeManager::ParseTimestamp(std::string_view body) {
    body = Trimmed(body);
    // Eighteen digits fit in 64 bits, so the loop below cannot overflow.
    if (body.empty() || body.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (char c : body) {
        // One sign, decimal point or inner blank refuses the whole body; no leading part is used.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < kEarliestTimestamp || value > kLatestTimestamp) return std::nullopt;
    return value;
}

void TimeManager::SendTimeRequest(std::function<void(Outcome, const engine::HttpResponse*)> done) {
    auto request = std::make_shared<PendingRequest>();
    request->done = std::move(done);
    // "host//" becomes "host" before the path is added, and a link of slashes alone counts as no
    // host.
    std::string host = UTCTimestampLink;
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (host.empty()) {
        // Nothing to ask: the answer is the device clock, a frame later as any other answer.
        engine::Log::Info("TimeManager - no web time host is configured; using the device clock");
        // The posted call holds the request itself, since no watcher is started on this path.
        GetPlatform().GetMainThread().PostAt(GetPlatform().GetClock().FrameCount() + 1,
                                             [request] { request->Answer(Outcome::Error, nullptr); });
        return;
    }
    engine::HttpRequest http;
    http.url = host + std::string(kTimestampPath);
    http.connectTimeout = ConnectTimeoutSeconds;
    http.readTimeout = http.requestTimeout = RequestTimeoutSeconds;
    http.maxBodyBytes = MaxAnswerBytes;
    // Measured on the steady clock, so a change of the device's time neither shortens nor
    // stretches the wait.
    request->deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(RequestTimeoutSeconds));
    // The network callback does not keep the request alive; the watcher started below does. Once
    // the watcher has timed out and ended, a late response finds nothing to lock and is dropped.
    std::weak_ptr<PendingRequest> weak = request;
    GetPlatform().GetNetwork().Http().Send(std::move(http), [weak](const engine::HttpResponse& response) {
        auto pending = weak.lock();
        if (!pending) return;
        // Tested before the general error checks, so that a timeout keeps its own outcome.
        if (response.error == engine::HttpError::Timeout)
            pending->Answer(Outcome::Timeout, &response);
        else if (response.IsNetworkError() || response.IsHttpError())
            pending->Answer(Outcome::Error, &response);
        else
            pending->Answer(Outcome::Finished, &response);
    });
    if (GetGameObject().ActiveInHierarchy()) StartTask(WatchRequest(request));
}

// Takes the pointer by value, so the coroutine's frame owns the request while it is suspended.
engine::Task TimeManager::WatchRequest(std::shared_ptr<PendingRequest> request) {
    std::function<bool()> due = [request] {
        // Waking on an answer too lets the task end early instead of sitting out the deadline.
        return request->answered || std::chrono::steady_clock::now() >= request->deadline;
    };
    co_await engine::WaitUntil(due);
    // Does nothing when the answer has already come, because Answer runs the callback once.
    request->Answer(Outcome::Timeout, nullptr);
}

void TimeManager::GetServerDateTime(std::function<void(tavro::DateTime)> callback) {
    std::weak_ptr<engine::ObjectToken> alive = Token();
    SendTimeRequest([alive, callback = std::move(callback)](Outcome outcome, const engine::HttpResponse* response) {
        // The device clock is the default for each outcome; just a finished request with a usable
        // number replaces it.
        tavro::DateTime now = tavro::DateTime::Now();
        switch (outcome) {
            case Outcome::Finished: {
                auto seconds = ParseTimestamp(response->body);
                // An unusable body is logged with a timestamp of 0, but that 0 is not used as the
                // time.
                engine::Log::Info(std::string(kFinishedLine) + engine::Log::Outside(response->body) +
                                  " UTCTimeStamp:" + std::to_string(seconds.value_or(0)));
                if (seconds)
                    now = UnixTimeStampToDateTime(static_cast<double>(*seconds));
                else
                    LogDeviceClock(UnusableAnswer(*response));
                break;
            }
            case Outcome::Error: {
                std::string what = "no exception";
                if (response && response->IsNetworkError() && !response->errorMessage.empty())
                    what = engine::Log::Outside(response->errorMessage);
                else if (response && response->IsHttpError())
                    what = "HTTP status " + std::to_string(response->status);
                // Without a response nothing was asked (no host), which is logged where it is decided.
                if (response) {
                    engine::Log::Info(std::string(kErrorLine) + what);
                    LogDeviceClock("the request failed");
                }
                break;
            }
            case Outcome::Timeout:
                engine::Log::Info(std::string(kTimeoutLine));
                LogDeviceClock("no answer in time");
                break;
        }
        // Checked after the switch, so the outcome is logged even when the object has gone and the
        // callback is skipped. This check is also what lets callers capture a plain this.
        auto token = alive.lock();
        if (token && token->object && callback) callback(now);
    });
}

void TimeManager::IsOnline(std::function<void(bool)> callback) {
    std::weak_ptr<engine::ObjectToken> alive = Token();
    SendTimeRequest([alive, callback = std::move(callback)](Outcome outcome, const engine::HttpResponse*) {
        auto token = alive.lock();
        // Any finished request counts as online; the body is not looked at, so an unusable time
        // still gives true.
        if (token && token->object && callback) callback(outcome == Outcome::Finished);
    });
}

tavro::DateTime TimeManager::UnixTimeStampToDateTime(double seconds) {
    // NaN and infinity have no whole-number value, so they become the Unix epoch.
    if (!std::isfinite(seconds)) seconds = 0;
    // Floor, not truncation, keeps the remainder from going negative: -1.25 splits into -2 and
    // 0.75.
    const double whole = std::floor(seconds);
    return tavro::DateTime::FromUnixSecondsLocal(TruncateToInt64(whole)).AddSeconds(seconds - whole);
}

std::int64_t TimeManager::DateTimeToUnixTimestamp(tavro::DateTime dateTime) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    local.tm_year = dateTime.Year() - 1900;
    local.tm_mon = dateTime.Month() - 1;
    local.tm_mday = dateTime.Day();
    local.tm_hour = dateTime.Hour();
    local.tm_min = dateTime.Minute();
    local.tm_sec = dateTime.Second();
    // Lets mktime decide whether daylight saving applies on that date; a fixed 0 or 1 could shift
    // the result by an hour.
    local.tm_isdst = -1;
    // std::tm holds whole seconds, so the fraction is set aside here and added back before
    // rounding.
    const double fraction =
        static_cast<double>(dateTime.Ticks() % tavro::DateTime::kTicksPerSecond) / tavro::DateTime::kTicksPerSecond;
    // Whole seconds from either branch: the fallback takes off the fraction its difference
    // contains, or it would be counted twice.
    double seconds = 0;
    if (std::time_t t = std::mktime(&local); t != static_cast<std::time_t>(-1))
        seconds = static_cast<double>(t);
    else  // beyond what the C library converts: taken as UTC
        seconds = (dateTime - tavro::DateTime::FromUnixSecondsUtc(0)).TotalSeconds() - fraction;
    // Rounded to the nearest second, ties to even.
    return TruncateToInt64(std::nearbyint(seconds + fraction));
}

// ---- start, tick, pause, resume, quit ---------------------------------------------------------------

void TimeManager::Init(std::function<void()> callback) {
    GetServerDateTime([this, callback = std::move(callback)](tavro::DateTime now) {
        // Opens the gate in OnApplicationPause and lets SaveProgress store a sign-out time, so it
        // is set once a time is there to use.
        _inited = true;
        auto service = _userService.Get();
        if (service) {
            const auto& data = service->UserData();
            tavro::GameTime::Calculate(data->GameTime(), data->SignOutTime(), now);
            service->CheckFirstLaunch(now);
        }
        // Runs without a rules service too, so the clock has its base and ticks either way.
        DoResumeApplication(false, now);
        if (callback) callback();
    });
}

void TimeManager::InitTimer() {
    // A second loop beside a running one would add each interval twice and make the clock run at
    // double speed.
    if (!_tickTimer.IsRunning()) _tickTimer = StartTask(Tick());
}

engine::Task TimeManager::Tick() {
    for (;;) {
        // Added before the wait, so the first step already counts one interval.
        _currentSessionDuration += _timerInterval;
        if (auto service = _userService.Get()) service->UpdateGameProgress(_timerInterval, GetCurrentDateTime());
        co_await engine::WaitRealtime(_timerInterval);
    }
}

void TimeManager::OnApplicationPause(bool pause) {
    if (!_inited) return;
    if (pause) {
        engine::Log::Info("pause game");
        // A resume that took generation 5 has its answer dropped once this makes it 6.
        ++_serverTimeGeneration;  // an answer still on its way belongs to the resume before this pause
        DoPauseApplication();
        // Comes after DoPauseApplication has stopped the tick, so the reminders are worked out
        // from a state the tick no longer changes.
        if (auto notifications = _notificationService.Get()) notifications->ScheduleLocalNotification();
        return;
    }
    engine::Log::Info("resume game");
    if (auto notifications = _notificationService.Get()) notifications->CancelLocalNotification();
    const std::uint64_t generation = ++_serverTimeGeneration;
    GetServerDateTime([this, generation](tavro::DateTime now) {
        if (generation != _serverTimeGeneration || GetPlatform().GetApplication().IsPaused()) return;
        DoResumeApplication(true, now);
    });
}

void TimeManager::DoPauseApplication() {
    // Stopped before the save, so no tick moves the clock past the sign-out time stored.
    _tickTimer.Stop();
    _tickTimer = {};
    if (auto views = _viewManager.Get(); views && views->MapAutoLaunch())
        if (IAutoLaunchPanel* panel = views->AutoLaunchPanel()) panel->UpdateAutoLaunch(false);
    SaveProgress(true);
}

void TimeManager::QuitGame() {
    _tickTimer.Stop();
    _tickTimer = {};
    SaveProgress(true);
}

void TimeManager::SaveProgress(bool storeSignOut) {
    auto service = _userService.Get();
    if (!service) return;
    // Before the first server time there is no base: the zero date-time must never become the sign-out.
    if (storeSignOut && _inited) service->UpdateSignOutTime(GetCurrentDateTime());
    // A failed commit is logged and does not stop the CommitDatabase call after it.
    try {
        service->CommitUnitOfWork();
    } catch (const std::exception& e) {
        UserService::LogSaveFailure(e);
    }
    service->CommitDatabase();
}

void TimeManager::DoResumeApplication(bool fromPause, tavro::DateTime serverDateTime) {
    // The base is set before the tick starts, so its first step is dated from the new base.
    _previousServerDateTime = serverDateTime;
    _currentSessionDuration = 0;
    InitTimer();
    auto service = _userService.Get();
    // Reads the sign-out time that the last save stored, which together with the new server time
    // bounds the time away.
    if (service) service->ResumeUpdateGameTime(service->UserData()->SignOutTime(), serverDateTime, fromPause);
    _previousServerDateTime = serverDateTime;
    // Base and duration are set again to discard whatever a tick step run since InitTimer has
    // added; otherwise the clock would start ahead of the server time.
    _currentSessionDuration = 0;
    if (service) {
        const auto& data = service->UserData();
        // Read after ResumeUpdateGameTime, so GameTime follows the record as that call left it.
        tavro::GameTime::Calculate(data->GameTime(), data->SignOutTime(), serverDateTime);
    }
}

// ---- job table ----------------------------------------------------------------------------------------

void TimeManager::AddUpdateJob(const engine::Object& object, Job job) {
    std::lock_guard lock(_updateJobLock);
    // The key is the object's address, so ClearUpdateJob has to be given the very same object.
    _updateJobDict.Set(reinterpret_cast<std::uintptr_t>(&object), std::move(job));
}

void TimeManager::ClearUpdateJob(const engine::Object& object) {
    std::lock_guard lock(_updateJobLock);
    // Empties the entry and leaves it in the table; RunAllUpdateJob skips empty jobs.
    if (Job* job = _updateJobDict.Find(reinterpret_cast<std::uintptr_t>(&object))) *job = nullptr;
}

void TimeManager::RunAllUpdateJob() {
    // Jobs are copied under the lock and run after it is released, so a job may add or clear jobs
    // without changing the table while it is walked. A job cleared by an earlier one in the same
    // run still runs from its copy, and one added waits for the next run.
    std::vector<Job> jobs;
    {
        std::lock_guard lock(_updateJobLock);
        for (const auto& [id, job] : _updateJobDict)
            if (job) jobs.push_back(job);
    }
    for (auto& job : jobs) job();
}

}  // namespace kvx
