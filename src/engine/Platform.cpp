/*
 * Builds the engine, drives its frames and takes it down. The constructor makes the core parts,
 * and StartModules then registers the component types and hooks tweens, skeletons and audio into
 * the loop through ModuleUpdates. Each frame asks the clock for a number of fixed steps and passes
 * it to Step, which runs the phases in a set order on that same clock.
 */
#include "engine/Platform.h"

#include "engine/render/Atlas.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioManager.h"
#include "engine/EngineTypes.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/anim/SkeletonComponent.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/loop/TaskScheduler.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/net/WebHttpClient.h"

#include <stdexcept>

namespace engine {

// The constructor saves the value it replaces in previous_, and the destructor puts it back if
// this platform is still the current one.
Platform* Platform::current_ = nullptr;

namespace {

constexpr const char* kAudioCatalogueFile = "audio/AudioCatalogue.json";

// The frame loop's hook for the platform's own modules.
class ModuleUpdates final : public LoopSystem {
public:
    ModuleUpdates(TweenManager& tweens, SkeletonSystem& skeletons, AudioManager& audio)
        : tweens_(tweens), skeletons_(skeletons), audio_(audio) {}

    void Run(LoopPhase phase, const Clock& clock) override {
        if (phase == LoopPhase::Tweens) tweens_.Update(clock.DeltaTime(), clock.UnscaledDeltaTime());
        if (phase == LoopPhase::Skeletons) skeletons_.Update(clock.DeltaTime(), clock.UnscaledDeltaTime());
        // Audio gets unscaled time only, so the time scale doesn't slow it; it runs after the
        // frame's updates, tweens and destroys.
        if (phase == LoopPhase::Render) audio_.Update(clock.UnscaledDeltaTime());
    }

private:
    TweenManager& tweens_;
    SkeletonSystem& skeletons_;
    AudioManager& audio_;
};

}  // namespace

// Order matters: the skeletons need resources_, and ModuleUpdates takes references to modules that
// must exist by then. makeAudio runs before audio_ is made, so the factory can't use GetAudio().
void Platform::StartModules() {
    RegisterEngineTypes(*types_);
    RegisterSkeletonTypes(*types_);
    RegisterPoolTypes(*types_);
    RegisterAtlasTypes(*types_);
    pools_ = std::make_unique<PoolRegistry>();
    skeletons_ = std::make_unique<SkeletonSystem>(*resources_);
    tweens_ = std::make_unique<TweenManager>();
    audioBackend_ = options_.makeAudio ? options_.makeAudio(*this) : nullptr;
    // Covers both no factory and a factory that returned null, so audioBackend_ can be
    // dereferenced below.
    if (!audioBackend_) audioBackend_ = std::make_unique<NullAudioBackend>();
    AudioCatalogue catalogue;
    // A catalogue that is absent or fails to parse leaves an empty one, and startup goes on.
    if (auto text = resources_->ReadFile(kAudioCatalogueFile))
        catalogue = AudioCatalogue::Parse(*text, kAudioCatalogueFile).value_or(AudioCatalogue{});
    audio_ = std::make_unique<AudioManager>(std::move(catalogue), *audioBackend_);
    audio_->SetLenient(options_.lenientContent);
    systems_.Add<ModuleUpdates>({LoopPhase::Tweens, LoopPhase::Skeletons, LoopPhase::Render}, *tweens_, *skeletons_,
                                *audio_);
    PointerRouter::Of(*this);  // the input, then the interface's pointer routing after its sampling
}

// Members are initialised in the order the class declares them: options_ comes first because the
// others read it, and clock_ comes before tasks_, which takes it.
Platform::Platform(PlatformOptions options)
    : options_(std::move(options)),
      clock_(options_.realTime ? std::unique_ptr<TickSource>(std::make_unique<RealTickSource>())
                               : std::make_unique<VirtualTickSource>(options_.frameTicks)),
      lifecycle_(std::make_unique<ObjectLifecycle>(*this)),
      types_(std::make_unique<TypeRegistry>()),
      tasks_(std::make_unique<TaskScheduler>(clock_)),
      scenes_(std::make_unique<SceneManager>(*this)),
      resources_(std::make_unique<Resources>(*this, options_.contentRoot)),
      random_(options_.randomSeed) {
    // Done before the factories and modules run, so that code they call can already use Current().
    previous_ = current_;
    current_ = this;
    // The store is moved out, so Options().settings is null from here on.
    settings_ = std::move(options_.settings);
    if (!settings_) {
        if (options_.dataDir.empty())
            settings_ = std::make_unique<MemorySettings>();
        else
            settings_ = std::make_unique<FileSettings>(options_.dataDir / "settings.json");
    }
    std::unique_ptr<HttpClient> http =
        options_.makeHttp ? options_.makeHttp(*this) : std::make_unique<WebHttpClient>(mainThread_);
    network_ = std::make_unique<Network>(std::move(http));
    StartModules();
    // Comes last, when the component types and modules are in place; without the file, no scenes
    // are registered here.
    if (auto registry = resources_->ReadFile("scenes/scenes.json")) scenes_->RegisterFromJson(*registry);
}

Platform::~Platform() {
    // Objects go first, while everything their OnDisable/OnDestroy may use is still there.
    scenes_->UnloadAll();
    // Templates are not part of the loaded scenes, so they need their own teardown while the
    // lifecycle and modules still exist.
    resources_->Clear();
    tasks_->Clear();
    lifecycle_->Compact();
    // ModuleUpdates refers to the tweens, skeletons and audio, which are declared after systems_
    // and so are destroyed before it; clearing here lets go of them in time.
    systems_.Clear();
    network_->Close();
    mainThread_.Clear();
    if (current_ == this) current_ = previous_;
}

Platform& Platform::Current() {
    if (!current_) throw std::logic_error("no engine platform has been made");
    return *current_;
}

void Platform::RunFrame() { Step(clock_.BeginFrame()); }

void Platform::Idle() {
    clock_.Idle();
    systems_.Idle();
}

void Platform::RunFrame(Ticks frameTicks) { Step(clock_.BeginFrame(frameTicks)); }

// With fixedSteps at 2, the three fixed calls run as a group twice before the single Update; with
// 0 they are left out and the rest of the frame still runs.
void Platform::Step(int fixedSteps) {
    // 1. scene operations
    scenes_->ProcessPending();
    // 2. input, then completions handed to the main thread
    systems_.Run(LoopPhase::Input, clock_);
    mainThread_.Drain(clock_.FrameCount());
    // 3. fixed steps
    for (int i = 0; i < fixedSteps; ++i) {
        // Stays set through contact dispatch, so contact handlers also see the clock as inside a
        // fixed step.
        clock_.SetInFixedStep(true);
        lifecycle_->RunFixedUpdate();
        systems_.Run(LoopPhase::FixedStep, clock_);
        systems_.Run(LoopPhase::ContactDispatch, clock_);
        clock_.SetInFixedStep(false);
    }
    // 4. Start, Update
    lifecycle_->RunStartAndUpdate();
    // 5. tasks
    tasks_->RunFrame();
    // 6., 7. tweens, skeletons
    systems_.Run(LoopPhase::Tweens, clock_);
    systems_.Run(LoopPhase::Skeletons, clock_);
    // 8. LateUpdate
    lifecycle_->RunLateUpdate();
    // 9. deferred destroys, render
    lifecycle_->RunDestroys();
    // Follows the destroys, so objects destroyed during this frame are gone before it is drawn.
    systems_.Run(LoopPhase::Render, clock_);
    tasks_->RunEndOfFrame();
    lifecycle_->Compact();
}

// The notice goes first, so settings changed by its handlers are part of what is saved.
void Platform::Shutdown() {
    application_.NotifyQuitting();
    settings_->Save();
}

}  // namespace engine
