/*
 * Works out where a drawn element is, whether a screen point hits it and which colour it shows, on
 * request, from its own fields and the objects above it. A hit test takes the screen point through
 * the canvas into world space, then checks that one point against the element and its masks. An
 * image takes its sprite from code or, failing that, from its scene names at Awake.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheet.h"

#include <algorithm>

namespace engine {

QV_DEFINE_COMPONENT(Graphic) {
    QV_FIELD(color);
    QV_FIELD(raycastTarget);
}

QV_DEFINE_COMPONENT(Image) {
    QV_BASE(Graphic);
    QV_FIELD(spriteName);
    QV_FIELD(atlas);
    QV_FIELD(picture);
    // "type" names the component in a scene.
    qvBuilder.Field("imageType", &Image::type);
    QV_FIELD(fillMethod);
    QV_FIELD(fillOrigin);
    QV_FIELD(fillAmount);
    QV_FIELD(preserveAspect);
}

QV_DEFINE_COMPONENT(Text) {
    QV_BASE(Graphic);
    QV_FIELD(text);
    QV_FIELD(fontSize);
    QV_FIELD(alignment);
    QV_FIELD(richText);
    QV_FIELD(lineSpacing);
    QV_FIELD(wrap);
}

QV_DEFINE_COMPONENT(Shadow) {
    QV_FIELD(effectColor);
    QV_FIELD(effectDistance);
    QV_FIELD(useGraphicAlpha);
}

QV_DEFINE_COMPONENT(Outline) { QV_BASE(Shadow); }

QV_DEFINE_COMPONENT(RectMask2D) {}

Vec2 AnchorFraction(TextAnchor anchor) {
    int i = static_cast<int>(anchor);
    // Values outside the enum fall back to the upper left. MiddleRight is 5: column 5 % 3 = 2
    // gives x 1, row 5 / 3 = 1 gives y 0.5.
    if (i < 0 || i > 8) i = 0;
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

RectTransform& Graphic::Rect() const { return static_cast<RectTransform&>(GetTransform()); }

Canvas* Graphic::GetCanvas() const { return GetComponentInParent<Canvas>(); }

Color Graphic::EffectiveColor() const {
    Color c = color;
    c.a *= CanvasGroup::AlphaOf(GetGameObject());
    return c;
}

namespace {
bool Inside(const RectTransform& rect, Vec3 world) {
    Vec3 local = rect.InverseTransformPoint(world);
    engine::Rect r = rect.GetRect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}
}  // namespace

bool Graphic::ContainsScreenPoint(Vec2 screen) const {
    auto* rect = GetTransform().As<RectTransform>();
    Canvas* canvas = GetCanvas();
    if (!rect || !canvas) return false;
    Vec3 world = canvas->ScreenToWorld(screen);
    if (!Inside(*rect, world)) return false;
    // The walk starts at the element itself, so a mask on its own object clips it too; a disabled
    // mask clips nothing.
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent()) {
        auto* mask = o->GetComponent<RectMask2D>();
        auto* maskRect = o->GetTransform().As<RectTransform>();
        if (mask && maskRect && mask->IsActiveAndEnabled() && !Inside(*maskRect, world)) return false;
    }
    return true;
}

void Image::Awake() {
    // A sprite set before Awake wins over the scene's names.
    if (!sprite_) SetSprite(SceneSprite(GetPlatform(), atlas, picture, spriteName));
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    sprite_ = std::move(sprite);
    if (sprite_) spriteName = sprite_->name;
}

void Image::SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (!sprite_) return;
    // A density of zero or less counts as the default, which avoids a division by zero. At twice
    // the default, 64 pixels give a size delta of 32.
    float ppu = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : Sprite::kDefaultPixelsPerUnit;
    Rect().SetSizeDelta(sprite_->PixelSize() * (Sprite::kDefaultPixelsPerUnit / ppu));
}

}  // namespace engine
