#pragma once
// HTTP requests whose completion runs on the main thread, in the input phase of the frame loop.
// Every request completes exactly once: with a status and body, or with a network error.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

enum class HttpError {
    None,
    ConnectionFailed,  // refused, unreachable, unknown host
    Timeout,           // no connection, or no answer, within the time-out
    Other,
};

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;             // "http://host:port/path?query" (or https)
    std::string body;
    std::string contentType;     // "application/json", "text/plain"
    std::map<std::string, std::string> headers;
    double connectTimeout = 10;  // seconds
    double readTimeout = 10;     // seconds
};

struct HttpResponse {
    HttpError error = HttpError::None;
    std::string errorMessage;
    int status = 0;
    std::string body;

    bool IsNetworkError() const { return error != HttpError::None; }
    bool IsHttpError() const { return error == HttpError::None && status >= 400; }
    // No network error and no HTTP error status.
    bool Succeeded() const { return !IsNetworkError() && !IsHttpError(); }
};

using HttpCompletion = std::function<void(const HttpResponse&)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual void Send(HttpRequest request, HttpCompletion completion) = 0;

    // GET with one time-out for connecting and one for the answer.
    void Get(std::string url, double timeoutSeconds, HttpCompletion completion);
    void Post(std::string url, std::string body, std::string contentType, double timeoutSeconds,
              HttpCompletion completion);
    void PostJson(std::string url, std::string json, double timeoutSeconds, HttpCompletion completion) {
        Post(std::move(url), std::move(json), "application/json", timeoutSeconds, std::move(completion));
    }
};

}  // namespace engine
