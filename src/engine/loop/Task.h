#pragma once
// Step-wise tasks on C++20 coroutines. A routine is a function returning Task that waits with co_await:
//
//     engine::Task Blink(engine::Ref<engine::GameObject> target, int times) {   // parameters by value
//         for (int i = 0; i < times && target; ++i) {
//             target->SetActive(!target->ActiveSelf());
//             co_await engine::WaitSeconds(0.5);
//         }
//     }
//     StartTask(Blink(light, 3));
//
// Waits: WaitSeconds (game time; never ends while the time scale is 0), WaitRealtime (real time),
// WaitFrame (the next frame; also what a zero wait means), WaitEndOfFrame, WaitUntil(predicate) (checked
// once per frame), a nested routine (`Task inner = Load(); co_await inner;` runs it as a step of this
// task, its first step at once, and goes on as soon as it has ended) and a started task
// (`co_await handle;`). A wait that ends during frame N resumes in the task phase of frame N.
//
// Rules that keep g++ 12 safe (its coroutine code generation has known faults): tasks are lazy and only
// the scheduler resumes them; take parameters by value (a reference would dangle once the caller
// returns); no lambda coroutines; no capturing lambda or other temporary with a destructor inside a
// co_await expression: name the predicate or the nested task in a local first. The awaitables below
// are trivially destructible, and the overloads that would take a temporary are deleted.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
struct TaskPromise;
struct TaskTable;
}  // namespace detail

enum class TaskWait : std::uint8_t { None, Frame, EndOfFrame, GameSeconds, RealSeconds, Until, Nested, Handle };

class Task {
public:
    using promise_type = detail::TaskPromise;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

    struct NestedAwaiter {
        Task* task;
        bool await_ready() const noexcept { return !task->handle_; }
        void await_suspend(Handle parent) const noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() & noexcept { return {this}; }
    void operator co_await() && = delete;  // name the nested task in a local first

private:
    Handle handle_;
};

namespace detail {

struct TaskPromise {
    Task get_return_object() noexcept { return Task(Task::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    // What the task waits for, written by the awaiter as it suspends and read by the scheduler.
    TaskWait wait = TaskWait::None;
    double seconds = 0;
    const std::function<bool()>* predicate = nullptr;
    Task::Handle nested;
    std::uint64_t awaited = 0;
    std::exception_ptr exception;
};

}  // namespace detail

inline void Task::NestedAwaiter::await_suspend(Handle parent) const noexcept {
    parent.promise().wait = TaskWait::Nested;
    parent.promise().nested = task->Release();
}

namespace detail {
struct SimpleWait {
    TaskWait kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Game-time wait: ends once `seconds` of scaled time have passed, at least one frame later.
struct WaitSeconds : detail::SimpleWait {
    explicit WaitSeconds(double s) : SimpleWait{TaskWait::GameSeconds, s} {}
};
// Real-time wait: ends once `seconds` of unscaled time have passed, at least one frame later.
struct WaitRealtime : detail::SimpleWait {
    explicit WaitRealtime(double s) : SimpleWait{TaskWait::RealSeconds, s} {}
};
// Resumes in the next frame.
struct WaitFrame : detail::SimpleWait {
    WaitFrame() : SimpleWait{TaskWait::Frame, 0} {}
};
// Resumes at the end of this frame, after the deferred destroys.
struct WaitEndOfFrame : detail::SimpleWait {
    WaitEndOfFrame() : SimpleWait{TaskWait::EndOfFrame, 0} {}
};

// Resumes in the first frame after this one whose task phase finds `predicate` true. The predicate must
// outlive the wait (a local of the routine).
struct WaitUntil {
    explicit WaitUntil(const std::function<bool()>& predicate) : predicate_(&predicate) {}
    explicit WaitUntil(std::function<bool()>&&) = delete;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept {
        h.promise().wait = TaskWait::Until;
        h.promise().predicate = predicate_;
    }
    void await_resume() const noexcept {}

private:
    const std::function<bool()>* predicate_;
};

// A started task. Stopping it destroys its coroutine frames; awaiting it resumes once it has ended.
class TaskHandle {
public:
    TaskHandle() = default;

    bool IsRunning() const;
    void Stop();
    std::uint64_t Id() const { return id_; }

    struct Awaiter {
        std::uint64_t id;
        bool await_ready() const noexcept { return id == 0; }
        void await_suspend(Task::Handle h) const noexcept {
            h.promise().wait = TaskWait::Handle;
            h.promise().awaited = id;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return {id_}; }

private:
    friend class TaskScheduler;
    TaskHandle(std::weak_ptr<detail::TaskTable> table, std::uint64_t id) : table_(std::move(table)), id_(id) {}

    std::weak_ptr<detail::TaskTable> table_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
