// The game clock's server time with its fallbacks, scripted and against a loopback server.
#include "ClockWorld.h"
#include "engine/net/HttpClient.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "support/LoopbackServer.h"
#include "support/SlowHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace clocktest;
using engine::LogLevel;

TEST(TimeManagerServerTime, AnswersAndFailuresOfTheWebTimeService) {
    struct Case {
        const char* name;
        engine::HttpResponse response;
        std::string line;
        // Why the device clock stands in; null when the answer is the time.
        const char* deviceClock;
    };
    // The line break after the exclamation mark is the program's own: message and answer are one
    // log entry. A break inside the body is written as a backslash and an n, as the second case
    // shows.
    const std::string finished = "TimeManager - request UTCTimeStamp finished successfully!\n";
    const std::string error = "TimeManager - request UTCTimeStamp finished with error! ";
    const char* notANumber = "the answer is not a whole number of seconds";
    // The status is weighed before the body: 503 fails although its body is a good time, while 302
    // and 204 count as finished and fail on what the body holds, with the status added to the
    // reason. A line end after the digits is accepted; a sign, a fraction or an exponent gives 0,
    // and so does 99, which is a number but no plausible time.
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
        // This has to stop the test on failure, because the lines below read answers[0].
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
        EXPECT_DOUBLE_EQ(request.requestTimeout, 10) << "the whole request, whatever the host sends meanwhile";
        // The body limit is 1048576 bytes, far above the ten digits of a time.
        EXPECT_EQ(request.maxBodyBytes, 1u << 20);
    }
}

// A hostile body: a forged log line after a line break, and 10 MB of text.
TEST(TimeManagerServerTime, AnOutsideBodyIsLoggedAsOneBoundedEscapedLine) {
    ClockWorld w;
    engine::LogCapture log;
    // The body begins with a good time, but it is judged as a whole, so the digits before the line
    // break are not taken as the answer. It is larger than the request's body limit, which the
    // scripted network does not apply.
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
    // The entry gives the full size beside the shortened text: 25 bytes up to the end of "forged"
    // and 10485760 of filler make "... (10485785 bytes)".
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
    // The completion is kept and not called, so the request stays open until the test calls it
    // from held.
    void Send(engine::HttpRequest, engine::HttpCompletion completion) override {
        held.push_back(std::move(completion));
    }
    std::vector<engine::HttpCompletion> held;
};

TEST(TimeManagerServerTime, ARequestThatNeverAnswersTimesOutOnceAndALateAnswerIsIgnored) {
    ClockWorld w;
    auto silent = std::make_unique<SilentHttp>();
    // The network takes ownership of the client below, so the plain pointer is taken first. It is
    // good as long as the network keeps this client.
    SilentHttp* http = silent.get();
    w.harness.GetPlatform().GetNetwork().SetHttp(std::move(silent));
    // SilentHttp ignores the limits in the request, so the time-out seen below has to come from
    // the clock's own limit of 0.05 seconds.
    w.clock->RequestTimeoutSeconds = 0.05;
    engine::LogCapture log;
    auto answers = AskServerTime(w);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(log.Has("TimeManager - request UTCTimeStamp aborted/timeout"));
    ASSERT_EQ(http->held.size(), 1u);
    // The late answer is a good one, so it is dropped for being late and not for its content. The
    // two frames after it let deferred work run before the checks.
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
        using testing_support::LoopbackRequest;
        using testing_support::LoopbackResponse;
        // The routes end in /1_0_0/ although the test sets links that end in /ok or /bad: the
        // clock adds that part to the link itself.
        server_.Get("/ok/1_0_0/", [](const LoopbackRequest&, LoopbackResponse& r) { r.body = "1714564800"; });
        server_.Get("/bad/1_0_0/", [](const LoopbackRequest&, LoopbackResponse& r) { r.body = "soon"; });
        server_.Get("/err/1_0_0/", [](const LoopbackRequest&, LoopbackResponse& r) { r.status = 503; });
        server_.Get("/hang/1_0_0/", [this](const LoopbackRequest&, LoopbackResponse& r) {
            std::unique_lock lock(mutex_);
            // The predicate ends the wait at once if release_ is already set and keeps it going
            // after a spurious wake-up. The ten seconds bound it if no release comes.
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
            r.body = "1714564800";
        });
        server_.Start();
    }
    ~LoopbackTimeServer() {
        {
            // The flag changes under the mutex, so a handler cannot miss the wake-up between its
            // check and its sleep.
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
        // The release comes first because a handler may still be waiting for it. Stop is called
        // here and not left to the destruction of server_: members go in reverse order, so mutex_
        // and released_, which the handler uses, would be gone before server_.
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
        // A limit of 0.3 seconds is far below the ten for which /hang may hold its answer, so that
        // case ends by the clock's limit and not by a reply.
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

// A quit (the world and its platform go) while a web time request to a host that sends one byte a
// second is on its way does not wait for the host.
TEST(TimeManagerServerTime, AQuitDoesNotWaitForAHostThatTrickles) {
    testing_support::SlowHost host({.interval = 1});
    // The world is held by pointer so that reset can destroy it at a chosen moment, with the time
    // taken around that call.
    auto w = std::make_unique<ClockWorld>(testing_support::kSmallSeed, /*realHttp=*/true);
    w->clock->UTCTimestampLink = host.Url("");
    int answered = 0;
    w->clock->GetServerDateTime([&](DateTime) { ++answered; });
    // This polls up to 400 times at 5 ms, about two seconds, until the host has the connection.
    // Quitting earlier would show nothing about a request on its way.
    for (int i = 0; i < 400 && host.Connections() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // a byte or two have come
    ASSERT_EQ(host.Connections(), 1);
    const auto quit = std::chrono::steady_clock::now();
    w.reset();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - quit).count();
    // Within a second on any ordinary machine; the bound leaves room for a loaded one, and the request's
    // own deadline is 10 s away.
    EXPECT_LT(seconds, 4.0);
    // The open request is dropped without calling back, so the callback does not run while the
    // world is being destroyed.
    EXPECT_EQ(answered, 0);
    RecordProperty("quit_seconds", std::to_string(seconds));
}

}  // namespace
