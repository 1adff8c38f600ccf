#include "engine/net/WebHttpClient.h"

#include "engine/loop/MainThreadQueue.h"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

namespace {

struct Target {
    std::string base;  // scheme://host:port
    std::string path;  // /path?query
};

bool Split(const std::string& url, Target& out) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    auto slash = url.find('/', scheme + 3);
    out.base = url.substr(0, slash);
    out.path = slash == std::string::npos ? "/" : url.substr(slash);
    return out.base.size() > scheme + 3;
}

std::chrono::microseconds ToDuration(double seconds) {
    if (!(seconds > 0)) seconds = 0.001;
    return std::chrono::microseconds(static_cast<std::int64_t>(std::llround(seconds * 1e6)));
}

// A time-out bounded by the whole-request time-out, when there is one.
double Bounded(double timeout, double requestTimeout) {
    return requestTimeout > 0 ? std::min(timeout, requestTimeout) : timeout;
}

}  // namespace

// One request between sending and its completion; the worker and the watchdog race for it.
struct WebHttpClient::InFlight {
    std::mutex mutex;
    bool completed = false;             // the completion has been posted (or dropped)
    httplib::Client* client = nullptr;  // while the worker's request runs
    HttpCompletion completion;
    double requestTimeout = 0;
};

WebHttpClient::WebHttpClient(MainThreadQueue& mainThread) : mainThread_(mainThread) {}

WebHttpClient::~WebHttpClient() {
    {
        std::lock_guard lock(watchMutex_);
        watchStopping_ = true;
    }
    watchWake_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    std::vector<std::unique_ptr<Worker>> workers;
    {
        std::lock_guard lock(mutex_);
        workers = std::move(workers_);
    }
    for (auto& w : workers)
        if (w->thread.joinable()) w->thread.join();
}

HttpResponse WebHttpClient::Perform(const HttpRequest& request) { return Perform(request, nullptr); }

HttpResponse WebHttpClient::Perform(const HttpRequest& request, InFlight* inFlight) {
    HttpResponse response;
    Target target;
    if (!Split(request.url, target)) {
        response.error = HttpError::Other;
        response.errorMessage = "not a valid URL: " + request.url;
        return response;
    }
    try {
        httplib::Client client(target.base);
        if (!client.is_valid()) {
            response.error = HttpError::Other;
            response.errorMessage = "unsupported URL: " + request.url;
            return response;
        }
        const double readTimeout = Bounded(request.readTimeout, request.requestTimeout);
        client.set_connection_timeout(ToDuration(Bounded(request.connectTimeout, request.requestTimeout)));
        client.set_read_timeout(ToDuration(readTimeout));
        client.set_write_timeout(ToDuration(readTimeout));
        httplib::Headers headers(request.headers.begin(), request.headers.end());
        if (inFlight) {
            std::lock_guard lock(inFlight->mutex);
            if (inFlight->completed) {
                response.error = HttpError::Timeout;
                return response;
            }
            inFlight->client = &client;
        }
        auto started = std::chrono::steady_clock::now();
        httplib::Result result = request.method == "POST"
                                     ? client.Post(target.path.c_str(), headers, request.body,
                                                   request.contentType.empty() ? "text/plain" : request.contentType.c_str())
                                     : client.Get(target.path.c_str(), headers);
        if (inFlight) {
            std::lock_guard lock(inFlight->mutex);
            inFlight->client = nullptr;
        }
        if (result) {
            response.status = result->status;
            response.body = result->body;
            return response;
        }
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        httplib::Error error = result.error();
        response.errorMessage = httplib::to_string(error);
        if (error == httplib::Error::ConnectionTimeout ||
            (error == httplib::Error::Read && elapsed >= readTimeout * 0.9))
            response.error = HttpError::Timeout;
        else if (error == httplib::Error::Connection)
            response.error = HttpError::ConnectionFailed;
        else
            response.error = HttpError::Other;
    } catch (const std::exception& e) {
        response.error = HttpError::Other;
        response.errorMessage = e.what();
    }
    return response;
}

void WebHttpClient::Send(HttpRequest request, HttpCompletion completion) {
    Reap();
    auto inFlight = std::make_shared<InFlight>();
    inFlight->completion = std::move(completion);
    inFlight->requestTimeout = request.requestTimeout;
    if (request.requestTimeout > 0)
        Watch(std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(ToDuration(request.requestTimeout)),
              inFlight);
    auto worker = std::make_unique<Worker>();
    Worker* w = worker.get();
    {
        std::lock_guard lock(mutex_);
        workers_.push_back(std::move(worker));
    }
    w->thread = std::thread([this, w, request = std::move(request), inFlight]() mutable {
        Complete(*inFlight, Perform(request, inFlight.get()));
        w->done = true;
    });
}

void WebHttpClient::Complete(InFlight& inFlight, HttpResponse response) {
    HttpCompletion completion;
    {
        std::lock_guard lock(inFlight.mutex);
        if (inFlight.completed) return;
        inFlight.completed = true;
        completion = std::move(inFlight.completion);
    }
    mainThread_.Post([completion = std::move(completion), response = std::move(response)] {
        if (completion) completion(response);
    });
}

void WebHttpClient::Watch(Deadline deadline, std::shared_ptr<InFlight> inFlight) {
    {
        std::lock_guard lock(watchMutex_);
        deadlines_.emplace(deadline, std::move(inFlight));
        if (!watchdog_.joinable()) watchdog_ = std::thread([this] { WatchdogLoop(); });
    }
    watchWake_.notify_all();
}

void WebHttpClient::WatchdogLoop() {
    std::unique_lock lock(watchMutex_);
    while (!watchStopping_) {
        if (deadlines_.empty()) {
            watchWake_.wait(lock);
            continue;
        }
        auto first = deadlines_.begin();
        if (std::chrono::steady_clock::now() < first->first) {
            watchWake_.wait_until(lock, first->first);
            continue;
        }
        std::shared_ptr<InFlight> expired = std::move(first->second);
        deadlines_.erase(first);
        lock.unlock();
        HttpResponse timedOut;
        timedOut.error = HttpError::Timeout;
        timedOut.errorMessage = fmt::format("no answer within the request time-out of {} s", expired->requestTimeout);
        Complete(*expired, std::move(timedOut));
        {
            // The worker's connection is shut, so it ends soon; what it still gets is dropped.
            std::lock_guard flightLock(expired->mutex);
            if (expired->client) expired->client->stop();
        }
        lock.lock();
    }
}

void WebHttpClient::Reap() {
    std::vector<std::unique_ptr<Worker>> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if ((*it)->done) {
                finished.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& w : finished) w->thread.join();
}

std::size_t WebHttpClient::Running() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& w : workers_)
        if (!w->done) ++n;
    return n;
}

}  // namespace engine
