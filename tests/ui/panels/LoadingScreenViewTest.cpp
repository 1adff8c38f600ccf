// The loading screen: shown with the welcome sound, its background fitted to wide screens, and the
// close animation that destroys it once and starts the map music 1.5 s later in real time.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "ui/UiWorld.h"
#include "ui/panels/LoadingScreenView.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using ui_testing::UiWorld;

// Counts the destruction of its object.
class DestroyProbe : public engine::Behaviour {
public:
    // Must point at a live counter before the object can go: OnDestroy dereferences it without a
    // check.
    int* destroyed = nullptr;
    void OnDestroy() override { ++*destroyed; }
};

// Builds LoadingScreen > Content > Background by hand and wires the view's fields, in place of a
// loaded scene.
struct LoadingWorld : UiWorld {
    LoadingWorld() {
        auto& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        auto& object = engine::GameObject::Create("LoadingScreen", nullptr, engine::TransformKind::Rect);
        screen = &object.AddComponent<kvx::LoadingScreenView>();
        auto& content = engine::GameObject::Create("Content", &object.GetTransform(), engine::TransformKind::Rect);
        screen->Content = &content.AddComponent<engine::CanvasGroup>();
        auto& background = engine::GameObject::Create("Background", &content.GetTransform(), engine::TransformKind::Rect);
        screen->Background = &background.AddComponent<engine::Image>();
        object.AddComponent<DestroyProbe>().destroyed = &destroyed;
        // Left inactive so that InitLoadingScreen is what brings the screen up.
        object.SetActive(false);
        views->LoadingScreenView = screen;
    }
    // Turns false once the screen is destroyed; the tests use that as their sign that it has gone.
    engine::Ref<kvx::LoadingScreenView> screen;
    int destroyed = 0;
};

TEST(LoadingScreenView, InitShowsItWithTheWelcomeSoundAndWidensTheBackgroundForWideScreens) {
    struct Case {
        int width, height;
        float scale;
    };
    // The expected scale is the screen's aspect over that of 640 x 1136, but at least 1. 768/1024
    // = 0.75 against 0.5634 gives 1.33125; 720 x 1280 (0.5625) is slightly narrower and stays at
    // 1.
    for (const Case& c : {Case{640, 1136, 1}, Case{720, 1280, 1}, Case{1080, 2340, 1}, Case{768, 1024, 1.331250f}}) {
        LoadingWorld w;
        w.harness.SetScreen(c.width, c.height);
        w.views->InitLoadingScreen();
        EXPECT_TRUE(w.screen->IsShowing());
        EXPECT_EQ(w.Sounds(), std::vector<std::string>{"play SFX_welcome_dialog 1"});
        engine::Vec3 scale = w.screen->Background->GetTransform().LocalScale();
        EXPECT_NEAR(scale.x, c.scale, 1e-4) << c.width << " x " << c.height;
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_EQ(scale.x, scale.z);
    }
}

TEST(LoadingScreenView, TheCloseAnimationDestroysTheScreenAndStartsTheMapMusicAfterOneAndAHalfSecondsOfRealTime) {
    // At scale 0 game time stands still, so an animation that ran on it would never end.
    for (float timeScale : {1.0f, 0.0f}) {
        LoadingWorld w;
        w.views->InitLoadingScreen();
        w.SetTimeScale(timeScale);
        w.screen->PlayCloseAnimation();
        int frames = 0;
        // The cap of 200 frames keeps a screen that never goes from hanging the test; the frame
        // count check then fails.
        while (w.screen && frames < 200) {
            w.harness.RunFrames(1);
            ++frames;
            // Asked again because the frame just run may have destroyed the screen, and in that
            // frame the music is allowed to start.
            if (w.screen) {
                EXPECT_EQ(w.Count("music BG_map 1"), 0) << "the music starts as the screen goes";
            }
        }
        EXPECT_LE(std::abs(frames - 90), 1) << "1.5 s at 60 frames a second, time scale " << timeScale;
        EXPECT_EQ(w.Count("music BG_map 1"), 1);
        EXPECT_EQ(w.destroyed, 1);
    }
}

TEST(LoadingScreenView, TwoCloseAnimationsEndingTogetherDestroyItOnce) {
    LoadingWorld w;
    w.views->InitLoadingScreen();
    w.screen->PlayCloseAnimation();
    // Both start in the same frame and so end in the same one; the second ending must neither
    // destroy the screen nor start the music again.
    w.screen->PlayCloseAnimation();
    w.harness.RunSeconds(2);
    EXPECT_FALSE(w.screen);
    EXPECT_EQ(w.destroyed, 1);
    EXPECT_EQ(w.Count("music BG_map 1"), 1);
}

TEST(LoadingScreenView, TheDestroyedScreenIsNoLongerADisplayedPanel) {
    LoadingWorld w;
    w.views->InitLoadingScreen();
    EXPECT_TRUE(w.views->HasDisplayPanel());
    w.screen->PlayCloseAnimation();
    w.harness.RunSeconds(2);
    // An assertion, as the checks below mean something only once the screen is gone.
    ASSERT_FALSE(w.screen);
    EXPECT_FALSE(w.views->HasDisplayPanel()) << "destroyed without Close, it no longer counts";
    EXPECT_TRUE(w.views->DisplayPanelList().empty());
}

}  // namespace
