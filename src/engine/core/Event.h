#pragma once
// A multicast event: handlers are called in the order they were added, over a snapshot of the list, so
// a handler may add or remove handlers (its own included) while the event runs. Subscribe() returns a
// Subscription that removes the handler when disposed or destroyed; it holds the event only weakly, so
// disposing after the event is gone does nothing.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Something that ends a registration when disposed. Disposing twice does nothing the second time.
class Disposable {
public:
    virtual ~Disposable() = default;
    virtual void Dispose() = 0;
};

// A move-only owner of one registration; disposes in its destructor.
class Subscription final : public Disposable {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    Subscription(Subscription&& other) noexcept : dispose_(std::exchange(other.dispose_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            dispose_ = std::exchange(other.dispose_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() override { Dispose(); }

    void Dispose() override {
        if (auto d = std::exchange(dispose_, nullptr)) d();
    }
    bool Active() const { return static_cast<bool>(dispose_); }

private:
    std::function<void()> dispose_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using HandlerId = std::uint64_t;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a handler; the id removes it again.
    HandlerId Add(Handler handler) { return state_->Add(std::move(handler)); }
    // Removes a handler; false when it was not (or no longer) registered.
    bool Remove(HandlerId id) { return state_->Remove(id); }

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        HandlerId id = Add(std::move(handler));
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) s->Remove(id);
        });
    }

    void Invoke(Args... args) const {
        // Keep the state alive for the whole notice: a handler may destroy the owner of this event.
        std::shared_ptr<State> state = state_;
        auto snapshot = state->handlers.load();
        if (!snapshot) return;
        for (const auto& entry : *snapshot) {
            // A handler removed by an earlier handler of this same notice is skipped.
            if (!state->Contains(entry.id)) continue;
            entry.handler(args...);
        }
    }

    std::size_t Count() const {
        auto snapshot = state_->handlers.load();
        return snapshot ? snapshot->size() : 0;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() { state_->handlers.store(nullptr); }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    using List = std::vector<Entry>;

    struct State {
        std::atomic<std::shared_ptr<const List>> handlers;
        std::atomic<HandlerId> nextId{1};

        HandlerId Add(Handler handler) {
            HandlerId id = nextId.fetch_add(1);
            auto current = handlers.load();
            for (;;) {
                auto next = std::make_shared<List>(current ? *current : List{});
                next->push_back(Entry{id, handler});
                if (handlers.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) break;
            }
            return id;
        }

        bool Remove(HandlerId id) {
            auto current = handlers.load();
            for (;;) {
                if (!current) return false;
                auto next = std::make_shared<List>();
                bool found = false;
                for (const auto& e : *current) {
                    if (e.id == id && !found) {
                        found = true;
                        continue;
                    }
                    next->push_back(e);
                }
                if (!found) return false;
                if (handlers.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return true;
            }
        }

        bool Contains(HandlerId id) const {
            auto current = handlers.load();
            if (!current) return false;
            for (const auto& e : *current)
                if (e.id == id) return true;
            return false;
        }
    };

    std::shared_ptr<State> state_;
};

}  // namespace engine
