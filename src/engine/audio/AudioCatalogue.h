#pragma once
// The catalogue of every sound the game plays, by audio id: its volume category ("Music" or "Sound"),
// its file (relative to the audio root; may be empty or missing, the game then plays silence), its
// length in seconds and whether it loops. Read from JSON:
//
//   { "clips": [ { "id": "BG_map", "category": "Music", "file": "music/BG_map.ogg", "length": 92.5, "loop": true },
//                { "id": "SFX_coin", "category": "Sound", "file": "sfx/SFX_coin.wav", "length": 0.4 } ] }

#include "engine/scene/CatalogueFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::string_view kMusicCategory = "Music";
inline constexpr std::string_view kSoundCategory = "Sound";

struct AudioClip {
    std::string id;
    std::string category;
    std::string file;
    float length = 0;
    bool loop = false;
};

class AudioCatalogue {
public:
    AudioCatalogue() = default;
    // Parses a file's text; logs the first problem as an error and answers none for a bad file.
    static std::optional<AudioCatalogue> Parse(std::string_view text, const std::string& path);
    static std::optional<AudioCatalogue> Load(const std::string& path, const CatalogueLoader& loader);

    const std::vector<AudioClip>& Clips() const { return clips_; }
    const AudioClip* Find(std::string_view id) const;

private:
    std::vector<AudioClip> clips_;
};

}  // namespace engine
