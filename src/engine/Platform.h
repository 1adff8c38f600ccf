#pragma once
// The one object per run (or per test) that owns the engine: clock, object lifecycle, type registry,
// scenes, tasks, resources, stored settings, network, application notices, the registered systems, the
// seeded random source, and the tweens, skeletons, object pools and audio. There is one current
// platform (the most recently made one still alive); the static helpers of GameObject use it. Nothing
// else of the engine is global.

#include "engine/loop/Application.h"
#include "engine/loop/Clock.h"
#include "engine/loop/MainThreadQueue.h"
#include "engine/net/Network.h"
#include "engine/core/Settings.h"
#include "engine/loop/Systems.h"
#include "engine/loop/TickSource.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

namespace engine {

class AudioBackend;
class AudioManager;
class ObjectLifecycle;
class PoolRegistry;
class Resources;
class SceneManager;
class SkeletonSystem;
class TaskScheduler;
class TweenManager;
class TypeRegistry;
class Platform;

struct PlatformOptions {
    std::filesystem::path contentRoot;  // the package's assets/ folder
    std::filesystem::path dataDir;      // the persistent data folder (empty: none)
    bool realTime = false;              // wall clock instead of the virtual one
    Ticks frameTicks = kDefaultFrameTicks;  // the virtual clock's frame length
    // Default: "settings.json" in the data folder, or in memory when there is no data folder.
    std::unique_ptr<SettingsStore> settings;
    // Default: the real client.
    std::function<std::unique_ptr<HttpClient>(Platform&)> makeHttp;
    std::uint64_t randomSeed = 1;
    // Missing sprites and sounds stand in as placeholders instead of none (headless content).
    bool lenientContent = false;
    // Default: the null back end, which records its calls; the window build passes the SDL2_mixer one.
    std::function<std::unique_ptr<AudioBackend>(Platform&)> makeAudio;
};

class Platform {
public:
    explicit Platform(PlatformOptions options = {});
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The current platform; throws std::logic_error when there is none.
    static Platform& Current();
    static Platform* TryCurrent() { return current_; }

    const PlatformOptions& Options() const { return options_; }
    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    ObjectLifecycle& GetLifecycle() { return *lifecycle_; }
    TypeRegistry& GetTypes() { return *types_; }
    SystemRegistry& GetSystems() { return systems_; }
    SceneManager& GetScenes() { return *scenes_; }
    TaskScheduler& GetTasks() { return *tasks_; }
    Resources& GetResources() { return *resources_; }
    SettingsStore& GetSettings() { return *settings_; }
    Network& GetNetwork() { return *network_; }
    MainThreadQueue& GetMainThread() { return mainThread_; }
    Application& GetApplication() { return application_; }
    std::mt19937_64& GetRandom() { return random_; }
    // Tweens advance in the tween phase, skeletons in the skeleton phase, audio by real time.
    TweenManager& GetTweens() { return *tweens_; }
    SkeletonSystem& GetSkeletons() { return *skeletons_; }
    PoolRegistry& GetPools() { return *pools_; }
    AudioManager& GetAudio() { return *audio_; }
    AudioBackend& GetAudioBackend() { return *audioBackend_; }

    // One frame of the loop (see Systems.h for the order), as long as the clock's source says.
    void RunFrame();
    void RunFrame(Ticks frameTicks);
    // Time passes without a frame (the application is paused); the window's events still come in.
    void Idle();
    // Quit notice (once) and the stored settings saved. The destructor does the rest.
    void Shutdown();

private:
    void Step(int fixedSteps);
    void StartModules();

    static Platform* current_;
    Platform* previous_ = nullptr;

    PlatformOptions options_;
    Clock clock_;
    MainThreadQueue mainThread_;
    std::unique_ptr<ObjectLifecycle> lifecycle_;
    std::unique_ptr<TypeRegistry> types_;
    SystemRegistry systems_;
    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Network> network_;
    Application application_;
    std::mt19937_64 random_;
    std::unique_ptr<PoolRegistry> pools_;
    std::unique_ptr<SkeletonSystem> skeletons_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<AudioBackend> audioBackend_;
    std::unique_ptr<AudioManager> audio_;  // uses audioBackend_
};

}  // namespace engine
