/*
 * Registers the fields of the drawing components and gives a sprite renderer its sprite and its
 * size. Awake looks the sprite up from the scene's names unless SetSprite was called before.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/Platform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheet.h"

namespace engine {

QV_DEFINE_COMPONENT(Renderer) {
    QV_FIELD(sortingLayerName);
    QV_FIELD(sortingOrder);
}

QV_DEFINE_COMPONENT(SpriteRenderer) {
    QV_BASE(Renderer);
    QV_FIELD(spriteName);
    QV_FIELD(atlas);
    QV_FIELD(picture);
    QV_FIELD(color);
    QV_FIELD(size);
    QV_FIELD(flipX);
    QV_FIELD(flipY);
}

QV_DEFINE_COMPONENT(MeshRenderer) {
    QV_BASE(Renderer);
    QV_FIELD(size);
}

QV_DEFINE_COMPONENT(TrailRenderer) { QV_FIELD(time); }

void SpriteRenderer::Awake() {
    if (!sprite_) SetSprite(SceneSprite(GetPlatform(), atlas, picture, spriteName));
}

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    // Clearing the sprite keeps the old name.
    if (sprite_) spriteName = sprite_->name;
}

Vec2 SpriteRenderer::DrawSize() const {
    // Both sides must be set for `size` to count; with one at zero the sprite decides.
    if (size.x > 0 && size.y > 0) return size;
    if (sprite_) {
        // Guards the division: 64 x 32 pixels at 100 per unit give 0.64 x 0.32 units.
        float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : Sprite::kDefaultPixelsPerUnit;
        return sprite_->PixelSize() * (1 / ppu);
    }
    return {Sprite::kPlaceholderPixels / Sprite::kDefaultPixelsPerUnit, Sprite::kPlaceholderPixels / Sprite::kDefaultPixelsPerUnit};
}

}  // namespace engine
