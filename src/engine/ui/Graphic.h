#pragma once
// Drawn interface elements on rect transforms: the base with colour and hit flag, images and text
// labels. Colour, alpha and fill have plain setters so tweens can drive them.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <string>

namespace engine {

class Canvas;
class RectTransform;
struct Sprite;

// Where content sits in a box, also for layout groups.
enum class TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// The fractions (0 left/bottom, 1 right/top) of an anchor.
Vec2 AnchorFraction(TextAnchor anchor);

class Graphic : public Behaviour {
    QV_COMPONENT(Graphic)
public:
    Color color;
    bool raycastTarget = true;  // takes presses and taps

    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    RectTransform& Rect() const;
    // The nearest canvas above (or on) its object, or null.
    Canvas* GetCanvas() const;
    // Its colour with the alphas of the canvas groups above it.
    Color EffectiveColor() const;
    // Whether a screen point falls inside its rectangle (and inside the masks above it).
    bool ContainsScreenPoint(Vec2 screen) const;
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image final : public Graphic {
    QV_COMPONENT(Image)
public:
    std::string spriteName;  // the sprite by name, drawn as a labelled placeholder until one is set
    std::string atlas;       // the scene's sprite: `spriteName` of this atlas texture, taken at Awake
    std::string picture;     // or the picture at this resource path (as SpriteRenderer)
    ImageType type = ImageType::Simple;  // "imageType" in scenes
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;      // 0: from the left / bottom / top of a radial fill, 1: the other end
    float fillAmount = 1;
    bool preserveAspect = false;

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    const std::string& SpriteName() const { return spriteName; }
    float FillAmount() const { return fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float value);
    // Sizes its rectangle to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();

protected:
    void Awake() override;

private:
    std::shared_ptr<const Sprite> sprite_;
};

// A text label. Rich text (see RichText.h) is on by default; `fontSize` is in canvas units.
class Text final : public Graphic {
    QV_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1;
    // Words that would pass the rectangle's width go to the next line (new lines always break).
    bool wrap = false;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
};

// A copy of a label drawn behind it, offset by `effectDistance` (canvas units), in `effectColor`.
class Shadow : public Behaviour {
    QV_COMPONENT(Shadow)
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    bool useGraphicAlpha = true;

    const Color& EffectColor() const { return effectColor; }
    void SetEffectColor(const Color& value) { effectColor = value; }
};

// Copies on four sides of a label.
class Outline final : public Shadow {
    QV_COMPONENT(Outline)
};

// Clips the graphics below it (hits and drawing) to its rectangle; scroll views put it on their viewport.
class RectMask2D final : public Behaviour {
    QV_COMPONENT(RectMask2D)
};

}  // namespace engine
