/*
 * Turns catalogue JSON into a list of clips, all or nothing: the first entry that breaks a rule is
 * reported and the whole text refused. Load hands Parse to the shared catalogue loader. Parse has
 * ReadClip check an entry and answer its problem as text, then appends the clip if there is none.
 */
#include "engine/audio/AudioCatalogue.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

namespace {

using nlohmann::json;

// Answers an empty string on success. `out` is filled along the way, so after a problem it is half
// filled and has to be dropped, as Parse does.
std::string ReadClip(const json& item, AudioClip& out) {
    auto id = NonEmptyText(item, "id");
    if (!id) return "a clip without an id";
    out.id = *id;
    if (!item.contains("category") || !item["category"].is_string() ||
        (item["category"] != kMusicCategory && item["category"] != kSoundCategory))
        return fmt::format("clip \"{}\" is neither \"Music\" nor \"Sound\"", out.id);
    out.category = item["category"].get<std::string>();
    if (item.contains("file")) {
        if (!item["file"].is_string()) return fmt::format("clip \"{}\" has a file that is not a text", out.id);
        out.file = item["file"].get<std::string>();
    }
    // Unlike file and loop, the length is required: AudioManager works out from it when a one-shot
    // ends.
    const json* length = item.contains("length") ? &item["length"] : nullptr;
    if (!length || !IsNumberFrom(*length, 0)) return fmt::format("clip \"{}\" has no valid length", out.id);
    out.length = length->get<float>();
    if (item.contains("loop")) {
        if (!item["loop"].is_boolean())
            return fmt::format("clip \"{}\" has a loop flag that is not true or false", out.id);
        out.loop = item["loop"].get<bool>();
    }
    return {};
}

}  // namespace

std::optional<AudioCatalogue> AudioCatalogue::Parse(std::string_view text, const std::string& path) {
    auto doc = ParseCatalogueJson(text, "audio catalogue", path, "clips");
    if (!doc) return std::nullopt;
    auto fail = [&](const std::string& problem) -> std::optional<AudioCatalogue> {
        CatalogueError("audio catalogue", path, problem);
        return std::nullopt;
    };
    AudioCatalogue catalogue;
    for (const auto& item : (*doc)["clips"]) {
        AudioClip clip;
        if (auto problem = ReadClip(item, clip); !problem.empty()) return fail(problem);
        // Asked before the clip is appended, otherwise it would find itself.
        if (catalogue.Find(clip.id)) return fail(fmt::format("clip \"{}\" listed twice", clip.id));
        catalogue.clips_.push_back(std::move(clip));
    }
    return catalogue;
}

std::optional<AudioCatalogue> AudioCatalogue::Load(const std::string& path, const CatalogueLoader& loader) {
    return LoadCatalogue(path, loader, "audio catalogue", Parse);
}

// A linear scan. The answer points into clips_, so it holds only while the catalogue lives and its
// list does not change.
const AudioClip* AudioCatalogue::Find(std::string_view id) const {
    for (const auto& clip : clips_)
        if (clip.id == id) return &clip;
    return nullptr;
}

}  // namespace engine
