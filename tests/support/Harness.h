#pragma once
// Boots a headless platform for a test: a content folder, the virtual clock, in-memory stored settings
// and the fake HTTP client, and a capture of the log. Later libraries add their own drivers here
// (pointer taps and drags, physics boards, UI probes) on top of the same platform.

#include "engine/FakeHttpClient.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

struct HarnessOptions {
    std::filesystem::path content;          // the content root (may be empty)
    std::filesystem::path dataDir;          // the persistent data folder (may be empty)
    Ticks frameTicks = kDefaultFrameTicks;  // the fixed frame length (frameDt)
    bool realHttp = false;                  // the real HTTP client instead of the fake
    std::uint64_t randomSeed = 1;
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
    // Loads a scene additively and runs the frame that completes it.
    void LoadSceneAdditive(std::string_view name);

    // An object by path from a root of a loaded scene, inactive ones included; null when absent.
    GameObject* Find(std::string_view path) const;
    template <class T>
    T* Get(std::string_view path) const {
        GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    LogCapture& Log() { return log_; }
    bool LogContains(std::string_view part) const { return log_.Contains(part); }

    // The fake HTTP client (null with realHttp).
    FakeHttpClient* Net() { return net_; }

    void Pause() { platform_->GetApplication().Pause(); }
    void Resume() { platform_->GetApplication().Resume(); }
    void Quit() { platform_->Shutdown(); }

private:
    LogCapture log_;  // made first, so it sees the platform's whole life
    FakeHttpClient* net_ = nullptr;
    std::unique_ptr<Platform> platform_;
};

}  // namespace engine
