/*
 * Collects callbacks under a mutex, each with the frame it falls due in, and runs the due ones on
 * the draining thread with the lock released.
 */
#include "engine/loop/MainThreadQueue.h"

#include "engine/core/Log.h"

#include <exception>
#include <limits>

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    // The lowest possible frame number compares as due in whatever frame drains next.
    PostAt(std::numeric_limits<std::int64_t>::min(), std::move(work));
}

void MainThreadQueue::PostAt(std::int64_t frame, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    items_.push_back({frame, std::move(work)});
}

void MainThreadQueue::Drain(std::int64_t frame) {
    std::vector<Item> due;
    {
        std::lock_guard lock(mutex_);
        std::vector<Item> later;
        for (auto& item : items_) (item.frame <= frame ? due : later).push_back(std::move(item));
        items_ = std::move(later);
    }
    // Runs unlocked, so a callback can post again without deadlocking on the non-recursive mutex.
    for (auto& item : due) {
        try {
            item.work();
        } catch (const std::exception& e) {
            Log::Error("main-thread callback failed: {}", e.what());
        }
    }
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    items_.clear();
}

}  // namespace engine
