/*
 * Carries out the manager's calls with SDL_mixer, loading a file the first time it is played and
 * keeping it until the back end is destroyed. Play ties a voice number to a mixer channel or to
 * the music stream; Stop and SetVolume find it again by that number and ignore voices they no
 * longer know. While open_ is false, files_ is null, so each method that touches the mixer or the
 * files checks open_ first.
 */
#include "engine/audio/AudioSdlBackend.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <system_error>

namespace engine {

namespace {

// Maps 0..1 to the mixer's whole steps, where MIX_MAX_VOLUME is 128: 0.5 gives 64.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

int Milliseconds(float seconds) { return static_cast<int>(std::lround(seconds * 1000)); }

}  // namespace

// Loaded files by path; a file that is missing or unreadable is remembered as none.
struct SdlMixerAudioBackend::Files {
    std::map<std::string, Mix_Chunk*> chunks;
    std::map<std::string, Mix_Music*> music;

    // Playback is halted first so that the mixer no longer reads the data being freed.
    ~Files() {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [path, m] : music)
            if (m) Mix_FreeMusic(m);
        for (auto& [path, c] : chunks)
            if (c) Mix_FreeChunk(c);
    }
};

SdlMixerAudioBackend::SdlMixerAudioBackend(std::filesystem::path audioRoot) : root_(std::move(audioRoot)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("audio device unavailable: {}", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("audio device unavailable: {}", Mix_GetError());
        // Undoes the successful first step, since the destructor skips all cleanup when open_ is
        // false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    files_ = std::make_unique<Files>();
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (!open_) return;
    // The files have to be freed while the mixer is still open. Left to the member's own
    // destruction, that would happen after Mix_CloseAudio.
    files_.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<std::filesystem::path> SdlMixerAudioBackend::PathOf(std::string_view file) const {
    return LocateUnder(root_, file);
}

// An entry outlives its sound until the channel is given away again, hence the check that the
// channel still plays. Once voice 12 takes over the channel of voice 7, a late call for 7 finds
// nothing and cannot touch 12.
int SdlMixerAudioBackend::ChannelOf(Voice voice) const {
    for (const auto& [channel, v] : channels_)
        if (v == voice && Mix_Playing(channel)) return channel;
    return -1;
}

void SdlMixerAudioBackend::Play(Voice voice, const AudioClip& clip, float volume, bool music) {
    if (!open_ || clip.file.empty()) return;
    const auto located = PathOf(clip.file);
    if (!located) {
        Log::Warning("audio file {} is outside the audio folder", clip.file);
        return;
    }
    std::string path = located->string();
    std::error_code error;
    bool exists = std::filesystem::is_regular_file(path, error);
    // A missing file is logged once: the first attempt leaves a null entry below, which makes the
    // path known from then on.
    bool known = files_->chunks.count(path) || files_->music.count(path);
    if (!exists && !known) Log::Info("audio file missing: {}", path);
    if (music) {
        // Loading is tried only when the entry is new, so a file that failed or was missing stays
        // silent even if it appears later.
        auto [it, added] = files_->music.try_emplace(path, nullptr);
        if (added && exists) it->second = Mix_LoadMUS(path.c_str());
        if (!it->second) return;
        Mix_HaltMusic();  // starting music over a fading one would wait for the fade
        Mix_VolumeMusic(MixerVolume(volume));
        if (Mix_PlayMusic(it->second, clip.loop ? -1 : 0) != 0) return;
        // The mixer was paused before this music existed, so it has to be held separately until
        // Resume.
        if (paused_) Mix_PauseMusic();
        musicVoice_ = voice;
        return;
    }
    auto [it, added] = files_->chunks.try_emplace(path, nullptr);
    if (added && exists) it->second = Mix_LoadWAV(path.c_str());
    if (!it->second) return;
    int channel = Mix_PlayChannel(-1, it->second, clip.loop ? -1 : 0);
    if (channel < 0) return;  // every channel busy
    // Can only follow the start, because the mixer picks the free channel itself.
    Mix_Volume(channel, MixerVolume(volume));
    if (paused_) Mix_Pause(channel);
    channels_[channel] = voice;
}

void SdlMixerAudioBackend::Stop(Voice voice, float fadeOut) {
    if (!open_) return;
    if (voice == musicVoice_) {
        if (fadeOut > 0)
            Mix_FadeOutMusic(Milliseconds(fadeOut));
        else
            Mix_HaltMusic();
        // Forgotten at once even when fading: the mixer finishes the fade alone, and later volume
        // changes for this voice no longer reach it.
        musicVoice_ = 0;
        return;
    }
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    if (fadeOut > 0)
        Mix_FadeOutChannel(channel, Milliseconds(fadeOut));
    else
        Mix_HaltChannel(channel);
    channels_.erase(channel);
}

void SdlMixerAudioBackend::SetVolume(Voice voice, float volume) {
    if (!open_) return;
    if (voice == musicVoice_) {
        Mix_VolumeMusic(MixerVolume(volume));
        return;
    }
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

void SdlMixerAudioBackend::Pause() {
    paused_ = true;
    if (!open_) return;
    // Covers the effect channels only; the music stream needs its own call.
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::Resume() {
    paused_ = false;
    if (!open_) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace engine
