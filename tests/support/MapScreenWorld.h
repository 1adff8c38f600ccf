#pragma once
// The game on the map screen of map 1 (a returning player, so the social login is active), every tutorial
// finished unless asked otherwise, with the loading screen and the overlay's transition gone; a stopwatch
// of real time.

#include "engine/core/GameObject.h"
#include "rules/UserService.h"
#include "support/GameWorld.h"
#include "ui/overlay/GameOverlayView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

struct MapScreenWorld {
    explicit MapScreenWorld(bool skipTutorials = true, bool loggedIn = true) : game(loggedIn) {
        started = game.StartAndSettle("Map", skipTutorials);
        if (started) rules = views().UserService();
    }

    kvx::ViewManager& views() { return game.Views(); }
    bool Blocked() { return views().GameOverlayView->UIBlocker->ActiveSelf(); }
    float TimeScale() { return game.TimeScale(); }
    long Sounds(std::string_view line) { return game.Sounds(line); }
    bool Logged(std::string_view part) { return game.harness.LogContains(part); }
    std::size_t Count(std::string_view part) {
        std::size_t n = 0;
        for (const auto& line : game.harness.Log().Lines()) n += line.text.find(part) != std::string::npos;
        return n;
    }
    void RunSeconds(double seconds) { game.harness.RunSeconds(seconds); }
    void RunFrames(int frames) { game.harness.RunFrames(frames); }
    // A tap through the event system on the centre of the active object at `path`.
    void Tap(const std::string& path) { game.harness.TapObject(path); }

    double Now() { return game.harness.GetClock().UnscaledTime(); }
    void Mark() { start = Now(); }
    // The real time after the mark at which `done` first holds, checked once per frame up to `limit`.
    std::optional<double> When(const std::function<bool()>& done, double limit = 6) {
        while (Now() - start < limit) {
            if (done()) return Now() - start;
            game.harness.RunFrames(1);
        }
        return std::nullopt;
    }

    GameWorld game;
    bool started = false;
    std::shared_ptr<kvx::UserService> rules;
    double start = 0;
};

}  // namespace testing_support
