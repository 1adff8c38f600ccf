#include "engine/render/SpriteSheet.h"

#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "engine/scene/Resources.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

namespace {

using nlohmann::json;

bool IsNumber(const json& v) { return IsNumberFrom(v, -HUGE_VAL); }

// Reads an optional number at least `min` (above it when `strict`); false when present but bad.
bool ReadNumber(const json& item, const char* key, float& out, double min, bool strict) {
    if (!item.contains(key)) return true;
    const json& v = item[key];
    if (!IsNumberFrom(v, min) || (strict && v.get<double>() == min)) return false;
    out = v.get<float>();
    return true;
}

std::string ReadSprite(const json& item, Sprite& out) {
    auto name = NonEmptyText(item, "name");
    if (!name) return "a sprite without a name";
    out.name = *name;
    if (!item.contains("width") || !item.contains("height") || !ReadNumber(item, "width", out.rect.width, 0, true) ||
        !ReadNumber(item, "height", out.rect.height, 0, true))
        return fmt::format("sprite \"{}\" has no valid size", out.name);
    if (!ReadNumber(item, "x", out.rect.x, 0, false) || !ReadNumber(item, "y", out.rect.y, 0, false))
        return fmt::format("sprite \"{}\" has a bad position", out.name);
    if (item.contains("border")) {
        const json& b = item["border"];
        bool ok = b.is_array() && b.size() == 4;
        for (std::size_t i = 0; ok && i < 4; ++i) ok = IsNumberFrom(b[i], 0);
        if (ok) out.border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
        if (!ok || out.border.left + out.border.right > out.rect.width || out.border.bottom + out.border.top > out.rect.height)
            return fmt::format("sprite \"{}\" has a bad border", out.name);
    }
    if (item.contains("pivot")) {
        const json& p = item["pivot"];
        if (!p.is_array() || p.size() != 2 || !IsNumber(p[0]) || !IsNumber(p[1]))
            return fmt::format("sprite \"{}\" has a bad pivot", out.name);
        out.pivot = {p[0].get<float>(), p[1].get<float>()};
    }
    return {};
}

}  // namespace

std::shared_ptr<const SpriteSheet> SpriteSheet::Parse(std::string_view text, const std::string& path) {
    auto doc = ParseCatalogueJson(text, "sprite sheet", path, "sprites");
    if (!doc) return nullptr;
    auto fail = [&](const std::string& problem) {
        CatalogueError("sprite sheet", path, problem);
        return nullptr;
    };
    auto texture = NonEmptyText(*doc, "texture");
    if (!texture) return fail("no texture name");
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->texture_ = *texture;
    float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
    if (!ReadNumber(*doc, "pixelsPerUnit", pixelsPerUnit, 0, true)) return fail("bad pixels per unit");
    for (const auto& item : (*doc)["sprites"]) {
        Sprite sprite;
        if (auto problem = ReadSprite(item, sprite); !problem.empty()) return fail(problem);
        if (sheet->Find(sprite.name)) return fail(fmt::format("sprite \"{}\" listed twice", sprite.name));
        sprite.texture = sheet->texture_;
        sprite.pixelsPerUnit = pixelsPerUnit;
        sheet->sprites_.push_back(std::make_shared<const Sprite>(std::move(sprite)));
    }
    return sheet;
}

std::shared_ptr<const SpriteSheet> SpriteSheet::Load(const std::string& path, const CatalogueLoader& loader) {
    return LoadCatalogue(path, loader, "sprite sheet", Parse);
}

std::shared_ptr<const Sprite> SpriteSheet::Find(std::string_view name) const {
    for (const auto& sprite : sprites_)
        if (sprite->name == name) return sprite;
    return nullptr;
}

std::shared_ptr<const Sprite> SpriteSheet::GetSprite(std::string_view name, bool lenient) const {
    return SpriteOrPlaceholder(Find(name), name, lenient);
}

std::shared_ptr<const Sprite> SceneSprite(Platform& platform, std::string_view atlas, std::string_view picture,
                                          std::string_view name) {
    const bool lenient = platform.Options().lenientContent;
    Resources& resources = platform.GetResources();
    if (!picture.empty()) return SpriteOrPlaceholder(resources.LoadTexture(picture), picture, lenient);
    if (atlas.empty()) return nullptr;
    auto sheet = resources.LoadSpriteSheet(atlas);
    return SpriteOrPlaceholder(sheet ? sheet->Find(name) : nullptr, name, lenient);
}

std::shared_ptr<const Sprite> SpriteOrPlaceholder(std::shared_ptr<const Sprite> found, std::string_view name,
                                                  bool lenient) {
    if (found) return found;
    Log::Warning("sprite not found: {}", name);
    return lenient ? std::make_shared<const Sprite>(MakePlaceholderSprite(std::string(name))) : nullptr;
}

}  // namespace engine
