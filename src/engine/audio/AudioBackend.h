#pragma once
// What actually makes the sound. The AudioManager decides what plays, for how long and how loud; a
// back end only carries it out. Voices are numbered by the manager and never reused. Music goes to the
// single music channel.

#include "engine/audio/AudioCatalogue.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioBackend {
public:
    using Voice = std::uint64_t;

    virtual ~AudioBackend() = default;
    virtual void Play(Voice voice, const AudioClip& clip, float volume, bool music) = 0;
    // Stops a voice, fading it out over `fadeOut` seconds when above 0.
    virtual void Stop(Voice voice, float fadeOut) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

// Plays nothing and records every call, for headless runs and tests (Clear() forgets the record).
class NullAudioBackend final : public AudioBackend {
public:
    struct Call {
        std::string op;   // "play", "music", "stop", "volume", "pause" or "resume"
        std::string id;   // the clip's audio id (empty for pause and resume)
        float value = 0;  // the volume, or the fade-out of a stop
    };

    void Play(Voice voice, const AudioClip& clip, float volume, bool music) override;
    void Stop(Voice voice, float fadeOut) override;
    void SetVolume(Voice voice, float volume) override;
    void Pause() override;
    void Resume() override;

    const std::vector<Call>& Calls() const { return calls_; }
    // The calls as "play SFX_coin 1", "stop BG_map 0.5", "pause" ...
    std::vector<std::string> Lines() const;
    void Clear() { calls_.clear(); }

private:
    std::string IdOf(Voice voice) const;

    std::vector<Call> calls_;
    std::unordered_map<Voice, std::string> voices_;  // until stopped
};

}  // namespace engine
