#pragma once
// The HTTP client of a scripted run: answers scripted per URL path ("/kvx/check.txt", whatever the host)
// come from the script; every other request goes to the client it wraps (the real one in the game).
// The answers of one path are taken in order and the last one stays for any further request.
// Completions run on the main thread in the input phase, at the earliest in the next frame.

#include "engine/net/HttpClient.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Platform;
}

namespace kvx::script {

class ScriptHttpClient final : public engine::HttpClient {
public:
    struct Answer {
        engine::HttpResponse response;
        double delaySeconds = 0;     // real time after the request
        bool afterTimeout = false;   // a time-out error, answered once the request's own time-out has passed
    };

    ScriptHttpClient(engine::Platform& platform, std::unique_ptr<engine::HttpClient> wrapped);

    void Script(std::string path, Answer answer);
    void Send(engine::HttpRequest request, engine::HttpCompletion completion) override;

    // How many requests of `path` were sent so far, scripted or not.
    int RequestCount(std::string_view path) const;

    // "http://host:8080/kvx/check.txt?x=1" -> "/kvx/check.txt"; "/" when the URL has no path.
    static std::string PathOf(std::string_view url);

private:
    void Deliver(Answer answer, engine::HttpCompletion completion);

    engine::Platform& platform_;
    std::unique_ptr<engine::HttpClient> wrapped_;
    std::map<std::string, std::deque<Answer>, std::less<>> answers_;
    std::map<std::string, int, std::less<>> requests_;
};

}  // namespace kvx::script
