#pragma once
// The sprites cut from one texture, read from a sprite-sheet file (the resource "Atlases/" + texture):
//
//   { "texture": "icon_atlas", "pixelsPerUnit": 100,
//     "sprites": [ { "name": "coin", "width": 64, "height": 64 },
//                  { "name": "gem", "x": 64, "y": 0, "width": 48, "height": 64, "pivot": [0.5, 0] },
//                  { "name": "panel", "x": 0, "y": 64, "width": 200, "height": 100, "border": [24, 24, 24, 40] } ] }
//
// "x", "y" (0: pixels from the page's top-left corner), "pivot" ([0.5, 0.5]), "border" ([left, bottom,
// right, top] pixels, none) and "pixelsPerUnit" (100) are optional. Sprite names are unique within a
// sheet. The page is the picture "Atlases/" + texture + ".png"; the build draws the game's pages and
// sheets from assets/art/sprites.jsonc.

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

class Platform;

// The sprite a scene names for a renderer or an image: the picture at the resource path `picture`
// ("Textures/splash") when given, else `name` from the sheet of the texture `atlas` ("map_atlas"); none
// when neither is given. One that cannot be found warns ("sprite not found: <name or path>") and is a
// placeholder when the platform's content is lenient.
std::shared_ptr<const Sprite> SceneSprite(Platform& platform, std::string_view atlas, std::string_view picture,
                                          std::string_view name);

}  // namespace engine
