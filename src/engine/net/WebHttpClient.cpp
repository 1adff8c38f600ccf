/*
 * Runs HTTP requests through httplib on one worker thread each and posts the outcomes to the main
 * thread's queue. Send registers a deadline, then starts a worker that runs Perform and hands the
 * response to Complete; the watchdog calls Complete too once the deadline passes, and the first of
 * the two wins. Workers hold the Shared and InFlight blocks by shared pointer and use nothing else
 * of the client, so they can outlive it. Shared's mutex guards the queue pointer, the running
 * count and the worker list, while each InFlight has its own mutex for its completion and sockets.
 */
#include "engine/net/WebHttpClient.h"

#include "engine/loop/MainThreadQueue.h"

#include <fmt/format.h>
#include <httplib.h>

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

namespace {

struct Target {
    std::string base;  // scheme://host:port
    std::string path;  // /path?query
};

bool Split(const std::string& url, Target& out) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    auto slash = url.find('/', scheme + 3);
    out.base = url.substr(0, slash);
    out.path = slash == std::string::npos ? "/" : url.substr(slash);
    return out.base.size() > scheme + 3;
}

std::chrono::microseconds ToDuration(double seconds) {
    // Written as a negation so that NaN is caught along with zero and negative values; all of them
    // become one millisecond.
    if (!(seconds > 0)) seconds = 0.001;
    return std::chrono::microseconds(static_cast<std::int64_t>(std::llround(seconds * 1e6)));
}

// A time-out bounded by the whole-request time-out.
double Bounded(double timeout, double wholeTimeout) { return std::min(timeout, wholeTimeout); }

// The length an answer's head announces, when it announces one.
std::optional<std::uint64_t> AnnouncedLength(const httplib::Response& head) {
    if (!head.has_header("Content-Length")) return std::nullopt;
    const std::string text = head.get_header_value("Content-Length");
    std::uint64_t length = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    // The whole text has to be a number that fits; "12abc" or an overflowing value counts as no
    // announcement, and the cap is then enforced while the body arrives.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return length;
}

}  // namespace

// What the workers share with the client; it lives as long as the last of them.
struct WebHttpClient::Shared {
    std::mutex mutex;
    std::condition_variable workerEnded;
    MainThreadQueue* queue = nullptr;  // null once the client is shutting down: completions are dropped
    std::size_t running = 0;
};

// One request between sending and its completion; the worker and the watchdog race for it.
struct WebHttpClient::InFlight {
    std::mutex mutex;
    bool completed = false;  // the completion has been posted (or dropped)
    // Stays set, so a socket made after the cancel is shut as well.
    bool cancelled = false;
    bool ended = false;      // the worker has returned (guarded by the shared mutex)
    // Duplicates of the sockets the request made, kept open while it runs: shutting one down ends what
    // the worker is blocked in (connecting, writing, reading), and the number can be no other socket's.
    std::vector<int> sockets;
    HttpCompletion completion;
    double wholeTimeout = 0;

    // Called by the HTTP library with each socket it makes, before it connects.
    void Adopt(int fd) {
        // Cancel takes the same mutex, so a socket is either in the list when Cancel walks it or
        // finds the flag set here.
        std::lock_guard lock(mutex);
        if (const int copy = ::dup(fd); copy >= 0) sockets.push_back(copy);
        if (cancelled) ::shutdown(fd, SHUT_RDWR);
    }
    // From any thread: the request stops at once, or as soon as it makes its socket.
    void Cancel() {
        std::lock_guard lock(mutex);
        cancelled = true;
        for (int fd : sockets) ::shutdown(fd, SHUT_RDWR);
    }
    bool Cancelled() {
        std::lock_guard lock(mutex);
        return cancelled;
    }
    // The request has returned: its duplicates are closed.
    void Release() {
        std::lock_guard lock(mutex);
        for (int fd : sockets) ::close(fd);
        // Emptied under the lock, because a later Cancel would otherwise shut down numbers the
        // system may have given to other sockets by then.
        sockets.clear();
    }
};

// The queue is kept as a plain pointer and must outlive the client.
WebHttpClient::WebHttpClient(MainThreadQueue& mainThread) : shared_(std::make_shared<Shared>()) {
    shared_->queue = &mainThread;
}

WebHttpClient::~WebHttpClient() {
    {
        // Complete posts while holding this mutex, so once this block is left no worker or
        // watchdog can post again.
        std::lock_guard lock(shared_->mutex);
        shared_->queue = nullptr;
    }
    {
        std::lock_guard lock(watchMutex_);
        // Set under the watchdog's mutex, so the change cannot slip in between its test of the
        // flag and its wait and leave it asleep.
        watchStopping_ = true;
    }
    watchWake_.notify_all();
    // The watchdog uses the client's own members and has to be gone before they are destroyed.
    if (watchdog_.joinable()) watchdog_.join();
    for (auto& w : workers_) w->inFlight->Cancel();
    {
        std::unique_lock lock(shared_->mutex);
        shared_->workerEnded.wait_for(lock, kShutdownWait, [this] { return shared_->running == 0; });
    }
    for (auto& w : workers_) {
        bool ended = false;
        {
            std::lock_guard lock(shared_->mutex);
            ended = w->inFlight->ended;
        }
        // A worker that has set its flag has little more than a notification left to do, so
        // joining it is short.
        if (ended)
            w->thread.join();
        else
            w->thread.detach();  // it holds only what it shares, and posts nothing now
    }
}

// With no InFlight there is nothing to cancel through, so just the connect, read and write
// time-outs bound the call.
HttpResponse WebHttpClient::Perform(const HttpRequest& request) { return Perform(request, nullptr); }

HttpResponse WebHttpClient::Perform(const HttpRequest& request, InFlight* inFlight) {
    HttpResponse response;
    Target target;
    if (!Split(request.url, target)) {
        response.error = HttpError::Other;
        response.errorMessage = "not a valid URL: " + request.url;
        return response;
    }
    // An exception leaving a worker's thread function would end the process, so it becomes an
    // error response here.
    try {
        httplib::Client client(target.base);
        if (!client.is_valid()) {
            response.error = HttpError::Other;
            response.errorMessage = "unsupported URL: " + request.url;
            return response;
        }
        const double whole = request.WholeTimeout();
        // With connect 10, read 30 and a whole time-out of 15, connecting gets 10 seconds and each
        // read or write 15.
        const double readTimeout = Bounded(request.readTimeout, whole);
        client.set_connection_timeout(ToDuration(Bounded(request.connectTimeout, whole)));
        client.set_read_timeout(ToDuration(readTimeout));
        client.set_write_timeout(ToDuration(readTimeout));
        if (inFlight) client.set_socket_options([inFlight](socket_t fd) { inFlight->Adopt(fd); });

        httplib::Request http;
        // Any method other than "POST" goes out as GET, without the body and content type.
        http.method = request.method == "POST" ? "POST" : "GET";
        http.path = target.path;
        http.headers = httplib::Headers(request.headers.begin(), request.headers.end());
        if (http.method == "POST") {
            http.body = request.body;
            http.set_header("Content-Type", request.contentType.empty() ? "text/plain" : request.contentType);
        }
        std::string body;
        bool tooLarge = false;
        const std::size_t cap = request.maxBodyBytes;
        // Refusing here, on the announced length, ends the request before any of the body is read.
        http.response_handler = [&](const httplib::Response& head) {
            if (std::optional<std::uint64_t> length = AnnouncedLength(head); length && *length > cap) tooLarge = true;
            return !tooLarge;
        };
        http.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
            // Compares with the room left, which cannot wrap because the body never grows past the
            // cap. With a cap of 10 and 8 bytes held, a piece of 2 fits and a piece of 3 fails.
            if (length > cap - body.size()) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        };

        // Cancelled before anything was sent. This response reaches no completion: the watchdog
        // has already posted its own, or the client's destructor has cleared the queue.
        if (inFlight && inFlight->Cancelled()) {
            response.error = HttpError::Timeout;
            return response;
        }
        auto started = std::chrono::steady_clock::now();
        httplib::Result result = client.send(http);
        // An answer with an HTTP error status such as 404 is a result too and keeps its status and
        // body.
        if (result) {
            response.status = result->status;
            response.body = std::move(body);
            return response;
        }
        // Tested before the library's error, which would just say that a handler stopped the
        // request.
        if (tooLarge) {
            response.error = HttpError::TooLarge;
            response.errorMessage = fmt::format("the answer is longer than {} bytes", cap);
            return response;
        }
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        httplib::Error error = result.error();
        response.errorMessage = httplib::to_string(error);
        // A Read error does not tell a time-out from a broken connection, so the time since
        // sending decides: with a read time-out of 10, one after 9 seconds or more is a Timeout
        // and an earlier one is Other.
        if (error == httplib::Error::ConnectionTimeout || (inFlight && inFlight->Cancelled()) ||
            (error == httplib::Error::Read && elapsed >= readTimeout * 0.9))
            response.error = HttpError::Timeout;
        else if (error == httplib::Error::Connection)
            response.error = HttpError::ConnectionFailed;
        else
            response.error = HttpError::Other;
    } catch (const std::exception& e) {
        response.error = HttpError::Other;
        response.errorMessage = e.what();
    }
    return response;
}

void WebHttpClient::Send(HttpRequest request, HttpCompletion completion) {
    // Joins workers that have finished since the last call, so their threads do not pile up.
    Reap();
    auto inFlight = std::make_shared<InFlight>();
    inFlight->completion = std::move(completion);
    // Taken before the request is moved into the worker.
    inFlight->wholeTimeout = request.WholeTimeout();
    Watch(std::chrono::steady_clock::now() +
              std::chrono::duration_cast<std::chrono::steady_clock::duration>(ToDuration(inFlight->wholeTimeout)),
          inFlight);
    {
        std::lock_guard lock(shared_->mutex);
        // Counted before the thread starts; otherwise a quick worker could decrement first and
        // wrap the unsigned count.
        ++shared_->running;
    }
    auto worker = std::make_unique<Worker>();
    worker->inFlight = inFlight;
    // Captures the shared blocks and not the client; Perform and Complete are static for the same
    // reason.
    worker->thread = std::thread([shared = shared_, request = std::move(request), inFlight]() mutable {
        // A write to a connection that was shut fails with an error instead of ending the process.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        HttpResponse response = Perform(request, inFlight.get());
        inFlight->Release();
        Complete(*shared, *inFlight, std::move(response));
        {
            std::lock_guard lock(shared->mutex);
            // Set after Complete, so once the count is back to zero each completion has been
            // posted or dropped.
            inFlight->ended = true;
            --shared->running;
        }
        shared->workerEnded.notify_all();
    });
    std::lock_guard lock(shared_->mutex);
    workers_.push_back(std::move(worker));
}

// The flag, tested and set under the request's mutex, lets one caller through and turns the other
// away. The two mutexes are taken one after the other, never nested.
void WebHttpClient::Complete(Shared& shared, InFlight& inFlight, HttpResponse response) {
    HttpCompletion completion;
    {
        std::lock_guard lock(inFlight.mutex);
        if (inFlight.completed) return;
        inFlight.completed = true;
        completion = std::move(inFlight.completion);
    }
    std::lock_guard lock(shared.mutex);
    if (!shared.queue) return;
    shared.queue->Post([completion = std::move(completion), response = std::move(response)] {
        if (completion) completion(response);
    });
}

void WebHttpClient::Watch(Deadline deadline, std::shared_ptr<InFlight> inFlight) {
    {
        std::lock_guard lock(watchMutex_);
        // A request that finishes early keeps its entry until the deadline, when Complete finds it
        // completed and posts nothing.
        deadlines_.emplace(deadline, std::move(inFlight));
        if (!watchdog_.joinable()) watchdog_ = std::thread([this] { WatchdogLoop(); });
    }
    // The new deadline may be earlier than the one the watchdog is sleeping towards.
    watchWake_.notify_all();
}

void WebHttpClient::WatchdogLoop() {
    std::unique_lock lock(watchMutex_);
    while (!watchStopping_) {
        if (deadlines_.empty()) {
            watchWake_.wait(lock);
            continue;
        }
        auto first = deadlines_.begin();
        if (std::chrono::steady_clock::now() < first->first) {
            // Waking proves nothing, as an earlier deadline or the stop flag may have arrived, so
            // the loop looks again from the top.
            watchWake_.wait_until(lock, first->first);
            continue;
        }
        std::shared_ptr<InFlight> expired = std::move(first->second);
        deadlines_.erase(first);
        // Released so that Send can add deadlines meanwhile; the entry has already been taken out
        // of the map.
        lock.unlock();
        HttpResponse timedOut;
        timedOut.error = HttpError::Timeout;
        timedOut.errorMessage = fmt::format("no answer within the request time-out of {} s", expired->wholeTimeout);
        // Has to come before Cancel: shutting the sockets first could let the worker's own error
        // win the race.
        Complete(*shared_, *expired, std::move(timedOut));
        // The worker returns at once; what it still gets is dropped.
        expired->Cancel();
        lock.lock();
    }
}

void WebHttpClient::Reap() {
    std::vector<std::unique_ptr<Worker>> finished;
    {
        std::lock_guard lock(shared_->mutex);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if ((*it)->inFlight->ended) {
                finished.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Joined outside the lock, so running workers and Running() do not wait for it.
    for (auto& w : finished) w->thread.join();
}

// Counts workers and not open completions: a request that timed out is still counted until its
// worker has returned.
std::size_t WebHttpClient::Running() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->running;
}

}  // namespace engine
