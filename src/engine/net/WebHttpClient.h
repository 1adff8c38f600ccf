#pragma once
// The real HTTP client: each request runs on a worker thread and posts its completion to the main
// thread's queue. A watchdog thread ends requests at their whole-request deadline: it posts the timed-out
// completion and shuts the connection, so the late answer is dropped. Destroying the client waits for the
// requests still running (each is bounded by its time-outs); their completions are dropped with the queue.

#include "engine/net/HttpClient.h"

#include <atomic>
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
    explicit WebHttpClient(MainThreadQueue& mainThread);
    ~WebHttpClient() override;

    void Send(HttpRequest request, HttpCompletion completion) override;
    std::size_t Running() const;

    // Runs one request on the calling thread (the worker's body). The whole-request time-out shortens
    // the connect and read time-outs; the deadline itself is the watchdog's.
    static HttpResponse Perform(const HttpRequest& request);

private:
    struct InFlight;
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    using Deadline = std::chrono::steady_clock::time_point;

    static HttpResponse Perform(const HttpRequest& request, InFlight* inFlight);
    // Posts the completion of `inFlight` unless it has completed already.
    void Complete(InFlight& inFlight, HttpResponse response);
    void Watch(Deadline deadline, std::shared_ptr<InFlight> inFlight);
    void WatchdogLoop();
    void Reap();

    MainThreadQueue& mainThread_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Worker>> workers_;

    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    bool watchStopping_ = false;
    std::multimap<Deadline, std::shared_ptr<InFlight>> deadlines_;
    std::thread watchdog_;  // started with the first request that has a deadline
};

}  // namespace engine
