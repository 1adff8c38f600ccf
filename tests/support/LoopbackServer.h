#pragma once
// An HTTP server on an ephemeral port of 127.0.0.1, run on its own thread for a test (header only; the
// test adds its handlers to Server() before Start()).

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace testing_support {

class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Server() { return server_; }
    // Binds (requests queue from now on) and starts listening.
    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop that comes before the server runs would be lost and Stop would wait forever.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Stop() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace testing_support
