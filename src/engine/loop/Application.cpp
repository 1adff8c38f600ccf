/*
 * Raises each notice only when the state changes, setting the flag first so that listeners see the
 * new state.
 */
#include "engine/loop/Application.h"

namespace engine {

void Application::Pause() {
    if (paused_) return;
    paused_ = true;
    Paused.Invoke();
}

void Application::Resume() {
    if (!paused_) return;
    paused_ = false;
    Resumed.Invoke();
}

void Application::NotifyQuitting() {
    if (quitNotified_) return;
    quitNotified_ = true;
    Quitting.Invoke();
}

}  // namespace engine
