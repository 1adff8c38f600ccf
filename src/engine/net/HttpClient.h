#pragma once
// HTTP requests whose completion runs on the main thread, in the input phase of the frame loop.
// Every request completes exactly once: with a status and body, or with a network error. A request with
// a whole-request time-out completes as timed out at its deadline; an answer that comes later is dropped.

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
    // Seconds from sending to the answer, whatever the request is doing meanwhile; 0: none (the connect
    // and read time-outs alone bound it).
    double requestTimeout = 0;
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
