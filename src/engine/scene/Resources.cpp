/*
 * Reads files below one root directory and turns them into text, JSON, template objects, sprites
 * and sprite sheets. ReadFile has the name checked by LocateUnder before it opens anything, and
 * the other loaders build on it. Built templates are owned by templates_, a scene record of its
 * own, while cache_ only refers to them by path. The destructor runs Clear, which uses the
 * platform's lifecycle, so that must still exist then.
 */
#include "engine/scene/Resources.h"

#include "engine/scene/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheet.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace engine {

namespace {

// Width and height from the header of a PNG file (the IHDR chunk that must come first), or none.
std::optional<Vec2> PngSize(std::string_view data) {
    static constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
    // The 24 bytes are the signature (8), the chunk's length and type (4 each), the width and the
    // height (4 each), so the reads at 16 and 20 stay within the data.
    if (data.size() < 24 || data.substr(0, 8) != kSignature || data.substr(12, 4) != "IHDR") return std::nullopt;
    const auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // The cast keeps bytes of 0x80 and above from being sign-extended. The bytes 00 00 02 80
        // give 2 * 256 + 128 = 640.
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(data[at + i]);
        return v;
    };
    const std::uint32_t width = be32(16), height = be32(20);
    // Up to 1 << 24 a float holds every whole number exactly, so the conversion below does not
    // round.
    if (width == 0 || height == 0 || width > 1u << 24 || height > 1u << 24) return std::nullopt;
    return Vec2{static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace

Resources::Resources(Platform& platform, std::filesystem::path root)
    : platform_(platform), root_(std::move(root)), templates_(std::make_shared<SceneData>()) {
    templates_->name = "Templates";
}

Resources::~Resources() { Clear(); }

std::optional<std::filesystem::path> LocateUnder(const std::filesystem::path& root, std::string_view file) {
    std::filesystem::path relative{std::string(file)};
    // Joining a rooted path would drop root or part of it. The root name is tested separately
    // because on Windows "C:a" has one without being absolute.
    if (file.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return std::nullopt;
    // Normalising first lets inner steps cancel out: "a/../b.json" becomes "b.json" and passes,
    // while "a/../../b.json" becomes "../b.json" and is refused.
    for (const auto& part : relative.lexically_normal())
        if (part == "..") return std::nullopt;
    return root / relative;
}

std::optional<std::string> Resources::ReadFile(std::string_view file) const {
    auto path = Locate(file);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path->c_str(), "rb"), &std::fclose);
    if (!in) return std::nullopt;
    std::string text(std::filesystem::file_size(*path, ec), '\0');
    if (ec) text.clear();
    // Trimmed to what was really read, in case the file has shrunk since its size was taken.
    text.resize(std::fread(text.data(), 1, text.size(), in.get()));
    char rest[4096];  // a file that grew since its size was read
    for (std::size_t n; (n = std::fread(rest, 1, sizeof rest, in.get())) > 0;) text.append(rest, n);
    return text;
}

std::optional<nlohmann::json> Resources::LoadJsonFile(std::string_view file) const {
    auto text = ReadFile(file);
    if (!text) return std::nullopt;
    auto doc = ParseJson(*text);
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
    // The first file that can be read wins, even an empty one, since only its presence is tested.
    for (const char* ext : {".txt", ".json", ""})
        if (auto text = ReadFile(std::string(path) + ext)) return text;
    return std::nullopt;
}

GameObject* Resources::Load(std::string_view path) {
    std::string key(path);
    // A cached reference whose template has been destroyed tests false, and the file is then built
    // again.
    if (auto it = cache_.find(key); it != cache_.end() && it->second) return it->second.Get();
    auto doc = LoadJson(path);
    if (!doc) return nullptr;
    auto roots = ContentLoader(platform_).Build(*doc, key + ".json");
    ReleaseJson(*doc);
    if (roots.size() != 1) {
        if (!roots.empty()) Log::Error("{}.json: a template needs exactly one root object", key);
        return nullptr;
    }
    // The pointer is taken before the move empties the owning one.
    GameObject* root = roots.front().get();
    platform_.GetLifecycle().AttachRoot(*templates_, std::move(roots.front()));
    cache_[key] = root;
    return root;
}

std::shared_ptr<const Sprite> Resources::LoadTexture(std::string_view path) {
    std::string key(path);
    // Only successes are kept, so a missing or unreadable picture is looked for again on each
    // call, whereas LoadSpriteSheet stores a null result as well.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    auto data = ReadFile(key + ".png");
    if (!data) return nullptr;
    auto size = PngSize(*data);
    if (!size) {
        Log::Error("{}.png is not a PNG picture", key);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    // "Textures/splash" gives "splash". Without a slash rfind returns npos, and adding 1 wraps to
    // 0, so the whole key is the name.
    sprite->name = key.substr(key.rfind('/') + 1);
    sprite->texture = key;
    sprite->rect = {0, 0, size->x, size->y};
    textures_[key] = sprite;
    return sprite;
}

std::shared_ptr<const SpriteSheet> Resources::LoadSpriteSheet(std::string_view texture) {
    std::string key(texture);
    if (auto it = sheets_.find(key); it != sheets_.end()) return it->second;
    auto sheet = SpriteSheet::Load("Atlases/" + key, [this](const std::string& path) { return LoadText(path); });
    sheets_[key] = sheet;
    return sheet;
}

// Sprites and sheets that callers still hold outlive this through their shared pointers, but
// templates are destroyed. The loop relies on DestroyNow to take each object out of roots.
void Resources::Clear() {
    cache_.clear();
    textures_.clear();
    sheets_.clear();
    ObjectLifecycle& lifecycle = platform_.GetLifecycle();
    while (!templates_->roots.empty()) lifecycle.DestroyNow(*templates_->roots.back());
}

}  // namespace engine
