#pragma once
// A component with the lifecycle callbacks the frame loop calls, step-wise tasks and delayed calls.
//
// Lifecycle: Awake once when its object first becomes active (even while disabled); OnEnable and
// OnDisable as it becomes active-and-enabled or stops being so; Start once before its first Update;
// FixedUpdate per fixed step, Update and LateUpdate per frame (only once started and while active and
// enabled); OnDestroy when its object is destroyed (after OnDisable), when it had been awoken.
// Contact callbacks come from physics, after the step that found the contact.

#include "engine/core/Component.h"
#include "engine/loop/Task.h"

#include <cstddef>
#include <functional>

namespace engine {

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return enabled_; }
    // Raises OnEnable/OnDisable when the object is active. Tasks keep running either way.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return on_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-frame callbacks. A behaviour that keeps one of these defaults is left out of that loop
    // from its first call on, so an override must not call the default.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(GameObject& /*other*/) {}
    virtual void OnTriggerEnter2D(GameObject& /*other*/) {}
    virtual void OnTriggerExit2D(GameObject& /*other*/) {}

    // Starts `task` on this behaviour: its first step runs at once. Refused (an error is logged and an
    // empty handle returned) while the object is inactive. Tasks end when the object is deactivated or
    // destroyed; disabling the behaviour alone does not stop them.
    TaskHandle StartTask(Task task);
    void StopAllTasks();
    void StopTask(TaskHandle& handle) { handle.Stop(); }

    // Calls `call` after `seconds` of game time (never while the time scale is 0), in the task phase.
    // Pending calls end with this behaviour; deactivation does not cancel them.
    void DelayCall(double seconds, std::function<void()> call);
    template <class T>
    void DelayCall(double seconds, void (T::*method)()) {
        T* self = static_cast<T*>(this);
        DelayCall(seconds, [self, method] { (self->*method)(); });
    }
    void CancelDelayedCalls();

private:
    friend class ObjectLifecycle;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool on_ = false;  // OnEnable delivered and not yet matched by OnDisable
    class ObjectLifecycle* lifecycle_ = nullptr;
    std::size_t slot_ = 0;
};

}  // namespace engine
