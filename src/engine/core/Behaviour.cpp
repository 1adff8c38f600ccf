/*
 * Passes a behaviour's state changes to its ObjectLifecycle, and its tasks and delayed calls to
 * the platform's scheduler, with the behaviour itself as their owner.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/Platform.h"
#include "engine/loop/TaskScheduler.h"

namespace engine {

Behaviour::~Behaviour() {
    if (lifecycle_) lifecycle_->Unregister(*this);
}

// Runs when a class has no override; the constant tells the lifecycle which of the three loops
// this was.
void Behaviour::FixedUpdate() {
    if (lifecycle_) lifecycle_->NoteDefaultCall(*this, ObjectLifecycle::kFixedUpdateCall);
}

void Behaviour::Update() {
    if (lifecycle_) lifecycle_->NoteDefaultCall(*this, ObjectLifecycle::kUpdateCall);
}

void Behaviour::LateUpdate() {
    if (lifecycle_) lifecycle_->NoteDefaultCall(*this, ObjectLifecycle::kLateUpdateCall);
}

// Without a lifecycle only the flag changes and no callback is raised.
void Behaviour::SetEnabled(bool enabled) {
    if (lifecycle_)
        lifecycle_->SetEnabled(*this, enabled);
    else
        enabled_ = enabled;
}

TaskHandle Behaviour::StartTask(Task task) {
    // Tested first, so an empty task gives an empty handle without an error in the log.
    if (!task.Valid()) return {};
    if (!GetGameObject().ActiveInHierarchy()) {
        Log::Error("cannot start a task on \"{}\": the object is inactive", GetGameObject().Name());
        return {};
    }
    return GetPlatform().GetTasks().Start(*this, std::move(task));
}

void Behaviour::StopAllTasks() { GetPlatform().GetTasks().StopAll(*this); }

// Unlike StartTask, this does not ask whether the object is active.
void Behaviour::DelayCall(double seconds, std::function<void()> call) {
    GetPlatform().GetTasks().DelayCall(*this, seconds, std::move(call));
}

void Behaviour::CancelDelayedCalls() { GetPlatform().GetTasks().CancelDelayedCalls(*this); }

}  // namespace engine
