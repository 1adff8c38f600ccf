/*
 * Copies the player's stored music and sound volumes into the audio categories when Init is
 * called; a later change to the settings needs another call.
 */
#include "ui/SoundManager.h"

#include "engine/audio/AudioManager.h"
#include "engine/Platform.h"
#include "engine/Platform.h"

namespace kvx {

QV_DEFINE_COMPONENT(SoundManager) {}

void SoundManager::Init() {
    engine::SettingsStore& settings = GetPlatform().GetSettings();
    engine::AudioManager& audio = GetPlatform().GetAudio();
    audio.SetCategoryVolume(engine::kMusicCategory, settings.GetFloat(kMusicVolumeKey, 1.0f));
    audio.SetCategoryVolume(engine::kSoundCategory, settings.GetFloat(kSoundVolumeKey, 1.0f));
}

}  // namespace kvx
