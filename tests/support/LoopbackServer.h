#pragma once
// An HTTP server on an ephemeral port of 127.0.0.1, run on its own thread for a test (LoopbackServer.cpp;
// the test adds its routes before Start()). A route's handler is called on the server's thread.

#include <functional>
#include <memory>
#include <string>

namespace testing_support {

struct LoopbackRequest {
    std::string contentType;  // the request's Content-Type header
    std::string body;
};

struct LoopbackResponse {
    int status = 200;
    std::string body;  // sent with contentType when not empty
    std::string contentType = "text/plain";
};

using LoopbackHandler = std::function<void(const LoopbackRequest&, LoopbackResponse&)>;

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Get(const std::string& path, LoopbackHandler handler);
    void Post(const std::string& path, LoopbackHandler handler);
    // Binds (requests queue from now on) and starts listening.
    void Start();
    void Stop();
    std::string Url(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
