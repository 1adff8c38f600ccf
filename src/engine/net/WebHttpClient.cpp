#include "engine/net/WebHttpClient.h"

#include "engine/loop/MainThreadQueue.h"

#include <httplib.h>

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

}  // namespace

WebHttpClient::WebHttpClient(MainThreadQueue& mainThread) : mainThread_(mainThread) {}

WebHttpClient::~WebHttpClient() {
    std::vector<std::unique_ptr<Worker>> workers;
    {
        std::lock_guard lock(mutex_);
        workers = std::move(workers_);
    }
    for (auto& w : workers)
        if (w->thread.joinable()) w->thread.join();
}

HttpResponse WebHttpClient::Perform(const HttpRequest& request) {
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
        client.set_connection_timeout(ToDuration(request.connectTimeout));
        client.set_read_timeout(ToDuration(request.readTimeout));
        client.set_write_timeout(ToDuration(request.readTimeout));
        httplib::Headers headers(request.headers.begin(), request.headers.end());
        auto started = std::chrono::steady_clock::now();
        httplib::Result result = request.method == "POST"
                                     ? client.Post(target.path.c_str(), headers, request.body,
                                                   request.contentType.empty() ? "text/plain" : request.contentType.c_str())
                                     : client.Get(target.path.c_str(), headers);
        if (result) {
            response.status = result->status;
            response.body = result->body;
            return response;
        }
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        httplib::Error error = result.error();
        response.errorMessage = httplib::to_string(error);
        if (error == httplib::Error::ConnectionTimeout ||
            (error == httplib::Error::Read && elapsed >= request.readTimeout * 0.9))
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
    auto worker = std::make_unique<Worker>();
    Worker* w = worker.get();
    {
        std::lock_guard lock(mutex_);
        workers_.push_back(std::move(worker));
    }
    w->thread = std::thread([this, w, request = std::move(request), completion = std::move(completion)]() mutable {
        HttpResponse response = Perform(request);
        mainThread_.Post([completion = std::move(completion), response = std::move(response)] {
            if (completion) completion(response);
        });
        w->done = true;
    });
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
