/*
 * Counts each request by its URL path, then answers it from the script, passes it to the wrapped
 * client or fails it when there is none. Scripted answers go through Deliver, which posts a
 * completion to the main thread; that completion posts itself again frame by frame until its real
 * time has come. The caller of Send is therefore not called back from within Send for such an
 * answer.
 */
#include "devtools/script/ScriptHttpClient.h"

#include "engine/Platform.h"

#include <algorithm>

namespace kvx::script {

namespace {

// Delivers a completion in the input phase of the first frame whose real time has reached `due`,
// looking again each frame until then.
struct DueCompletion {
    engine::Platform* platform;
    engine::Ticks due;
    engine::HttpCompletion completion;
    engine::HttpResponse response;

    // When posted again the object moves itself, completion and response included, into the new
    // post. Its members must not be used after that, hence the immediate return.
    void operator()() {
        engine::Clock& clock = platform->GetClock();
        if (clock.UnscaledTicks() < due) {
            platform->GetMainThread().PostAt(clock.FrameCount() + 1, std::move(*this));
            return;
        }
        if (completion) completion(response);
    }
};

}  // namespace

ScriptHttpClient::ScriptHttpClient(engine::Platform& platform, std::unique_ptr<engine::HttpClient> wrapped)
    : platform_(platform), wrapped_(std::move(wrapped)) {}

std::string ScriptHttpClient::PathOf(std::string_view url) {
    std::size_t start = 0;
    // The search for the path starts behind "://", whose own slashes would otherwise be taken for
    // its beginning.
    if (const std::size_t scheme = url.find("://"); scheme != std::string_view::npos) start = scheme + 3;
    std::size_t slash = url.find('/', start);
    if (slash == std::string_view::npos) return "/";
    std::string_view path = url.substr(slash);
    // Cuts at whichever of ? and # comes first; a missing one is npos, the largest value, so min
    // ignores it. "/a#b?c" gives "/a".
    path = path.substr(0, std::min(path.find('?'), path.find('#')));
    return std::string(path);
}

void ScriptHttpClient::Script(std::string path, Answer answer) { answers_[std::move(path)].push_back(std::move(answer)); }

int ScriptHttpClient::RequestCount(std::string_view path) const {
    auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
}

void ScriptHttpClient::Send(engine::HttpRequest request, engine::HttpCompletion completion) {
    // Counted before the answer is chosen, so requests that are passed on or fail count too.
    ++requests_[PathOf(request.url)];
    auto it = answers_.find(PathOf(request.url));
    if (it == answers_.end() || it->second.empty()) {
        if (wrapped_) return wrapped_->Send(std::move(request), std::move(completion));
        // Nothing to ask (the network has been closed): the request fails as an unreachable host would.
        Deliver({{engine::HttpError::ConnectionFailed, "no HTTP client", 0, {}}}, std::move(completion));
        return;
    }
    Answer answer = it->second.front();
    // With answers A and B scripted, successive requests get A, B, B and so on. The answer is
    // copied above because the last one stays in the queue.
    if (it->second.size() > 1) it->second.pop_front();
    if (answer.afterTimeout)
        answer.delaySeconds = request.requestTimeout > 0 ? request.requestTimeout
                                                         : std::max(request.connectTimeout, request.readTimeout);
    // An answer due exactly at the time-out still arrives: with a time-out of 10 s, a delay of 10
    // keeps its response, while a delay of 12 becomes a time-out error at 10. This also leaves the
    // afterTimeout case above unchanged.
    if (request.requestTimeout > 0 && answer.delaySeconds > request.requestTimeout) {
        // Later than the whole-request time-out: the request times out at its deadline instead.
        answer.response = {engine::HttpError::Timeout, "no answer within the request time-out", 0, {}};
        answer.delaySeconds = request.requestTimeout;
    }
    Deliver(std::move(answer), std::move(completion));
}

void ScriptHttpClient::Deliver(Answer answer, engine::HttpCompletion completion) {
    // The due time is fixed here, at the request, so waiting frame by frame does not add to the
    // delay.
    engine::Clock& clock = platform_.GetClock();
    platform_.GetMainThread().PostAt(clock.FrameCount() + 1,
                                     DueCompletion{&platform_,
                                                   clock.UnscaledTicks() + engine::SecondsToTicks(answer.delaySeconds),
                                                   std::move(completion), std::move(answer.response)});
}

}  // namespace kvx::script
