#pragma once
// A host on an ephemeral port of 127.0.0.1 that answers badly on purpose, for the tests of the HTTP
// client's deadlines and caps (SlowHost.cpp). Every connection reads the request's head, then gets the
// answer's text one byte per interval (a host that trickles, so no read ever times out) or, endless,
// `text` followed by filler as fast as the client reads. A connection stays open once its text is sent,
// until Stop (also the destructor), which ends every connection at once.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class SlowHost {
public:
    struct Answer {
        std::string text = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(1000, 'x');
        double interval = 1;   // seconds between two bytes
        bool endless = false;  // `text` at once, then filler without end
    };

    explicit SlowHost(Answer answer);
    ~SlowHost();
    SlowHost(const SlowHost&) = delete;
    SlowHost& operator=(const SlowHost&) = delete;

    void Stop();
    // "http://127.0.0.1:PORT" + path.
    std::string Url(const std::string& path) const;
    // The connections accepted so far.
    int Connections() const { return connections_; }
    // The bytes sent so far, on every connection.
    std::size_t BytesSent() const { return sent_; }

private:
    void Accept();
    void Serve(int fd);
    // Waits `seconds`; false when Stop came first.
    bool Wait(double seconds);

    Answer answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<std::size_t> sent_{0};
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread acceptor_;
    std::vector<std::thread> connectionThreads_;
    std::vector<int> sockets_;
};

}  // namespace testing_support
