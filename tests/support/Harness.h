#pragma once
// Boots a headless platform for a test: a content folder, the virtual clock, in-memory stored settings,
// the fake HTTP client, the recording audio back end, lenient content, and a capture of the log. Later libraries add their own drivers here
// (pointer taps and drags, physics boards, UI probes) on top of the same platform.

#include "engine/audio/AudioBackend.h"
#include "support/FakeHttpClient.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct HarnessOptions {
    std::filesystem::path content;          // the content root (may be empty)
    std::filesystem::path dataDir;          // the persistent data folder (may be empty)
    Ticks frameTicks = kDefaultFrameTicks;  // the fixed frame length (frameDt)
    bool realHttp = false;                  // the real HTTP client instead of the fake
    std::uint64_t randomSeed = 1;
    bool lenientContent = true;             // placeholders for missing sprites and sounds, as headless
    double turnLimitSeconds = 120;          // RunUntil gives up after this much virtual (real) time
};

class Harness {
public:
    explicit Harness(std::filesystem::path content = {});
    explicit Harness(HarnessOptions options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Platform& GetPlatform() { return *platform_; }
    Clock& GetClock() { return platform_->GetClock(); }

    void RunFrames(int frames);
    // As many frames as cover `seconds` of the fixed frame length (rounded up).
    void RunSeconds(double seconds);
    // Runs frames until `done` holds (checked before each frame). A turn that has not ended within the
    // turn limit fails with "<what> did not end within <limit> s", so a stuck scenario cannot run on.
    ::testing::AssertionResult RunUntil(std::string_view what, const std::function<bool()>& done);
    // Loads a scene additively and runs the frame that completes it.
    void LoadSceneAdditive(std::string_view name);

    // An object by path from a root of a loaded scene, inactive ones included; null when absent.
    GameObject* Find(std::string_view path) const;
    template <class T>
    T* Get(std::string_view path) const {
        GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Scripted input: each queues its gesture and runs frames until the script has played it.
    ScriptedInput& Script() { return Input::Of(*platform_).Script(); }
    void Tap(Vec2 screen);
    void TapObject(std::string path);
    // Taps the screen point where the main camera shows the world point `world` (logged and dropped
    // when there is no camera).
    void TapWorld(Vec2 world);
    void Hold(Vec2 screen, double seconds);
    // Holds the centre of the object at `path` (as TapObject finds it) for `seconds`; a missing
    // object is logged and nothing is held.
    void HoldObject(std::string_view path, double seconds);
    void Drag(std::vector<Vec2> path, double seconds = 0);
    void Scroll(Vec2 screen, Vec2 delta);
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Runs frames until the scripted input is idle (at most `maxFrames`), then one more.
    void RunScript(int maxFrames = 1000);
    // The virtual screen size in pixels.
    void SetScreen(int width, int height);

    LogCapture& Log() { return log_; }
    bool LogContains(std::string_view part) const { return log_.Contains(part); }

    // The fake HTTP client (null with realHttp).
    FakeHttpClient* Net() { return net_; }
    // The recording audio back end.
    NullAudioBackend& Audio();

    void Pause() { platform_->GetApplication().Pause(); }
    void Resume() { platform_->GetApplication().Resume(); }
    void Quit() { platform_->Shutdown(); }

private:
    LogCapture log_;  // made first, so it sees the platform's whole life
    FakeHttpClient* net_ = nullptr;
    double turnLimitSeconds_;
    std::unique_ptr<Platform> platform_;
};

}  // namespace engine
