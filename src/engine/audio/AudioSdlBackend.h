#pragma once
// The SDL2_mixer back end of the window build: plays a clip's file (relative to the audio root) where
// one exists and stays silent otherwise. Without an audio device it logs a warning once and plays
// nothing. Sound effects go to the mixer's channels, music to its music stream.

#include "engine/audio/AudioBackend.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SdlMixerAudioBackend final : public AudioBackend {
public:
    explicit SdlMixerAudioBackend(std::filesystem::path audioRoot);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    bool IsOpen() const { return open_; }
    // The file of a clip under the audio root; none for a name that is absolute or climbs out with "..".
    std::optional<std::filesystem::path> PathOf(std::string_view file) const;

    void Play(Voice voice, const AudioClip& clip, float volume, bool music) override;
    void Stop(Voice voice, float fadeOut) override;
    void SetVolume(Voice voice, float volume) override;
    void Pause() override;
    void Resume() override;

private:
    struct Files;

    int ChannelOf(Voice voice) const;

    std::filesystem::path root_;
    bool open_ = false;
    bool paused_ = false;
    std::unique_ptr<Files> files_;
    std::map<int, Voice> channels_;  // the voice each mixer channel was last given
    Voice musicVoice_ = 0;
};

}  // namespace engine
