/*
 * Serves deliberately slow or endless answers with one accepting thread and one thread per
 * connection. Accept registers each socket and starts Serve, which reads the request head, sends
 * the answer and then holds the connection open. The threads share stopping_ and sockets_ under
 * mutex_, and the waits between steps go through Wait, so Stop can interrupt them.
 */
#include "support/SlowHost.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace testing_support {

SlowHost::SlowHost(Answer answer) : answer_(std::move(answer)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // Port 0 was bound, so the system chose a free port; getsockname reads back which one.
    socklen_t length = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length);
    port_ = ntohs(addr.sin_port);
    ::listen(listener_, 16);
    acceptor_ = std::thread([this] { Accept(); });
}

SlowHost::~SlowHost() { Stop(); }

void SlowHost::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        // Shutting the sockets down wakes threads blocked in recv or send, which the condition
        // variable cannot reach.
        for (int fd : sockets_) ::shutdown(fd, SHUT_RDWR);
    }
    stopped_.notify_all();
    // The acceptor is joined first because it alone adds to connectionThreads_; after that the
    // vector can be walked without the lock.
    acceptor_.join();
    for (std::thread& t : connectionThreads_) t.join();
    ::close(listener_);
}

std::string SlowHost::Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

bool SlowHost::Wait(double seconds) {
    std::unique_lock lock(mutex_);
    // wait_for returns the predicate's value, so the result is true when the time ran out without
    // a stop. Wait(0) does not sleep and simply tests the flag.
    return !stopped_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

void SlowHost::Accept() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        pollfd ready{listener_, POLLIN, 0};
        // The 20 ms limit brings the loop back to the stopping_ check even when nobody connects.
        if (::poll(&ready, 1, 20) <= 0) continue;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // Stop may have run since the check at the top of the loop. Checking and registering under
        // one lock means that Stop either sees this socket in sockets_ or the socket is closed
        // here.
        if (stopping_) {
            ::close(fd);
            return;
        }
        ++connections_;
        sockets_.push_back(fd);
        connectionThreads_.emplace_back([this, fd] { Serve(fd); });
    }
}

void SlowHost::Serve(int fd) {
    // The request's head, up to its blank line.
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd ready{fd, POLLIN, 0};
        // A zero result means no data yet, so only the stop flag is checked; anything else goes on
        // to recv, which reports data, end or error.
        if (::poll(&ready, 1, 20) == 0) {
            if (!Wait(0)) break;
            continue;
        }
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    auto send = [&](const char* data, std::size_t size) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the test process.
        const ssize_t put = ::send(fd, data, size, MSG_NOSIGNAL);
        if (put <= 0) return false;
        sent_ += static_cast<std::size_t>(put);
        return true;
    };
    if (answer_.endless) {
        const std::string filler(64 * 1024, 'x');
        bool open = send(answer_.text.data(), answer_.text.size());
        while (open && Wait(0)) open = send(filler.data(), filler.size());
    } else {
        for (char c : answer_.text)
            if (!Wait(answer_.interval) || !send(&c, 1)) break;
    }
    while (Wait(0.05)) {
    }
    {
        // The descriptor leaves the list before it is closed, so Stop cannot shut down a number
        // the system has since given to another socket.
        std::lock_guard lock(mutex_);
        sockets_.erase(std::find(sockets_.begin(), sockets_.end(), fd));
    }
    ::close(fd);
}

}  // namespace testing_support
