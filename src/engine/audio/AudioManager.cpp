/*
 * Keeps the list of current voices on a clock of its own and tells the back end when to start,
 * stop or change them. Play and StartMusic resolve an id through ClipToPlay and pass the clip to
 * Start, which numbers the voice and sets its end time. Update advances the clock, drops voices
 * past their end and moves the playlist on. Voices hold pointers into catalogue_ and
 * placeholders_, so neither may lose an entry while a voice uses it.
 */
#include "engine/audio/AudioManager.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Frame times come as floats: a clip counts as over this close to its end.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

AudioManager::AudioManager(AudioCatalogue catalogue, AudioBackend& backend)
    : catalogue_(std::move(catalogue)), backend_(backend) {}

const AudioClip* AudioManager::Lookup(std::string_view id) const {
    const AudioClip* clip = catalogue_.Find(id);
    if (!clip) Log::Warning("audio id not found: {}", id);
    return clip;
}

// A placeholder is made once per id and keeps the category of that first request. Later insertions
// do not move map entries, so voices can go on pointing at it.
const AudioClip* AudioManager::ClipToPlay(std::string_view id, std::string_view placeholderCategory) {
    const AudioClip* clip = Lookup(id);
    if (clip || !lenient_) return clip;
    auto it = placeholders_.find(id);
    if (it == placeholders_.end())
        it = placeholders_.emplace(std::string(id), AudioClip{std::string(id), std::string(placeholderCategory)}).first;
    return &it->second;
}

AudioBackend::Voice AudioManager::Start(const AudioClip& clip, bool music) {
    // A 0.4 second clip started at 10.0 ends at 10.4. An infinite end is never reached by the
    // clock, so only a stop ends a loop.
    double endsAt = clip.loop ? std::numeric_limits<double>::infinity() : now_ + clip.length;
    Voice voice{nextVoice_++, &clip, music, endsAt, false};
    voices_.push_back(voice);
    backend_.Play(voice.id, clip, CategoryVolume(clip.category), music);
    return voice.id;
}

void AudioManager::Play(std::string_view id) {
    if (const AudioClip* clip = ClipToPlay(id, kSoundCategory)) Start(*clip, false);
}

void AudioManager::PlayMusic(std::string_view id) { StartMusic(id); }

AudioBackend::Voice AudioManager::StartMusic(std::string_view id) {
    const AudioClip* clip = ClipToPlay(id, kMusicCategory);
    if (!clip) return 0;
    // Reached only once the new clip is known, so an unknown id leaves the current music playing.
    // Music that is already fading is cut as well.
    std::erase_if(voices_, [&](const Voice& v) {
        if (!v.music) return false;
        backend_.Stop(v.id, 0);
        return true;
    });
    return Start(*clip, true);
}

void AudioManager::PlayMusicPlaylist() {
    if (playlist_.empty()) {
        Log::Warning("music playlist is empty");
        return;
    }
    PlayPlaylistTrack(0);
}

void AudioManager::PlayPlaylistTrack(std::size_t index) {
    // Wraps past the last track: with 3 ids, index 3 gives 0. The list must not be empty here, as
    // the remainder by 0 is undefined; both callers check.
    playlistIndex_ = index % playlist_.size();
    // An id that cannot be played gives 0, which no voice has because numbers start at 1, so the
    // list ends there.
    playlistVoice_ = StartMusic(playlist_[playlistIndex_]);
}

void AudioManager::Stop(std::string_view id) {
    if (!Lookup(id)) return;
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.clip->id != id) return false;
        backend_.Stop(v.id, 0);
        return true;
    });
}

void AudioManager::StopCategory(std::string_view category, float fadeOut) {
    // A negative, infinite or NaN fade counts as an immediate stop.
    bool fade = std::isfinite(fadeOut) && fadeOut > 0;
    std::erase_if(voices_, [&](Voice& v) {
        if (v.clip->category != category || v.fading) return false;
        backend_.Stop(v.id, fade ? fadeOut : 0);
        if (!fade) return true;
        v.fading = true;
        // A fade never prolongs a clip: with 0.2 seconds left, a 1 second fade still ends after
        // 0.2. A loop gets its first finite end here.
        v.endsAt = std::min(v.endsAt, now_ + fadeOut);
        return false;
    });
}

bool AudioManager::IsPlaying(std::string_view id) const {
    if (!Lookup(id)) return false;
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.clip->id == id && now_ + kTimeTolerance < v.endsAt; });
}

float AudioManager::CategoryVolume(std::string_view category) const {
    auto it = volumes_.find(category);
    return it == volumes_.end() ? 1.0f : it->second;
}

void AudioManager::SetCategoryVolume(std::string_view category, float volume) {
    // Infinity and NaN silence the category. The value is kept even when nothing plays, for Start
    // to use later; fading voices are left to their fade.
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    volumes_.insert_or_assign(std::string(category), volume);
    for (const auto& v : voices_)
        if (v.clip->category == category && !v.fading) backend_.SetVolume(v.id, volume);
}

void AudioManager::Pause() {
    if (paused_) return;
    paused_ = true;
    backend_.Pause();
}

void AudioManager::Resume() {
    if (!paused_) return;
    paused_ = false;
    backend_.Resume();
}

void AudioManager::Update(float dt) {
    // Written as a negation so that a NaN frame time is refused too; it would spoil now_ for good.
    if (paused_ || !(dt > 0)) return;
    now_ += dt;
    // Finished voices are only forgotten: the back end has played them to their end by itself.
    bool trackEnded = false;
    std::erase_if(voices_, [&](const Voice& v) {
        bool over = now_ + kTimeTolerance >= v.endsAt;
        // A faded track does not count as ended, so fading out the music also ends the playlist.
        if (over && v.id == playlistVoice_ && !v.fading) trackEnded = true;
        return over;
    });
    // Waits until erase_if is done, because StartMusic erases from and appends to voices_ itself.
    if (trackEnded && !playlist_.empty()) PlayPlaylistTrack(playlistIndex_ + 1);
}

}  // namespace engine
