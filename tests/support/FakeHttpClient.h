#pragma once
// An HTTP client for tests: answers are scripted per URL and delivered on the main thread a number of
// frames after the request (latency 1: the input phase of the next frame). Every request is recorded.
// An unscripted URL fails with a connection error. An answer due after the request's whole-request
// time-out is replaced by a time-out at the deadline's frame.

#include "engine/net/HttpClient.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Clock;
class MainThreadQueue;

class FakeHttpClient final : public HttpClient {
public:
    FakeHttpClient(MainThreadQueue& mainThread, const Clock& clock);

    // Queues an answer for `url`; requests take the queued answers in order, and the last one stays
    // for any further request.
    void Script(std::string url, HttpResponse response, int latencyFrames = 1);
    void ScriptStatus(std::string url, int status, std::string body = {}, int latencyFrames = 1);
    void ScriptError(std::string url, HttpError error, int latencyFrames = 1);
    void ClearScript() { scripts_.clear(); }

    void Send(HttpRequest request, HttpCompletion completion) override;

    const std::vector<HttpRequest>& Requests() const { return requests_; }
    std::size_t RequestCount(const std::string& url) const;

private:
    struct Answer {
        HttpResponse response;
        int latency;
    };
    MainThreadQueue& mainThread_;
    const Clock& clock_;
    std::map<std::string, std::deque<Answer>> scripts_;
    std::vector<HttpRequest> requests_;
};

}  // namespace engine
