// The view manager's table of scene wirings: a loaded scene runs every wiring added for it, in order,
// with its two roots; the dungeons' wiring matches by prefix; a scene without wiring is warned of.
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/TempDir.h"
#include "ui/UiWorld.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ViewManagerWiring, ASceneRunsItsWiringsInOrderWithItsRootsAndAnUnwiredOneIsWarnedOfByName) {
    engine::TempDir content;
    // Three scene names share one file, so the differing results come from the names alone.
    content.Write("scenes/scenes.json",
                  R"({"Map": "scenes/Two.json", "Dungeon_3": "scenes/Two.json", "Odd": "scenes/Two.json"})");
    content.Write("scenes/Two.json", R"({"objects": [{"name": "WorldRoot"}, {"name": "UIRoot"}]})");
    ui_testing::UiWorld w(engine::HarnessOptions{.content = content.Path()});
    std::vector<std::string> calls;
    // Makes a wiring that records its label, the scene and both roots, with "-" for a root not
    // found. The label is copied because the wiring outlives this call.
    auto wiring = [&](std::string name) {
        return [&calls, name](const kvx::LoadedScene& scene) {
            calls.push_back(name + " " + scene.scene.Name() + " " + (scene.uiRoot ? scene.uiRoot->Name() : "-") + " " +
                            (scene.worldRoot ? scene.worldRoot->Name() : "-"));
        };
    };
    // "Map" is added twice, with another scene's wiring between, to show that both run in the
    // order added. "Dungeon" is an exact match, so it must stay silent for "Dungeon_3".
    w.views->AddSceneWiring("Map", wiring("map"));
    w.views->AddSceneWiring("Dungeon_", wiring("dungeon"), kvx::SceneMatch::Prefix);
    w.views->AddSceneWiring("Map", wiring("cheat"));
    w.views->AddSceneWiring("Dungeon", wiring("exact"));
    auto& scenes = w.Platform().GetScenes();
    // Forwards the engine's load notice to the view manager, which is how the wirings get run
    // here.
    auto loaded = scenes.SceneLoaded.Subscribe(
        [&](engine::Scene scene, engine::LoadSceneMode mode) { w.views->OnSceneLoaded(scene, mode); });

    for (const char* scene : {"Map", "Dungeon_3", "Odd"}) {
        ASSERT_TRUE(scenes.LoadSceneAdditive(scene));
        w.harness.RunFrames(2);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"map Map UIRoot WorldRoot", "cheat Map UIRoot WorldRoot",
                                               "dungeon Dungeon_3 UIRoot WorldRoot"}));
    // One warning in all: the two wired scenes must not cause any.
    EXPECT_EQ(w.harness.Log().Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"ViewManager: no wiring for the scene \"Odd\""});
}

}  // namespace
