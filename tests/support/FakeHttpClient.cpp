/*
 * Answers requests from a queue of scripted responses for each URL, without any network. Send
 * picks the answer, checks it against the request's time-out, records the request and posts the
 * completion to the main thread queue for a later frame. The clock supplies both the current frame
 * and the frame length that turns seconds into frames.
 */
#include "support/FakeHttpClient.h"

#include "engine/loop/Clock.h"
#include "engine/loop/MainThreadQueue.h"

#include <algorithm>
#include <cmath>

namespace engine {

FakeHttpClient::FakeHttpClient(MainThreadQueue& mainThread, const Clock& clock) : mainThread_(mainThread), clock_(clock) {}

void FakeHttpClient::Script(std::string url, HttpResponse response, int latencyFrames) {
    // A negative latency counts as 0, so an answer is never posted for a past frame.
    scripts_[std::move(url)].push_back({std::move(response), std::max(0, latencyFrames)});
}

void FakeHttpClient::ScriptStatus(std::string url, int status, std::string body, int latencyFrames) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    Script(std::move(url), std::move(r), latencyFrames);
}

void FakeHttpClient::ScriptError(std::string url, HttpError error, int latencyFrames) {
    HttpResponse r;
    r.error = error;
    r.errorMessage = "scripted failure";
    Script(std::move(url), std::move(r), latencyFrames);
}

void FakeHttpClient::Send(HttpRequest request, HttpCompletion completion) {
    Answer answer{HttpResponse{HttpError::ConnectionFailed, "no scripted answer for " + request.url, 0, {}}, 1};
    if (auto it = scripts_.find(request.url); it != scripts_.end() && !it->second.empty()) {
        answer = it->second.front();
        // The answer was copied, and the queue is popped only while another one remains.
        if (it->second.size() > 1) it->second.pop_front();
    }
    if (request.requestTimeout > 0) {
        // An answer later than the whole-request time-out: the request times out at its deadline instead.
        const engine::Ticks frame = clock_.FrameTicks() > 0 ? clock_.FrameTicks() : kDefaultFrameTicks;
        // Rounds up to whole frames: 1 s at 0.02 s a frame gives 50. The small subtraction keeps a
        // quotient just above 50 from becoming 51. Latency 50 is still delivered, 51 times out.
        const int deadline = static_cast<int>(std::ceil(request.requestTimeout / TicksToSeconds(frame) - 1e-9));
        if (answer.latency > deadline)
            answer = {HttpResponse{HttpError::Timeout, "no answer within the request time-out", 0, {}}, deadline};
    }
    // Moved only now, since the lookup and the time-out check above read it.
    requests_.push_back(std::move(request));
    mainThread_.PostAt(clock_.FrameCount() + answer.latency,
                       [completion = std::move(completion), response = std::move(answer.response)] {
                           if (completion) completion(response);
                       });
}

std::size_t FakeHttpClient::RequestCount(const std::string& url) const {
    return static_cast<std::size_t>(
        std::count_if(requests_.begin(), requests_.end(), [&](const HttpRequest& r) { return r.url == url; }));
}

}  // namespace engine
