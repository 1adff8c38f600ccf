/*
 * Shared checks for catalogue files: text becomes a JSON document with a proven list, then callers
 * test single members with the two helpers, which answer without logging.
 */
#include "engine/scene/CatalogueFile.h"

#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

void CatalogueError(std::string_view kind, const std::string& path, std::string_view problem) {
    Log::Error("{} {}: {}", kind, path, problem);
}

std::optional<nlohmann::json> ParseCatalogueJson(std::string_view text, std::string_view kind, const std::string& path,
                                                 const char* listKey) {
    nlohmann::json doc = ParseJson(text);
    if (doc.is_discarded()) {
        CatalogueError(kind, path, "not JSON");
        return std::nullopt;
    }
    // The order matters: contains is asked before [], which would add a missing key to this
    // non-const document. An empty list passes.
    if (!doc.is_object() || !doc.contains(listKey) || !doc[listKey].is_array()) {
        CatalogueError(kind, path, fmt::format("no list of {}", listKey));
        return std::nullopt;
    }
    return doc;
}

std::optional<std::string> NonEmptyText(const nlohmann::json& object, const char* key) {
    // [] on a const object needs a key that exists, so contains guards it.
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return std::nullopt;
    std::string text = object[key].get<std::string>();
    if (text.empty()) return std::nullopt;
    return text;
}

bool IsNumberFrom(const nlohmann::json& value, double min) {
    // The type test comes first, since get<double> throws on a text.
    return value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= min;
}

}  // namespace engine
