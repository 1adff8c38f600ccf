/*
 * Puts a thin layer over the platform's audio, which holds the live volumes of the music and sound
 * categories. What is kept here is the id of the current track and the two volumes saved by Pause.
 * Init loads the volumes from the settings; the setters change only the live audio.
 */
#include "ui/sound/SoundManager.h"

#include "engine/audio/AudioManager.h"
#include "engine/Platform.h"
#include "engine/core/TypeRegistry.h"

namespace kvx {

QV_DEFINE_COMPONENT(SoundManager) {
    QV_METHOD(PlayButtonGeneral);
    QV_METHOD(PlayPanelOpen);
    QV_METHOD(PlayButtonClose);
}

engine::AudioManager& SoundManager::Audio() const { return GetPlatform().GetAudio(); }

void SoundManager::Init() {
    engine::SettingsStore& settings = GetPlatform().GetSettings();
    // A player without a stored value starts at full volume, 1.0.
    SetMusicVolume(settings.GetFloat(kMusicVolumeKey, 1.0f));
    SetSoundVolume(settings.GetFloat(kSoundVolumeKey, 1.0f));
}

float SoundManager::MusicVolume() const { return Audio().CategoryVolume(engine::kMusicCategory); }
void SoundManager::SetMusicVolume(float volume) { Audio().SetCategoryVolume(engine::kMusicCategory, volume); }
float SoundManager::SoundVolume() const { return Audio().CategoryVolume(engine::kSoundCategory); }
void SoundManager::SetSoundVolume(float volume) { Audio().SetCategoryVolume(engine::kSoundCategory, volume); }

void SoundManager::PlayMusic(std::string_view audioID) {
    // Asking for the track already recorded does nothing, so it is not started again from a
    // repeated call.
    if (_currentMusic && *_currentMusic == audioID) return;
    _currentMusic = std::string(audioID);
    Audio().PlayMusic(audioID);
}

void SoundManager::Play(std::string_view audioID) { Audio().Play(audioID); }
void SoundManager::Stop(std::string_view audioID) { Audio().Stop(audioID); }
void SoundManager::StopCategory(std::string_view category, float fadeOutLength) {
    Audio().StopCategory(category, fadeOutLength);
}
bool SoundManager::IsPlaying(std::string_view audioID) const { return Audio().IsPlaying(audioID); }

void SoundManager::Pause() {
    // A second Pause would otherwise save the paused volume as the original, and Resume could not
    // bring the real one back.
    if (_paused) return;
    _orgMusicVolume = MusicVolume();
    _orgSFXVolume = SoundVolume();
    SetMusicVolume(kPausedVolume);
    SetSoundVolume(kPausedVolume);
    _paused = true;
}

void SoundManager::Resume() {
    // Without a preceding Pause, the saved volumes do not hold the current levels and must not be
    // applied.
    if (!_paused) return;
    SetMusicVolume(_orgMusicVolume);
    SetSoundVolume(_orgSFXVolume);
    _paused = false;
}

void SoundManager::ResumeMusic() {
    // Calls the audio directly, because PlayMusic would return early for the recorded id.
    if (_currentMusic) Audio().PlayMusic(*_currentMusic);
}

// The recorded id is kept, so ResumeMusic can start the track again.
void SoundManager::StopMusic() { Audio().StopCategory(engine::kMusicCategory, 0); }

void SoundManager::StopAll() {
    Audio().StopCategory(engine::kMusicCategory, 0);
    Audio().StopCategory(engine::kSoundCategory, 0);
}

void SoundManager::PlayMusicPlaylist() { Audio().PlayMusicPlaylist(); }

}  // namespace kvx
