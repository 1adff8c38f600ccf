#pragma once
// The real HTTP client: each request runs on a worker thread and posts its completion to the main
// thread's queue. A watchdog thread ends every request at its whole-request deadline: it posts the
// timed-out completion and shuts the request's connection, so the worker returns at once and a late
// answer is dropped. The answer body is read only up to the request's cap. Destroying the client cancels
// the requests still running the same way and waits for their workers at most kShutdownWait (only a
// name lookup cannot be cut short); a worker still busy then ends on its own and posts nothing.

#include "engine/net/HttpClient.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue;

class WebHttpClient final : public HttpClient {
public:
    static constexpr std::chrono::milliseconds kShutdownWait{500};

    explicit WebHttpClient(MainThreadQueue& mainThread);
    ~WebHttpClient() override;

    void Send(HttpRequest request, HttpCompletion completion) override;
    std::size_t Running() const;

    // Runs one request on the calling thread (the worker's body). The whole-request time-out shortens
    // the connect and read time-outs; the deadline itself is the watchdog's.
    static HttpResponse Perform(const HttpRequest& request);

private:
    struct Shared;
    struct InFlight;
    struct Worker {
        std::thread thread;
        std::shared_ptr<InFlight> inFlight;
    };
    using Deadline = std::chrono::steady_clock::time_point;

    static HttpResponse Perform(const HttpRequest& request, InFlight* inFlight);
    // Posts the completion of `inFlight` unless it has completed already or the client is shutting down.
    static void Complete(Shared& shared, InFlight& inFlight, HttpResponse response);
    void Watch(Deadline deadline, std::shared_ptr<InFlight> inFlight);
    void WatchdogLoop();
    void Reap();

    // Shared with the workers, which may outlive the client.
    std::shared_ptr<Shared> shared_;
    std::vector<std::unique_ptr<Worker>> workers_;  // guarded by the shared mutex

    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    bool watchStopping_ = false;
    std::multimap<Deadline, std::shared_ptr<InFlight>> deadlines_;
    std::thread watchdog_;  // started with the first request
};

}  // namespace engine
