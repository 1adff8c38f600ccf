#pragma once
// The real HTTP client: each request runs on a worker thread and posts its completion to the main
// thread's queue. Destroying the client waits for the requests still running (each is bounded by its
// time-outs); their completions are dropped with the queue.

#include "engine/net/HttpClient.h"

#include <atomic>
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

    // Runs one request on the calling thread (the worker's body).
    static HttpResponse Perform(const HttpRequest& request);

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void Reap();

    MainThreadQueue& mainThread_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace engine
