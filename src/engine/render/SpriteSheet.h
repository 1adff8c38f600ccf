#pragma once
// The sprites cut from one texture, read from a sprite-sheet file (the resource "Atlases/" + texture):
//
//   { "texture": "icon_atlas", "pixelsPerUnit": 100,
//     "sprites": [ { "name": "coin", "width": 64, "height": 64 },
//                  { "name": "gem", "x": 64, "y": 0, "width": 48, "height": 64, "pivot": [0.5, 0] } ] }
//
// "x", "y" (0), "pivot" ([0.5, 0.5]) and "pixelsPerUnit" (100) are optional. Sprite names are unique
// within a sheet.

#include "engine/scene/CatalogueFile.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SpriteSheet {
public:
    // Parses a file's text; logs the first problem as an error and answers none for a bad file.
    static std::shared_ptr<const SpriteSheet> Parse(std::string_view text, const std::string& path);
    static std::shared_ptr<const SpriteSheet> Load(const std::string& path, const CatalogueLoader& loader);

    const std::string& Texture() const { return texture_; }
    const std::vector<std::shared_ptr<const Sprite>>& Sprites() const { return sprites_; }

    // The sprite of that name, or none.
    std::shared_ptr<const Sprite> Find(std::string_view name) const;
    // As Find, but a missing name logs a warning and, when lenient (headless content), answers a
    // placeholder of that name instead of none.
    std::shared_ptr<const Sprite> GetSprite(std::string_view name, bool lenient) const;

private:
    std::string texture_;
    std::vector<std::shared_ptr<const Sprite>> sprites_;
};

}  // namespace engine
