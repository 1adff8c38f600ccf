/*
 * Records audio calls instead of playing them: requests are appended to calls_, while voices_
 * keeps the clip id of each voice so that later calls on it can be logged by name.
 */
#include "engine/audio/AudioBackend.h"

#include <fmt/format.h>

namespace engine {

void NullAudioBackend::Play(Voice voice, const AudioClip& clip, float volume, bool music) {
    voices_[voice] = clip.id;
    calls_.push_back({music ? "music" : "play", clip.id, volume});
}

// The id is looked up before the erase, which would otherwise leave it empty.
void NullAudioBackend::Stop(Voice voice, float fadeOut) {
    calls_.push_back({"stop", IdOf(voice), fadeOut});
    voices_.erase(voice);
}

void NullAudioBackend::SetVolume(Voice voice, float volume) { calls_.push_back({"volume", IdOf(voice), volume}); }

void NullAudioBackend::Pause() { calls_.push_back({"pause", "", 0}); }

void NullAudioBackend::Resume() { calls_.push_back({"resume", "", 0}); }

std::string NullAudioBackend::IdOf(Voice voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? std::string() : it->second;
}

std::vector<std::string> NullAudioBackend::Lines() const {
    std::vector<std::string> lines;
    for (const auto& call : calls_) {
        // Pause, resume and calls on an unknown voice have no id, so their value is left out too.
        if (call.id.empty())
            lines.push_back(call.op);
        else
            lines.push_back(fmt::format("{} {} {}", call.op, call.id, call.value));
    }
    return lines;
}

}  // namespace engine
