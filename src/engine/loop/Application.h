#pragma once
// Application notices the game listens to: pause (the app goes to the background), resume, quit. They
// come from the platform's driver: the executable's run loop (and its --pause-at / --resume-at
// options) or a test harness. Game code asks to quit with Quit(); the driver ends the loop after the
// frame and raises Quitting once. Game code that cannot go on calls Fail(): the driver then ends the
// loop as for a quit and ends the run as failed, showing the reason.

#include "engine/core/Event.h"

#include <optional>
#include <string>

namespace engine {

class Application {
public:
    Event<> Paused;
    Event<> Resumed;
    Event<> Quitting;

    bool IsPaused() const { return paused_; }
    // Raise the notice once per change; repeated calls do nothing.
    void Pause();
    void Resume();
    void NotifyQuitting();
    bool HasQuit() const { return quitNotified_; }

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Asks to quit because the game cannot run; the first reason given is kept (the caller logs it).
    void Fail(std::string reason) {
        if (!failure_) failure_ = std::move(reason);
        quitRequested_ = true;
    }
    const std::optional<std::string>& Failure() const { return failure_; }

private:
    std::optional<std::string> failure_;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quitNotified_ = false;
};

}  // namespace engine
