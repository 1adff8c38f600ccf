// What start-up asks of the views: the loading screen, the stored version and the
// splash that loads the main scene after 2 s.
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "framework/ApplicationDetails.h"
#include "framework/ProjectApplicationDetails.h"
#include "support/Harness.h"
#include "support/TempDir.h"
#include "engine/Platform.h"
#include "ui/Opening.h"
#include "ui/panels/LoadingScreenView.h"
#include "ui/UiTypes.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

namespace {

// Checks the two start-up steps apart: InitLoadingScreen shows the screen without marking the
// manager as initialised, and Init then stores the version in the settings.
TEST(ViewManager, ShowsTheLoadingScreenAndStoresTheVersionAtInit) {
    engine::Harness h;
    // The details and the current skin are static, so they are cleared before and after the test
    // to keep it independent of its neighbours.
    tavro::ApplicationDetails::ResetForTests();
    auto details = std::make_shared<kvx::ProjectApplicationDetails>();
    details->ApplicationVersion = "2.3.4";
    tavro::ApplicationDetails::Add(tavro::ApplicationSkin::E0_KVX, details);
    tavro::ApplicationDetails::CurrentSkin = tavro::ApplicationSkin::E0_KVX;

    auto& views = engine::GameObject::Create("ViewManager").AddComponent<kvx::ViewManager>();
    auto& loading = engine::GameObject::Create("LoadingScreen", &views.GetTransform());
    // Hidden first, so that finding it active below proves InitLoadingScreen showed it.
    loading.SetActive(false);
    views.LoadingScreenView = &loading.AddComponent<kvx::LoadingScreenView>();
    views.InitLoadingScreen();
    EXPECT_TRUE(loading.ActiveSelf());
    EXPECT_FALSE(views.IsInited());
    views.Init();
    EXPECT_TRUE(views.IsInited());
    EXPECT_EQ(h.GetPlatform().GetSettings().GetString("kvx_app_version"), "2.3.4");
    tavro::ApplicationDetails::ResetForTests();
}

TEST(Opening, LoadsTheMainSceneAloneAfterTwoSeconds) {
    engine::TempDir content;
    // Maps scene names to files; LoadScene and GetSceneByName use the names.
    content.Write("scenes/scenes.json", R"({"Opening": "scenes/Opening.json", "MainScene": "scenes/MainScene.json"})");
    content.Write("scenes/Opening.json", R"({"objects": [{"name": "Opening", "components": [{"type": "Opening"}]}]})");
    content.Write("scenes/MainScene.json", R"({"objects": [{"name": "ProjectRoot"}]})");
    engine::Harness h(content.Path());
    // Must come before the load: the scene file names its component by the type string "Opening".
    kvx::RegisterUiTypes(h.GetPlatform().GetTypes());
    auto& scenes = h.GetPlatform().GetScenes();
    scenes.LoadScene("Opening");
    // Stops 0.1 s short of the 2 s delay; the next run ends at 2.1 s, so the load must fall
    // between the two checks.
    h.RunSeconds(1.9);
    EXPECT_FALSE(scenes.GetSceneByName("MainScene").IsValid());
    h.RunSeconds(0.2);
    EXPECT_TRUE(scenes.GetSceneByName("MainScene").IsLoaded());
    // The main scene replaces the splash instead of being added beside it.
    EXPECT_FALSE(scenes.GetSceneByName("Opening").IsValid()) << "the splash scene goes away";
}

}  // namespace
