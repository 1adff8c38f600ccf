/*
 * Builds a platform from test options and drives it frame by frame on the calling thread. The
 * gesture methods queue work on the scripted input and then hand over to RunScript, which plays
 * frames until the queue is idle, so a gesture has normally taken effect when its method returns.
 * The time-based methods count in the fixed frame length or in the platform clock's unscaled time.
 * Everything acts through platform_, which the constructor makes and the destructor ends.
 */
#include "support/Harness.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/scene/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/core/Settings.h"

#include <cmath>

namespace engine {

Harness::Harness(std::filesystem::path content) : Harness(HarnessOptions{std::move(content)}) {}

Harness::Harness(HarnessOptions options) : turnLimitSeconds_(options.turnLimitSeconds) {
    PlatformOptions p;
    p.contentRoot = std::move(options.content);
    p.dataDir = std::move(options.dataDir);
    p.frameTicks = options.frameTicks;
    p.settings = std::make_unique<MemorySettings>();
    p.randomSeed = options.randomSeed;
    p.lenientContent = options.lenientContent;
    if (!options.realHttp) {
        // The platform owns the client; net_ only observes it, so it must not be used once the
        // platform has gone. The factory captures `this`, which is why a Harness cannot be copied.
        p.makeHttp = [this](Platform& platform) {
            auto fake = std::make_unique<FakeHttpClient>(platform.GetMainThread(), platform.GetClock());
            net_ = fake.get();
            return fake;
        };
    }
    platform_ = std::make_unique<Platform>(std::move(p));
    Input::Of(*platform_);
}

// The platform ends here while log_ still exists, so lines written during its teardown can still
// be captured.
Harness::~Harness() { platform_.reset(); }

NullAudioBackend& Harness::Audio() { return static_cast<NullAudioBackend&>(platform_->GetAudioBackend()); }

void Harness::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) platform_->RunFrame();
}

void Harness::RunSeconds(double seconds) {
    Ticks frame = platform_->Options().frameTicks;
    Ticks total = SecondsToTicks(seconds);
    // Integer division that rounds up: 50 ticks at 20 per frame give (50 + 19) / 20 = 3 frames,
    // and 40 ticks give exactly 2.
    RunFrames(static_cast<int>((total + frame - 1) / frame));
}

::testing::AssertionResult Harness::RunUntil(std::string_view what, const std::function<bool()>& done) {
    const Clock& clock = platform_->GetClock();
    // Unscaled time keeps moving when a scenario sets the time scale to zero, so a paused game
    // still reaches the limit.
    const double limit = clock.UnscaledTime() + turnLimitSeconds_;
    while (!done()) {
        // Tested after done(), so a condition that comes true on the very last frame still counts
        // as success.
        if (clock.UnscaledTime() >= limit)
            return ::testing::AssertionFailure() << what << " did not end within " << turnLimitSeconds_ << " s";
        platform_->RunFrame();
    }
    return ::testing::AssertionSuccess();
}

void Harness::LoadSceneAdditive(std::string_view name) {
    platform_->GetScenes().LoadSceneAdditive(name);
    RunFrames(1);
}

void Harness::Tap(Vec2 screen) {
    Script().Tap(screen);
    RunScript();
}

void Harness::TapObject(std::string path) {
    Script().TapObject(std::move(path));
    RunScript();
}

void Harness::TapWorld(Vec2 world) {
    Camera* camera = Camera::Main(*platform_);
    if (!camera) {
        engine::Log::Error("scripted tap: no camera shows the world point ({}, {})", world.x, world.y);
        return;
    }
    Vec3 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
    Tap({screen.x, screen.y});
}

void Harness::Hold(Vec2 screen, double seconds) {
    Script().Hold(screen, seconds);
    RunScript();
}

void Harness::HoldObject(std::string_view path, double seconds) {
    // The centre is looked up once, before the press; the hold stays at that point even if the
    // object moves.
    const std::optional<Vec2> center = ScriptedInput::ScreenCenterOfPath(*platform_, path);
    if (!center) {
        engine::Log::Error("scripted hold: no active object \"{}\"", path);
        return;
    }
    Hold(*center, seconds);
}

void Harness::Drag(std::vector<Vec2> path, double seconds) {
    Script().Drag(std::move(path), seconds);
    RunScript();
}

void Harness::Scroll(Vec2 screen, Vec2 delta) {
    Script().Scroll(screen, delta);
    RunScript();
}

void Harness::KeyDown(Key key) {
    Script().KeyDown(key);
    RunScript();
}

void Harness::KeyUp(Key key) {
    Script().KeyUp(key);
    RunScript();
}

void Harness::RunScript(int maxFrames) {
    // Idle is checked before each frame, so an already idle script runs just the extra frame
    // below, and a busy one at most maxFrames + 1.
    for (int i = 0; i < maxFrames && !Script().Idle(); ++i) platform_->RunFrame();
    platform_->RunFrame();
}

void Harness::SetScreen(int width, int height) {
    Screen::Of(*platform_).SetSize(width, height);
    Canvas::ForceUpdateCanvases(*platform_);
}

GameObject* Harness::Find(std::string_view path) const { return platform_->GetScenes().FindPath(path, true); }

}  // namespace engine
