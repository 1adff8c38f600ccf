/*
 * Reads content files below one root folder and keeps the object templates built from them. The
 * text and JSON readers all go through ReadFile, which asks Locate for the path; failure comes
 * back as an empty optional or null. Load builds a template once, gives it to the private
 * templates_ scene and caches it by path until Clear.
 */
#include "engine/Resources.h"

#include "engine/ContentLoader.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectLifecycle.h"
#include "engine/Platform.h"
#include "engine/Scene.h"

#include <fstream>
#include <sstream>

namespace engine {

Resources::Resources(Platform& platform, std::filesystem::path root)
    : platform_(platform), root_(std::move(root)), templates_(std::make_shared<SceneData>()) {
    templates_->name = "Templates";
}

// Clear reaches the platform's lifecycle, so that must still exist here.
Resources::~Resources() { Clear(); }

// Refuses empty and absolute names and those that climb out of the root. The check is on the
// normalised form: "a/../b.json" passes as "b.json", while "a/../../b.json" becomes "../b.json"
// and is refused.
std::optional<std::filesystem::path> Resources::Locate(std::string_view file) const {
    std::filesystem::path relative{std::string(file)};
    if (file.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative.lexically_normal())
        if (part == "..") return std::nullopt;
    return root_ / relative;
}

std::optional<std::string> Resources::ReadFile(std::string_view file) const {
    auto path = Locate(file);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<nlohmann::json> Resources::LoadJsonFile(std::string_view file) const {
    auto text = ReadFile(file);
    if (!text) return std::nullopt;
    // The false turns parse exceptions off; bad input gives a discarded value instead.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("{} is not valid JSON", file);
        return std::nullopt;
    }
    return doc;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) const {
    return LoadJsonFile(std::string(path) + ".json");
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    // The first hit wins, so "notes" finds notes.txt before notes.json, and the bare name is tried
    // last.
    for (const char* ext : {".txt", ".json", ""})
        if (auto text = ReadFile(std::string(path) + ext)) return text;
    return std::nullopt;
}

GameObject* Resources::Load(std::string_view path) {
    std::string key(path);
    // An entry that tests false is passed over, and the template is built again.
    if (auto it = cache_.find(key); it != cache_.end() && it->second) return it->second.Get();
    auto doc = LoadJson(path);
    if (!doc) return nullptr;
    auto roots = ContentLoader(platform_).Build(*doc, key + ".json");
    if (roots.size() != 1) {
        if (!roots.empty()) Log::Error("{}.json: a template needs exactly one root object", key);
        return nullptr;
    }
    // Taken before the move below, which empties roots.front().
    GameObject* root = roots.front().get();
    platform_.GetLifecycle().AttachRoot(*templates_, std::move(roots.front()));
    // Only successes are cached, so a failed path is read again on the next call.
    cache_[key] = root;
    return root;
}

void Resources::Clear() {
    cache_.clear();
    ObjectLifecycle& lifecycle = platform_.GetLifecycle();
    while (!templates_->roots.empty()) lifecycle.DestroyNow(*templates_->roots.back());
}

}  // namespace engine
