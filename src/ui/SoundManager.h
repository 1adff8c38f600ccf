#pragma once
// The game's sound: a component on the scene object "SoundManager". For now it applies the stored
// volumes to the audio categories; playing sounds and music comes with the views.

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

#include <string_view>

namespace kvx {

class SoundManager : public engine::Behaviour {
    QV_COMPONENT(SoundManager)

public:
    static constexpr std::string_view kMusicVolumeKey = "music_volume";
    static constexpr std::string_view kSoundVolumeKey = "sound_volume";

    // Applies the stored "music_volume" and "sound_volume" (1 when unset) to the categories "Music" and
    // "Sound".
    void Init();
};

}  // namespace kvx
