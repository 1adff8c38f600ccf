#pragma once
// Runs the step-wise tasks and the delayed calls of the components. Only the scheduler resumes a
// coroutine: at the start of a task (its first step runs at once), in the task phase of the frame loop
// when its wait has ended, and at the end of the frame for end-of-frame waits. A task stopped while it
// is running (it deactivates its own object, say) goes on to its next wait and ends there.

#include "engine/loop/Clock.h"
#include "engine/core/Object.h"
#include "engine/loop/Task.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct TaskTable;
}

class TaskScheduler {
public:
    explicit TaskScheduler(const Clock& clock);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Starts `task` for `owner` and runs its first step. The caller checks that the owner may run tasks.
    TaskHandle Start(const Object& owner, Task task);
    void Stop(std::uint64_t id);
    void StopAll(const Object& owner);
    bool IsRunning(std::uint64_t id) const;
    std::size_t RunningCount() const;
    std::size_t RunningCount(const Object& owner) const;

    void DelayCall(const Object& owner, double seconds, std::function<void()> call);
    void CancelDelayedCalls(const Object& owner);
    std::size_t PendingDelayedCalls() const { return calls_.size(); }

    // The task phase: due delayed calls, then every task whose wait has ended.
    void RunFrame();
    // After the deferred destroys: tasks waiting for the end of the frame.
    void RunEndOfFrame();
    // Ends every task (destroying its frames) and drops every delayed call.
    void Clear();

private:
    struct Record;
    struct DelayedCall {
        std::weak_ptr<ObjectToken> owner;
        const Object* ownerPtr;
        std::int64_t due;
        std::int64_t frame;
        std::function<void()> call;
    };

    void Advance(Record& record);
    void Finish(Record& record);
    bool Ready(const Record& record) const;
    void Compact();
    Record* Find(std::uint64_t id) const;

    const Clock& clock_;
    std::shared_ptr<detail::TaskTable> table_;
    std::vector<std::unique_ptr<Record>> records_;
    std::vector<DelayedCall> calls_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // Advance calls in progress
};

}  // namespace engine
