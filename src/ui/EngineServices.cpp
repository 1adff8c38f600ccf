/*
 * Keeps one tween manager and one audio manager per platform inside a single loop system, which is
 * created the first time either accessor is called. GameTweens and GameAudio share that instance,
 * so asking for one also creates the other.
 */
#include "ui/EngineServices.h"

#include "engine/AudioBackend.h"
#include "engine/AudioManager.h"
#include "engine/Platform.h"
#include "engine/TweenManager.h"

namespace kvx {

namespace {

// Owns the two managers for one platform and updates the tweens once per frame.
class GameManagersSystem final : public engine::LoopSystem {
public:
    GameManagersSystem() : audio(engine::AudioCatalogue{}, backend) {}

    void Run(engine::LoopPhase phase, const engine::Clock& clock) override {
        // Passes both scaled and unscaled frame time, as tweens may run on either.
        if (phase == engine::LoopPhase::Tweens) tweens.Update(clock.DeltaTime(), clock.UnscaledDeltaTime());
    }

    engine::TweenManager tweens;
    // Declared before audio because members are constructed in order and audio's constructor takes
    // it.
    engine::NullAudioBackend backend;
    engine::AudioManager audio;
};

GameManagersSystem& Managers(engine::Platform& platform) {
    if (auto* found = platform.GetSystems().Find<GameManagersSystem>()) return *found;
    return platform.GetSystems().Add<GameManagersSystem>({engine::LoopPhase::Tweens});
}

}  // namespace

engine::TweenManager& GameTweens(engine::Platform& platform) { return Managers(platform).tweens; }

engine::AudioManager& GameAudio(engine::Platform& platform) { return Managers(platform).audio; }

}  // namespace kvx
