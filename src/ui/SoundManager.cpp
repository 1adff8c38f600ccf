#include "ui/SoundManager.h"

#include "engine/AudioManager.h"
#include "engine/Platform.h"
#include "ui/EngineServices.h"

namespace kvx {

QV_DEFINE_COMPONENT(SoundManager) {}

void SoundManager::Init() {
    engine::SettingsStore& settings = GetPlatform().GetSettings();
    engine::AudioManager& audio = GameAudio(GetPlatform());
    audio.SetCategoryVolume(engine::kMusicCategory, settings.GetFloat(kMusicVolumeKey, 1.0f));
    audio.SetCategoryVolume(engine::kSoundCategory, settings.GetFloat(kSoundVolumeKey, 1.0f));
}

}  // namespace kvx
