// The SDL window's application notices: focus and background pause and resume the application, also
// while it idles paused; the window's quit event asks to quit.
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "support/Harness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace engine;

SDL_Event WindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

SDL_Event AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(SdlWindow, FocusAndBackgroundPauseAndResumeAlsoWhileIdlingAndQuitAsksToQuit) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window without a display
    Harness h;
    auto& render = RenderSystem::Of(h.GetPlatform());
    render.SetBackend(MakeSdlWindow(h.GetPlatform(), 64, 64));
    if (!render.Backend() || !render.Backend()->Input()) GTEST_SKIP() << "SDL has no video driver here";
    Input::Of(h.GetPlatform()).SetSource(render.Backend()->Input());
    Application& app = h.GetPlatform().GetApplication();
    h.RunFrames(1);  // the window's own first events
    ASSERT_FALSE(app.IsPaused());

    struct Case {
        const char* name;
        SDL_Event pause, resume;
    };
    const Case cases[] = {
        {"focus", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
        {"background", AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)},
    };
    for (Case c : cases) {
        ASSERT_EQ(SDL_PushEvent(&c.pause), 1) << c.name;
        h.RunFrames(1);
        EXPECT_TRUE(app.IsPaused()) << c.name;
        // A paused game runs no frames; idling still hears the window.
        ASSERT_EQ(SDL_PushEvent(&c.resume), 1) << c.name;
        h.GetPlatform().Idle();
        EXPECT_FALSE(app.IsPaused()) << c.name;
    }

    SDL_Event quit = AppEvent(SDL_QUIT);
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    h.RunFrames(1);
    EXPECT_TRUE(app.QuitRequested());
    Input::Of(h.GetPlatform()).SetSource(nullptr);
    render.SetBackend(nullptr);
}

}  // namespace
