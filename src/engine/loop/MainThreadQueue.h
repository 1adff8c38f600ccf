#pragma once
// Work handed to the main thread: completions of HTTP requests (posted from worker threads) and of the
// test fakes (due in a given frame). The frame loop runs what is due in its input phase.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // Any thread: runs at the next drain.
    void Post(std::function<void()> work);
    // Runs at the first drain of a frame numbered `frame` or later.
    void PostAt(std::int64_t frame, std::function<void()> work);
    // Main thread: runs, in posting order, everything due in `frame`. Work posted meanwhile waits.
    void Drain(std::int64_t frame);
    std::size_t Pending() const;
    void Clear();

private:
    struct Item {
        std::int64_t frame;
        std::function<void()> work;
    };
    mutable std::mutex mutex_;
    std::vector<Item> items_;
};

}  // namespace engine
