/*
 * Checks the two HTTP clients, one that answers from a script counted in frames and one that uses
 * real sockets with worker threads. In both, a request returns at once and its completion runs
 * later from the frame loop on the main thread, so the tests have to run frames before they look
 * at a result. Record turns a Completion into a callback that counts its calls, which is how a
 * double or a late answer is noticed. The real client talks only to servers on this machine: one
 * with ordinary routes, one that trickles or never ends, and a port where nobody listens.
 */
#include "support/FakeHttpClient.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/net/WebHttpClient.h"
#include "support/Harness.h"
#include "support/LoopbackServer.h"
#include "support/SlowHost.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using engine::HttpError;
using engine::HttpResponse;

// What a callback left behind. The count tells apart no answer, one answer and a repeated one; the
// frame stays at -1 until the first.
struct Completion {
    int calls = 0;
    HttpResponse response;
    std::thread::id thread;
    std::int64_t frame = -1;
};

// The callback keeps references to both arguments, so they must stay alive until the request has
// completed or its client is gone.
engine::HttpCompletion Record(Completion& c, engine::Platform& p) {
    return [&c, &p](const HttpResponse& r) {
        ++c.calls;
        c.response = r;
        c.thread = std::this_thread::get_id();
        c.frame = p.GetClock().FrameCount();
    };
}

TEST(FakeHttp, AnswersAfterItsLatencyInTheInputPhaseOnce) {
    engine::Harness h;
    auto* net = h.Net();
    // Two answers for one address are used up in the order they were scripted, one for each
    // request. The last number is the delay in frames.
    net->ScriptStatus("http://check/kvx/check.txt", 200, "ok", 3);
    net->ScriptError("http://check/kvx/check.txt", HttpError::Timeout, 1);
    Completion first, second, third, unscripted;
    net->Get("http://check/kvx/check.txt", 5, Record(first, h.GetPlatform()));
    net->Get("http://check/kvx/check.txt", 5, Record(second, h.GetPlatform()));
    net->Get("http://check/kvx/check.txt", 5, Record(third, h.GetPlatform()));
    net->Get("http://other/", 5, Record(unscripted, h.GetPlatform()));
    EXPECT_EQ(first.calls, 0) << "never inside the request";
    h.RunFrames(5);

    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(first.frame, 3);
    EXPECT_TRUE(first.response.Succeeded());
    EXPECT_EQ(first.response.body, "ok");
    // The second request overtakes the first: completions follow the delay of each answer, not the
    // order of the requests.
    EXPECT_EQ(second.frame, 1);
    EXPECT_EQ(second.response.error, HttpError::Timeout);
    EXPECT_EQ(third.response.error, HttpError::Timeout) << "the last scripted answer stays";
    // An address without a script fails like an unreachable host, so a forgotten script shows up
    // as an error and not as a wait without end.
    EXPECT_EQ(unscripted.response.error, HttpError::ConnectionFailed);
    EXPECT_EQ(net->RequestCount("http://check/kvx/check.txt"), 3u);
    EXPECT_EQ(h.GetPlatform().GetNetwork().Reachability(), engine::NetworkReachability::Lan);
}

// A loopback server on an ephemeral port with the routes of these tests.
class LocalServer {
public:
    // The routes are in place before the server starts, so no request can arrive ahead of its
    // handler.
    LocalServer() {
        using testing_support::LoopbackRequest;
        using testing_support::LoopbackResponse;
        server_.Get("/ok", [](const LoopbackRequest&, LoopbackResponse& res) { res.body = "fine"; });
        server_.Get("/fail", [](const LoopbackRequest&, LoopbackResponse& res) {
            res.status = 500;
            res.body = "broken";
        });
        server_.Get("/slow", [](const LoopbackRequest&, LoopbackResponse& res) {
            // Longer than the time-outs of 0.2 s and 0.15 s set against this route, yet short
            // enough for a test to wait for the late answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            res.body = "late";
        });
        server_.Post("/echo", [](const LoopbackRequest& req, LoopbackResponse& res) {
            // Sends back the content type along with the body, so that one comparison covers both.
            res.body = req.contentType + " " + req.body;
        });
        server_.Start();
    }
    std::string Url(const std::string& path) const { return server_.Url(path); }

private:
    testing_support::LoopbackServer server_;
};

// A port nothing listens on: bound once (without listening), then released.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port. The number is only known after the bind, so it is
    // read back through getsockname while the socket is still open.
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Runs frames until each completion has been called or 10 s have passed. Running out of time is
// not reported here, so the callers check the results themselves.
void RunUntil(engine::Harness& h, const std::vector<Completion*>& all) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto done = [&] {
        for (auto* c : all)
            if (c->calls == 0) return false;
        return true;
    };
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        h.RunFrames(1);
        // The workers need real time, which the frames of the harness do not take up by
        // themselves.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A few more frames give a wrongly repeated completion the chance to show in the count.
    h.RunFrames(3);
}

TEST(WebHttp, SuccessErrorStatusTimeoutAndRefusalEachCompleteOnceOnTheMainThread) {
    LocalServer server;
    engine::HarnessOptions o;
    o.realHttp = true;
    engine::Harness h(o);
    auto& http = h.GetPlatform().GetNetwork().Http();
    Completion ok, fail, slow, refused, posted;
    http.Get(server.Url("/ok"), 5, Record(ok, h.GetPlatform()));
    http.Get(server.Url("/fail"), 5, Record(fail, h.GetPlatform()));
    http.Get(server.Url("/slow"), 0.2, Record(slow, h.GetPlatform()));
    http.Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 5, Record(refused, h.GetPlatform()));
    http.PostJson(server.Url("/echo"), R"({"data":"x"})", 5, Record(posted, h.GetPlatform()));
    // Time enough for a local answer to arrive, but no frame has run, so it may not have been
    // handed over yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ok.calls, 0) << "completions wait for the frame loop";
    RunUntil(h, {&ok, &fail, &slow, &refused, &posted});

    for (auto* c : {&ok, &fail, &slow, &refused, &posted}) {
        EXPECT_EQ(c->calls, 1);
        EXPECT_EQ(c->thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(ok.response.Succeeded());
    EXPECT_EQ(ok.response.body, "fine");
    EXPECT_EQ(fail.response.status, 500);
    // A status of 500 is an answer that did arrive: it counts as an HTTP error with its status,
    // unlike the refused connection, which has an error of its own.
    EXPECT_TRUE(fail.response.IsHttpError());
    EXPECT_FALSE(fail.response.Succeeded());
    EXPECT_EQ(slow.response.error, HttpError::Timeout);
    EXPECT_EQ(refused.response.error, HttpError::ConnectionFailed);
    EXPECT_EQ(posted.response.body, R"(application/json {"data":"x"})");
}

TEST(WebHttp, AWholeRequestTimeOutEndsTheRequestAtItsDeadlineAndDropsTheLateAnswer) {
    LocalServer server;
    engine::HarnessOptions o;
    o.realHttp = true;
    engine::Harness h(o);
    engine::HttpRequest request;
    request.url = server.Url("/slow");  // answers after 0.6 s
    // Both are far above the 0.6 s of the route, so neither can end the request before the
    // whole-request limit does.
    request.connectTimeout = request.readTimeout = 5;
    request.requestTimeout = 0.15;
    Completion slow, quick;
    h.GetPlatform().GetNetwork().Http().Send(request, Record(slow, h.GetPlatform()));
    request.url = server.Url("/ok");
    h.GetPlatform().GetNetwork().Http().Send(request, Record(quick, h.GetPlatform()));
    RunUntil(h, {&slow, &quick});
    // The read time-out (5 s) is far off and the server answers: only the deadline can time it out.
    EXPECT_EQ(slow.response.error, HttpError::Timeout);
    EXPECT_EQ(slow.thread, std::this_thread::get_id());
    EXPECT_EQ(quick.response.body, "fine") << "an answer within the deadline";
    // With the time already spent this passes the 0.6 s after which the server answers; the frames
    // that follow would deliver that answer if it were still wanted.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    h.RunFrames(3);
    EXPECT_EQ(slow.calls, 1) << "the late answer is dropped";
    EXPECT_EQ(quick.calls, 1);
}

TEST(FakeHttp, AnAnswerLaterThanTheWholeRequestTimeOutTimesOutAtTheDeadline) {
    engine::Harness h;
    // The delay of 120 frames is twice the limit below and that of 30 is half of it, so one
    // request must time out and the other must not.
    h.Net()->ScriptStatus("http://check/late", 200, "late", 120);
    h.Net()->ScriptStatus("http://check/soon", 200, "soon", 30);
    engine::HttpRequest request;
    request.requestTimeout = 1;  // 60 frames
    Completion late, soon;
    request.url = "http://check/late";
    h.Net()->Send(request, Record(late, h.GetPlatform()));
    request.url = "http://check/soon";
    h.Net()->Send(request, Record(soon, h.GetPlatform()));
    // Goes on past frame 120, where the late answer would have come. The sum of the calls at the
    // end shows that it did not follow the time-out as a second completion.
    h.RunFrames(130);
    EXPECT_EQ(late.response.error, HttpError::Timeout);
    EXPECT_EQ(late.frame, 60);
    EXPECT_EQ(soon.response.body, "soon");
    EXPECT_EQ(late.calls + soon.calls, 2);
}

// Runs frames until the client's workers have all returned or 10 s have passed; answers whether they did.
bool WorkersEnd(engine::Harness& h) {
    // Only works on a harness set up for real HTTP; with another client the cast to a reference
    // throws and the test fails.
    auto& http = dynamic_cast<engine::WebHttpClient&>(h.GetPlatform().GetNetwork().Http());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (http.Running() > 0 && std::chrono::steady_clock::now() < deadline) {
        h.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return http.Running() == 0;
}

// Uses the steady clock, so a change of the system time during a test cannot distort the measured
// span.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A host that sends a byte every 0.1 s never lets a read of 0.5 s time out, and its answer would take
// 104 s: the whole-request deadline of Get ends the request, and its worker, after 0.5 s.
TEST(WebHttp, AHostThatTricklesIsCutOffAtTheWholeRequestDeadline) {
    testing_support::SlowHost host({.interval = 0.1});
    engine::Harness h(engine::HarnessOptions{.realHttp = true});
    Completion get, post;
    const auto started = std::chrono::steady_clock::now();
    h.GetPlatform().GetNetwork().Http().Get(host.Url("/kvx/check.txt"), 0.5, Record(get, h.GetPlatform()));
    h.GetPlatform().GetNetwork().Http().PostJson(host.Url("/fn"), "{}", 0.5, Record(post, h.GetPlatform()));
    RunUntil(h, {&get, &post});
    const double seconds = SecondsSince(started);
    for (Completion* c : {&get, &post}) {
        EXPECT_EQ(c->calls, 1);
        EXPECT_EQ(c->response.error, HttpError::Timeout);
    }
    // The lower bound makes sure that the requests really lasted until their deadline and did not
    // fail early for some other reason.
    EXPECT_GE(seconds, 0.45);
    EXPECT_LT(seconds, 8.0) << "generous for a slow machine; the trickle lasts 104 s";
    EXPECT_TRUE(WorkersEnd(h)) << "the workers are cut off too, not left reading the trickle";
    // One connection for each request: neither was tried again after its time-out.
    EXPECT_EQ(host.Connections(), 2);
}

// Destroying the client (the quit) ends what is in flight at once; nothing is posted any more.
TEST(WebHttp, DestroyingTheClientCancelsTheRequestsInFlight) {
    testing_support::SlowHost host({.interval = 1});
    // The queue is declared before the client and so outlives it. Without a harness the test can
    // destroy the client alone and look at the queue afterwards.
    engine::MainThreadQueue queue;
    auto client = std::make_unique<engine::WebHttpClient>(queue);
    int calls = 0;
    engine::HttpRequest request;
    request.url = host.Url("/1_0_0/");
    // All three limits are a minute long, so none of them can be what ends the requests within the
    // time allowed below.
    request.connectTimeout = request.readTimeout = request.requestTimeout = 60;
    client->Send(request, [&](const HttpResponse&) { ++calls; });
    client->Send(request, [&](const HttpResponse&) { ++calls; });
    // Waits up to about 2 s for both connections, so that both requests are truly in flight when
    // the client is destroyed. Otherwise the test would measure the end of a client that had
    // nothing to cancel.
    for (int i = 0; i < 400 && host.Connections() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(host.Connections(), 2);
    const auto started = std::chrono::steady_clock::now();
    client.reset();
    const double seconds = SecondsSince(started);
    EXPECT_LT(seconds, 3.0) << "generous for a slow machine; the requests' own deadline is 60 s";
    // Would run any completion posted during the shutdown, which then shows in the count; the
    // check after it finds nothing left waiting either.
    queue.Drain(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(queue.Pending(), 0u);
}

// A body beyond the request's cap is not read on: announced longer, or without end.
TEST(WebHttp, AnAnswerLongerThanTheCapFailsAsTooLarge) {
    testing_support::LoopbackServer server;
    server.Get("/sized", [](const testing_support::LoopbackRequest&, testing_support::LoopbackResponse& res) {
        res.body = std::string(200'000, 'y');
    });
    server.Start();
    // The header gives no length and the body has no end, so only counting the bytes received can
    // stop this answer.
    testing_support::SlowHost endless({.text = "HTTP/1.1 200 OK\r\n\r\n", .endless = true});
    engine::Harness h(engine::HarnessOptions{.realHttp = true});
    auto send = [&](const std::string& url, std::size_t cap, Completion& c) {
        engine::HttpRequest request;
        request.url = url;
        // Leaves ample time to reach the cap, so that a failure is told as too large and not as a
        // time-out.
        request.requestTimeout = 10;
        request.maxBodyBytes = cap;
        h.GetPlatform().GetNetwork().Http().Send(request, Record(c, h.GetPlatform()));
    };
    Completion fits, announced, noLength, defaultCap;
    // The cap is inclusive: a body of exactly 200,000 bytes passes, and with a cap one byte lower
    // the same body fails.
    send(server.Url("/sized"), 200'000, fits);
    send(server.Url("/sized"), 199'999, announced);
    send(endless.Url("/"), 100'000, noLength);
    send(endless.Url("/"), engine::kDefaultMaxBodyBytes, defaultCap);
    RunUntil(h, {&fits, &announced, &noLength, &defaultCap});
    EXPECT_TRUE(fits.response.Succeeded());
    EXPECT_EQ(fits.response.body.size(), 200'000u);
    EXPECT_EQ(announced.response.error, HttpError::TooLarge);
    EXPECT_EQ(announced.response.errorMessage, "the answer is longer than 199999 bytes");
    EXPECT_EQ(noLength.response.error, HttpError::TooLarge);
    EXPECT_EQ(defaultCap.response.error, HttpError::TooLarge);
    EXPECT_EQ(defaultCap.response.errorMessage, "the answer is longer than 1048576 bytes");
    // The endless answers must not hold on to their workers once the cap has been reported.
    EXPECT_TRUE(WorkersEnd(h));
}

TEST(WebHttp, MalformedUrlFailsWithoutANetworkCall) {
    // Perform answers directly in its return value, so neither a client nor a queue nor frames are
    // needed. The request is filled by position, so its values must keep to the order of the
    // fields in HttpRequest.
    auto r = engine::WebHttpClient::Perform(engine::HttpRequest{"GET", "no-scheme", {}, {}, {}, 1, 1, 0});
    // Kept apart from ConnectionFailed, which the tests above see when a host was tried and could
    // not be reached.
    EXPECT_EQ(r.error, HttpError::Other);
}

}  // namespace
