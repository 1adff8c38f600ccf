/*
 * Keeps one heap record per started task, holding a stack of coroutine handles, and resumes the
 * top of it until the task suspends on a wait other than a nested routine. Awaiters write their
 * request into the promise as they suspend; Advance copies it into the record, turning seconds
 * into an absolute sub-tick deadline, and Ready compares that with the clock on later passes.
 * Delayed calls use the same kind of deadline in a list of their own. Ended records are only
 * marked, and get erased once no Advance is in progress, so references held further up the call
 * stack stay valid.
 */
#include "engine/loop/TaskScheduler.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace detail {
struct TaskTable {
    // Handles reach the scheduler through a weak pointer to this table, so one that outlives the
    // scheduler reports not running instead of touching freed memory.
    TaskScheduler* scheduler;
};
}  // namespace detail

struct TaskScheduler::Record {
    std::uint64_t id = 0;
    std::weak_ptr<ObjectToken> owner;
    // Compared as an address only; whether the owner still exists is read from the token.
    const Object* ownerPtr = nullptr;
    std::vector<Task::Handle> stack;  // the started routine first, the running nested one last
    TaskWait wait = TaskWait::None;
    std::int64_t due = 0;
    std::int64_t frame = 0;
    const std::function<bool()>* predicate = nullptr;
    std::uint64_t awaited = 0;
    bool running = false;
    // Set instead of destroying the frames while the task is executing, as a coroutine may be
    // destroyed only when suspended; Advance then finishes it.
    bool stop = false;
    bool finished = false;

    bool OwnerAlive() const {
        auto token = owner.lock();
        return token && token->object;
    }
};

namespace {

std::int64_t SecondsToSubticks(double seconds) {
    // NaN and negative waits count as zero.
    if (!(seconds > 0)) return 0;
    double v = std::round(seconds * static_cast<double>(Clock::kSubticksPerSecond));
    // The cap keeps the cast in range and leaves room to add the current counter.
    return v > 9e15 ? static_cast<std::int64_t>(9e15) : static_cast<std::int64_t>(v);
}

void LogFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        Log::Error("task stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("task stopped by an exception");
    }
}

}  // namespace

bool TaskHandle::IsRunning() const {
    auto table = table_.lock();
    return table && table->scheduler->IsRunning(id_);
}

void TaskHandle::Stop() {
    if (auto table = table_.lock()) table->scheduler->Stop(id_);
}

TaskScheduler::TaskScheduler(const Clock& clock)
    : clock_(clock), table_(std::make_shared<detail::TaskTable>(detail::TaskTable{this})) {}

TaskScheduler::~TaskScheduler() {
    // Runs while the table exists, so locals destroyed with the frames can still use their
    // handles.
    Clear();
    table_.reset();
}

TaskHandle TaskScheduler::Start(const Object& owner, Task task) {
    if (!task.Valid()) return {};
    auto record = std::make_unique<Record>();
    record->id = nextId_++;
    record->owner = owner.Token();
    record->ownerPtr = &owner;
    record->stack.push_back(task.Release());
    // Stays valid if the first step starts further tasks, since a growing vector moves only the
    // pointers, not the records.
    Record& r = *record;
    records_.push_back(std::move(record));
    TaskHandle handle(table_, r.id);
    Advance(r);
    return handle;
}

TaskScheduler::Record* TaskScheduler::Find(std::uint64_t id) const {
    for (const auto& r : records_)
        if (r->id == id) return r.get();
    return nullptr;
}

void TaskScheduler::Stop(std::uint64_t id) {
    Record* r = Find(id);
    if (!r || r->finished) return;
    if (r->running)
        r->stop = true;
    else
        Finish(*r);
}

void TaskScheduler::StopAll(const Object& owner) {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        Record& r = *records_[i];
        if (r.ownerPtr != &owner || r.finished) continue;
        if (r.running)
            r.stop = true;
        else
            Finish(r);
    }
}

bool TaskScheduler::IsRunning(std::uint64_t id) const {
    // An erased id is not found and counts as ended.
    Record* r = Find(id);
    return r && !r->finished && !r->stop;
}

std::size_t TaskScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->finished && !r->stop; }));
}

std::size_t TaskScheduler::RunningCount(const Object& owner) const {
    return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [&](const auto& r) {
        return r->ownerPtr == &owner && !r->finished && !r->stop;
    }));
}

void TaskScheduler::Finish(Record& record) {
    record.finished = true;
    record.stop = false;
    // Moved out first because destructors of frame locals may call back into the scheduler; by
    // then the record is finished and holds no handles.
    auto stack = std::move(record.stack);
    record.stack.clear();
    // Innermost first; locals of the frames are destroyed here.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
}

void TaskScheduler::Advance(Record& r) {
    ++depth_;
    r.running = true;
    for (;;) {
        Task::Handle h = r.stack.back();
        auto& promise = h.promise();
        promise.wait = TaskWait::None;
        h.resume();
        if (r.stop) break;
        if (h.done()) {
            if (promise.exception) {
                // An exception ends the whole stack; it is not rethrown into the awaiting routine.
                LogFailure(promise.exception);
                r.stop = true;
                break;
            }
            h.destroy();
            r.stack.pop_back();
            if (r.stack.empty()) {
                r.finished = true;
                break;
            }
            continue;  // the awaiting routine goes on at once
        }
        if (promise.wait == TaskWait::Nested) {
            Task::Handle nested = std::exchange(promise.nested, {});
            if (nested) {
                r.stack.push_back(nested);
                continue;  // the nested routine's first step runs now
            }
            continue;
        }
        r.wait = promise.wait;
        r.frame = clock_.FrameCount();
        r.predicate = promise.predicate;
        r.awaited = promise.awaited;
        switch (promise.wait) {
            // From game time 0, WaitSeconds(0.5) is due at 9,830,400; 5-tick frames at scale 1 add
            // 327,680 each, so 30 frames reach it.
            case TaskWait::GameSeconds: r.due = clock_.GameSubticks() + SecondsToSubticks(promise.seconds); break;
            case TaskWait::RealSeconds:
                r.due = clock_.UnscaledSubticks() + SecondsToSubticks(promise.seconds);
                break;
            default: r.due = 0; break;
        }
        break;
    }
    r.running = false;
    if (r.stop) Finish(r);
    --depth_;
}

bool TaskScheduler::Ready(const Record& r) const {
    // The frame test makes a zero-second wait last until the next frame.
    const bool later = clock_.FrameCount() > r.frame;
    switch (r.wait) {
        case TaskWait::None:
        case TaskWait::Frame: return later;
        case TaskWait::GameSeconds: return later && clock_.GameSubticks() >= r.due;
        case TaskWait::RealSeconds: return later && clock_.UnscaledSubticks() >= r.due;
        case TaskWait::Until:
            if (!later || !r.predicate) return later;
            try {
                return (*r.predicate)();
            } catch (...) {
                LogFailure(std::current_exception());
                return true;
            }
        // No frame test: a task placed after the one it awaits can resume in the pass that ends
        // it, one placed before it in the next pass.
        case TaskWait::Handle: return !IsRunning(r.awaited);
        // RunEndOfFrame resumes the first kind; a nested wait is resolved inside Advance and not
        // stored in the record.
        case TaskWait::EndOfFrame:
        case TaskWait::Nested: return false;
    }
    return false;
}

void TaskScheduler::RunFrame() {
    // Delayed calls that are due, earliest first (ties in the order they were made).
    std::vector<DelayedCall> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (clock_.FrameCount() > it->frame && clock_.GameSubticks() >= it->due) {
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) { return a.due < b.due; });
    for (auto& c : due) {
        // Checked right before each call, as an earlier one may have destroyed this owner.
        auto token = c.owner.lock();
        if (!token || !token->object) continue;
        try {
            c.call();
        } catch (const std::exception& e) {
            Log::Error("delayed call failed: {}", e.what());
        }
    }

    // The count is taken up front: a task started during the pass has already run its first step
    // and is left for the next pass.
    for (std::size_t i = 0, n = records_.size(); i < n; ++i) {
        Record& r = *records_[i];
        if (r.finished || r.running) continue;
        if (!r.OwnerAlive()) {
            Finish(r);
            continue;
        }
        if (Ready(r)) Advance(r);
    }
    Compact();
}

void TaskScheduler::RunEndOfFrame() {
    for (std::size_t i = 0, n = records_.size(); i < n; ++i) {
        Record& r = *records_[i];
        if (r.finished || r.running || r.wait != TaskWait::EndOfFrame) continue;
        if (!r.OwnerAlive()) {
            Finish(r);
            continue;
        }
        // Unlike Ready, this accepts the frame the wait began in.
        if (clock_.FrameCount() >= r.frame) Advance(r);
    }
    Compact();
}

void TaskScheduler::DelayCall(const Object& owner, double seconds, std::function<void()> call) {
    calls_.push_back(DelayedCall{owner.Token(), &owner, clock_.GameSubticks() + SecondsToSubticks(seconds),
                                 clock_.FrameCount(), std::move(call)});
}

void TaskScheduler::CancelDelayedCalls(const Object& owner) {
    std::erase_if(calls_, [&](const DelayedCall& c) { return c.ownerPtr == &owner; });
}

void TaskScheduler::Compact() {
    if (depth_ > 0) return;
    std::erase_if(records_, [](const auto& r) { return r->finished; });
}

void TaskScheduler::Clear() {
    // The size is read again each time because destroying frames could start more tasks.
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (!records_[i]->finished) Finish(*records_[i]);
    calls_.clear();
    Compact();
}

}  // namespace engine
