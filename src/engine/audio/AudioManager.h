#pragma once
// The audio toolkit: plays the catalogue's sounds by audio id through a back end, with one volume per
// category ("Music", "Sound"; 1 until set) and a single music channel. It keeps its own clock, advanced
// by Update with the real frame time, and knows from the catalogue's lengths what still plays: a
// one-shot plays for its length, a looping clip until stopped, a fading one until its fade ends.
// Pause holds every sound (and that clock) until Resume. An id missing from the catalogue is logged as
// a warning and does nothing; when lenient (headless content) Play and PlayMusic then play a silent
// placeholder of that id and length 0 instead, so the back end still hears what the game asked for.
//
// The music playlist plays its ids one after another on the music channel, starting over after the
// last. A track that loops holds the channel; any other music, or stopping the track, ends the list.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioCatalogue.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioManager {
public:
    // The back end must outlive the manager.
    AudioManager(AudioCatalogue catalogue, AudioBackend& backend);
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    const AudioCatalogue& Catalogue() const { return catalogue_; }
    bool IsLenient() const { return lenient_; }
    void SetLenient(bool lenient) { lenient_ = lenient; }

    // Plays a clip once more (a sound may play several times at once).
    void Play(std::string_view id);
    // Starts a clip on the music channel from its beginning, stopping the music that played.
    void PlayMusic(std::string_view id);
    // Stops every voice of that id.
    void Stop(std::string_view id);
    // Stops every voice of the category, fading out over `fadeOut` seconds (at once when 0).
    void StopCategory(std::string_view category, float fadeOut);
    bool IsPlaying(std::string_view id) const;

    void SetMusicPlaylist(std::vector<std::string> ids) { playlist_ = std::move(ids); }
    const std::vector<std::string>& MusicPlaylist() const { return playlist_; }
    // Starts the playlist at its first id (an empty list logs a warning and plays nothing).
    void PlayMusicPlaylist();

    float CategoryVolume(std::string_view category) const;
    // Volume 0..1 (clamped); voices of the category that play follow at once.
    void SetCategoryVolume(std::string_view category, float volume);

    void Pause();
    void Resume();
    bool IsPaused() const { return paused_; }

    void Update(float dt);

private:
    struct Voice {
        AudioBackend::Voice id;
        const AudioClip* clip;
        bool music;
        double endsAt;  // infinite while a looping clip plays
        bool fading;
    };

    const AudioClip* Lookup(std::string_view id) const;
    // The clip to play for `id`: the catalogue's, a placeholder when lenient, or none.
    const AudioClip* ClipToPlay(std::string_view id, std::string_view placeholderCategory);
    // Answers the new voice.
    AudioBackend::Voice Start(const AudioClip& clip, bool music);
    // Starts music; answers its voice, or 0 when nothing plays.
    AudioBackend::Voice StartMusic(std::string_view id);
    void PlayPlaylistTrack(std::size_t index);

    AudioCatalogue catalogue_;
    AudioBackend& backend_;
    std::vector<Voice> voices_;
    std::map<std::string, float, std::less<>> volumes_;
    std::map<std::string, AudioClip, std::less<>> placeholders_;  // by id; voices point into it
    AudioBackend::Voice nextVoice_ = 1;
    std::vector<std::string> playlist_;
    std::size_t playlistIndex_ = 0;
    AudioBackend::Voice playlistVoice_ = 0;  // the playlist's track while it plays
    double now_ = 0;
    bool paused_ = false;
    bool lenient_ = false;
};

}  // namespace engine
