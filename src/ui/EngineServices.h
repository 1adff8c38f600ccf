#pragma once
// The tween manager and the audio manager of the running platform, for the game code. Until the
// platform owns its own, one of each is kept here per platform (in a frame-loop system that updates the
// tweens in the tween phase); the two functions below are the only places that know where they live.

namespace engine {
class AudioManager;
class Platform;
class TweenManager;
}  // namespace engine

namespace kvx {

engine::TweenManager& GameTweens(engine::Platform& platform);
engine::AudioManager& GameAudio(engine::Platform& platform);

}  // namespace kvx
