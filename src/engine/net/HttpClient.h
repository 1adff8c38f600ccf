#pragma once
// HTTP requests whose completion runs on the main thread, in the input phase of the frame loop.
// Every request completes exactly once: with a status and body, or with a network error. Every request
// has a whole-request deadline and completes as timed out there, however its host trickles the answer;
// an answer that comes later is dropped. An answer body longer than the request's cap is not read on:
// the request fails as too large.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine {

enum class HttpError {
    None,
    ConnectionFailed,  // refused, unreachable, unknown host
    Timeout,           // no connection, or no answer, within the time-out
    TooLarge,          // the answer body is longer than the request's cap
    Other,
};

// The cap of an answer body unless the request names another.
inline constexpr std::size_t kDefaultMaxBodyBytes = std::size_t{1} << 20;

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;             // "http://host:port/path?query" (or https)
    std::string body;
    std::string contentType;     // "application/json", "text/plain"
    std::map<std::string, std::string> headers;
    double connectTimeout = 10;  // seconds
    double readTimeout = 10;     // seconds, for each read
    // Seconds from sending to the completion, whatever the request is doing meanwhile (a host that sends
    // a byte now and then never lets a read time out); 0: the connect and read time-outs added.
    double requestTimeout = 0;
    // The most bytes of answer body read.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;

    // The whole-request deadline in seconds after sending.
    double WholeTimeout() const { return requestTimeout > 0 ? requestTimeout : connectTimeout + readTimeout; }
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

    // GET (and POST) with one time-out for connecting, for each read and for the whole request.
    void Get(std::string url, double timeoutSeconds, HttpCompletion completion);
    void Post(std::string url, std::string body, std::string contentType, double timeoutSeconds,
              HttpCompletion completion);
    void PostJson(std::string url, std::string json, double timeoutSeconds, HttpCompletion completion) {
        Post(std::move(url), std::move(json), "application/json", timeoutSeconds, std::move(completion));
    }
};

}  // namespace engine
