#pragma once
// Reading the engine's small JSON catalogue files (skeleton data, audio catalogue, sprite sheets): the
// caller's loader turns a resource path into the file's text, and each catalogue parses that text.

#include "engine/core/Log.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads the text of a resource by its path; none when there is no such resource.
using CatalogueLoader = std::function<std::optional<std::string>(const std::string& path)>;

// Loads the text at `path` and hands it to `parse(text, path)`; a missing resource is logged as the
// error "<kind> not found: <path>" and parsed as nothing (`parse`'s result type, default-made).
template <class Parse>
auto LoadCatalogue(const std::string& path, const CatalogueLoader& loader, std::string_view kind, Parse&& parse) {
    std::optional<std::string> text = loader ? loader(path) : std::nullopt;
    if (!text) {
        Log::Error("{} not found: {}", kind, path);
        return decltype(parse(std::string_view(), path)){};
    }
    return parse(std::string_view(*text), path);
}

// Logs a problem of a catalogue file as the error "<kind> <path>: <problem>".
void CatalogueError(std::string_view kind, const std::string& path, std::string_view problem);

// Parses a catalogue's text, which must be a JSON object holding a list under `listKey`; anything else
// is logged ("not JSON", "no list of <listKey>") and answers none.
std::optional<nlohmann::json> ParseCatalogueJson(std::string_view text, std::string_view kind, const std::string& path,
                                                 const char* listKey);

// The text under `key` of a JSON object when it is a text that is not empty.
std::optional<std::string> NonEmptyText(const nlohmann::json& object, const char* key);

// A finite JSON number of at least `min`.
bool IsNumberFrom(const nlohmann::json& value, double min);

}  // namespace engine
