#pragma once
// The whole game on the built package (its content and databases) with a fresh data folder, started
// from the main scene as the opening splash starts it, with the fake HTTP client. Every scene load and
// unload is recorded as "loaded Map" / "unloaded Intro".

#include "app/GameTypes.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "rules/UserService.h"
#include "support/GamePackage.h"
#include "support/Harness.h"
#include "support/TempDir.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct GameWorld {
    explicit GameWorld(bool loggedIn = false)
        : harness(engine::HarnessOptions{.content = std::filesystem::path(QUORVELL_PACKAGE_DIR) / "assets",
                                         .dataDir = data.Path()}) {
        kvx::RegisterGameTypes(harness.GetPlatform().GetTypes());
        // A player who logged in before is logged in again while the game starts.
        if (loggedIn) harness.GetPlatform().GetSettings().SetInt("FBHadLogined", 1);
        auto& scenes = harness.GetPlatform().GetScenes();
        loaded_ = scenes.SceneLoaded.Subscribe(
            [this](engine::Scene s, engine::LoadSceneMode) { events.push_back("loaded " + s.Name()); });
        unloaded_ = scenes.SceneUnloaded.Subscribe([this](engine::Scene s) { events.push_back("unloaded " + s.Name()); });
    }

    // Loads the main scene and runs until `firstScene` has loaded beside it.
    ::testing::AssertionResult Start(std::string_view firstScene) {
        harness.GetPlatform().GetScenes().LoadScene("MainScene");
        return RunUntilSeen("loaded " + std::string(firstScene));
    }
    // Start(firstScene), then every tutorial finished when asked, the loading screen gone and the overlay's
    // transition out over, with the log cleared: the game as the player first sees it.
    ::testing::AssertionResult StartAndSettle(std::string_view firstScene, bool finishTutorials) {
        if (auto started = Start(firstScene); !started) return started;
        if (finishTutorials) Views().UserService()->SkipAllTutorial();
        auto settled = harness.RunUntil("the loading screen", [this] { return !Views().LoadingScreenView; });
        harness.RunSeconds(2);  // the overlay's transition out
        harness.Log().Clear();
        return settled;
    }
    // Runs until `event` ("loaded Map") is among the events recorded since they were last cleared.
    ::testing::AssertionResult RunUntilSeen(const std::string& event) {
        return harness.RunUntil(event, [this, event] { return Count(event) > 0; });
    }

    kvx::ViewManager& Views() { return *harness.Get<kvx::ViewManager>("ViewManager"); }
    template <class T>
    T& Get(std::string_view path) {
        T* found = harness.Get<T>(path);
        if (!found) throw std::runtime_error("no " + std::string(T::kTypeName) + " at " + std::string(path));
        return *found;
    }
    bool IsLoaded(std::string_view scene) { return harness.GetPlatform().GetScenes().GetSceneByName(scene).IsLoaded(); }
    std::size_t Count(std::string_view event) const { return std::count(events.begin(), events.end(), event); }
    // Audio calls so far that are `line` ("music BG_map 1").
    long Sounds(std::string_view line) {
        auto lines = harness.Audio().Lines();
        return std::count(lines.begin(), lines.end(), std::string(line));
    }
    float TimeScale() { return harness.GetClock().TimeScale(); }

    testing_support::GameState state;
    engine::TempDir data;
    engine::Harness harness;
    std::vector<std::string> events;

private:
    engine::Subscription loaded_;
    engine::Subscription unloaded_;
};

}  // namespace testing_support
