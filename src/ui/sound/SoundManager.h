#pragma once
// The game's single entry to sound: a component on the main-scene object "SoundManager". It plays music
// and sound effects by audio id through the engine's audio manager, whose catalogue puts every id in one
// of the two volume categories "Music" and "Sound" and plays one music at a time. On top of that it
// keeps the two volumes of the stored settings, ignores a request for the music it last started, and
// turns everything down to near-silence while a rewarded video plays (Pause/Resume).
//
// Pause remembers the volumes only when it is not already paused, and Resume restores them only after a
// Pause: a second Pause, or a Resume without one, changes nothing, so the remembered volumes are always
// those from before the video.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class AudioManager;
}

namespace kvx {

class SoundManager : public engine::Behaviour, public engine::Disposable {
    QV_COMPONENT(SoundManager)

public:
    static constexpr std::string_view kMusicVolumeKey = "music_volume";
    static constexpr std::string_view kSoundVolumeKey = "sound_volume";
    // The volume of both categories while paused (near-silence, not 0).
    static constexpr float kPausedVolume = 0.01f;

    static constexpr std::string_view kButtonGeneral = "SFX_button_general";
    static constexpr std::string_view kPanelOpen = "SFX_panel_open";
    static constexpr std::string_view kPanelClose = "SFX_panel_close";

    // Applies the stored "music_volume" and "sound_volume" (1 when unset) to the categories "Music" and
    // "Sound".
    void Init();

    float MusicVolume() const;
    void SetMusicVolume(float volume);
    float SoundVolume() const;
    void SetSoundVolume(float volume);

    // Starts `audioID` as the music from its beginning, unless it is the id last started here (which
    // then goes on, or stays stopped when something else stopped it).
    void PlayMusic(std::string_view audioID);
    void Play(std::string_view audioID);
    // Stops every voice of that id.
    void Stop(std::string_view audioID);
    // Stops every sound of a category, fading out over `fadeOutLength` seconds.
    void StopCategory(std::string_view category, float fadeOutLength);
    bool IsPlaying(std::string_view audioID) const;

    // Both categories to near-silence, remembering their volumes (when not paused already).
    void Pause();
    // The remembered volumes back (only after a Pause).
    void Resume();
    bool IsPaused() const { return _paused; }

    void PlayButtonGeneral() { Play(kButtonGeneral); }
    void PlayPanelOpen() { Play(kPanelOpen); }
    void PlayButtonClose() { Play(kPanelClose); }

    // Starts the music last started with PlayMusic again from its beginning.
    void ResumeMusic();
    void StopMusic();
    void StopAll();
    // The audio manager's music playlist.
    void PlayMusicPlaylist();

    // The id last started with PlayMusic, if any.
    const std::optional<std::string>& CurrentMusic() const { return _currentMusic; }

    void Dispose() override {}

private:
    engine::AudioManager& Audio() const;

    std::optional<std::string> _currentMusic;
    float _orgMusicVolume = 0;
    float _orgSFXVolume = 0;
    bool _paused = false;
};

}  // namespace kvx
