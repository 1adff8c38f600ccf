#pragma once
// Engine systems that the frame loop runs in its fixed phases (input devices, physics, contact
// dispatch, tweens, skeletal animation, rendering). A system is added once, for one or more phases, and
// found again by its type; the loop itself never changes when one is added.
//
// Frame order (Platform::RunFrame):
//   1 scene operations  2 Input systems (the input's sampling, then the interface's pointer routing),
//     then main-thread completions
//   3 per fixed step: FixedUpdate, FixedStep systems (physics), ContactDispatch systems
//   4 Start, Update  5 tasks and delayed calls  6 Tweens systems  7 Skeletons systems  8 LateUpdate
//   9 deferred destroys, Render systems, end-of-frame waits

#include "engine/loop/Clock.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

enum class LoopPhase { Input, FixedStep, ContactDispatch, Tweens, Skeletons, Render };
inline constexpr std::size_t kLoopPhaseCount = 6;

class LoopSystem {
public:
    virtual ~LoopSystem() = default;
    // Runs the system's work of `phase` (one of those it was added for).
    virtual void Run(LoopPhase phase, const Clock& clock) = 0;
    // Time passes without a frame (the application is paused): a system that takes events from
    // outside (the window's input) still takes them.
    virtual void Idle() {}
};

class SystemRegistry {
public:
    SystemRegistry() = default;
    SystemRegistry(const SystemRegistry&) = delete;
    SystemRegistry& operator=(const SystemRegistry&) = delete;
    ~SystemRegistry() { Clear(); }

    // Creates and owns a system of type S running in `phases`, after those already there.
    template <class S, class... A>
    S& Add(std::initializer_list<LoopPhase> phases, A&&... args) {
        auto system = std::make_unique<S>(std::forward<A>(args)...);
        S& ref = *system;
        Insert(std::type_index(typeid(S)), std::move(system), phases);
        return ref;
    }

    // The system of exactly type S, or null.
    template <class S>
    S* Find() const {
        for (const auto& e : entries_)
            if (e.type == std::type_index(typeid(S))) return static_cast<S*>(e.system.get());
        return nullptr;
    }

    void Run(LoopPhase phase, const Clock& clock) const;
    // Idle on every system, in the order they were added.
    void Idle() const;
    // Destroys the systems, last added first.
    void Clear();

private:
    struct Entry {
        std::type_index type;
        std::unique_ptr<LoopSystem> system;
    };
    void Insert(std::type_index type, std::unique_ptr<LoopSystem> system, std::initializer_list<LoopPhase> phases);

    std::vector<Entry> entries_;
    std::vector<LoopSystem*> phases_[kLoopPhaseCount];
};

}  // namespace engine
