/*
 * Runs an httplib server on a background thread and turns its requests and responses into the
 * plain structs that test handlers see. Routes are added first, then Start binds a free port and
 * returns once the server is running, and Url gives addresses on that port. Stop, which the
 * destructor also calls, ends the loop and joins the thread before impl_ is freed.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>

#include <chrono>
#include <thread>
#include <utility>

namespace testing_support {

struct LoopbackServer::Impl {
    httplib::Server server;
    int port = 0;
    std::thread thread;

    // The returned lambda owns the handler, so the route keeps it alive. The handler starts from
    // the LoopbackResponse defaults, so one that sets nothing answers 200 without a body.
    static httplib::Server::Handler Wrap(LoopbackHandler handler) {
        return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
            LoopbackResponse out;
            handler(LoopbackRequest{req.get_header_value("Content-Type"), req.body}, out);
            res.status = out.status;
            if (!out.body.empty()) res.set_content(out.body, out.contentType);
        };
    }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {}

LoopbackServer::~LoopbackServer() { Stop(); }

void LoopbackServer::Get(const std::string& path, LoopbackHandler handler) {
    impl_->server.Get(path, Impl::Wrap(std::move(handler)));
}

void LoopbackServer::Post(const std::string& path, LoopbackHandler handler) {
    impl_->server.Post(path, Impl::Wrap(std::move(handler)));
}

void LoopbackServer::Start() {
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) return;
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // A stop that comes before the server runs would be lost and Stop would wait forever.
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackServer::Stop() {
    // Covers a server that never started or failed to bind, and the destructor's call after an
    // explicit Stop.
    if (!impl_->thread.joinable()) return;
    impl_->server.stop();
    impl_->thread.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

}  // namespace testing_support
