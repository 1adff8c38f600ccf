#pragma once
// A sprite: a named rectangle of a texture, in pixels from the texture's top-left corner, with its pivot
// (a fraction of the rectangle from its bottom-left corner, (0.5, 0.5) the centre), the pixels that make
// one world unit and its border (the edges an image drawn sliced keeps unstretched). A placeholder
// sprite stands in for a picture that is missing; the renderer draws it as a labelled shape of its size.

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Pixels of each edge of a sprite.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Sprite {
    static constexpr float kDefaultPixelsPerUnit = 100;  // 100 px = 1 unit at the 640 x 1136 layout
    static constexpr float kPlaceholderPixels = 100;     // width and height of a placeholder

    std::string name;
    std::string texture;
    Rect rect;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    SpriteBorder border;
    bool placeholder = false;

    // The native size in pixels.
    Vec2 PixelSize() const { return {rect.width, rect.height}; }
};

inline Sprite MakePlaceholderSprite(std::string name) {
    Sprite sprite;
    sprite.name = std::move(name);
    sprite.rect = {0, 0, Sprite::kPlaceholderPixels, Sprite::kPlaceholderPixels};
    sprite.placeholder = true;
    return sprite;
}

// What a lookup of `name` answers: `found`, or for a missing sprite a warning ("sprite not found: <name>")
// and, when lenient (headless content), a placeholder of that name instead of none.
std::shared_ptr<const Sprite> SpriteOrPlaceholder(std::shared_ptr<const Sprite> found, std::string_view name,
                                                  bool lenient);

}  // namespace engine
