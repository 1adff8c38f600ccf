#pragma once
// World-space drawing components. Renderers draw in the order of their sorting layer, then
// `sortingOrder`, then creation. A sprite renderer draws its sprite (a texture from "Atlases/" when
// the file exists, else a labelled placeholder of its size). A scene gives it its sprite by name from
// an atlas texture or as a picture by path, taken when it awakes unless code has set one:
//
//   { "type": "SpriteRenderer", "atlas": "map_atlas", "spriteName": "ball" }
//   { "type": "SpriteRenderer", "picture": "Textures/splash" }
//
// A mesh renderer draws a labelled
// rectangle for whatever component on its object answers RenderLabel (skeletons show their current
// animation); the trail renderer draws nothing.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <string>

namespace engine {

struct Sprite;

// A component that a mesh renderer can show as a labelled rectangle.
class RenderLabelSource {
public:
    virtual ~RenderLabelSource() = default;
    virtual std::string RenderLabel() const = 0;
    virtual Color RenderColor() const { return {}; }
};

class Renderer : public Behaviour {
    QV_COMPONENT(Renderer)
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    const std::string& SortingLayerName() const { return sortingLayerName; }
    void SetSortingLayerName(std::string name) { sortingLayerName = std::move(name); }
};

class SpriteRenderer final : public Renderer {
    QV_COMPONENT(SpriteRenderer)
public:
    std::string spriteName;  // shown on the placeholder until a sprite is set
    std::string atlas;       // the atlas texture whose sprite `spriteName` the scene gives it
    std::string picture;     // or the resource path of a picture
    Color color;
    Vec2 size{0, 0};         // world units; 0: the sprite's own size
    bool flipX = false;
    bool flipY = false;

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    // The drawn size in world units before the transform's scale.
    Vec2 DrawSize() const;

protected:
    void Awake() override;

private:
    std::shared_ptr<const Sprite> sprite_;
};

class MeshRenderer final : public Renderer {
    QV_COMPONENT(MeshRenderer)
public:
    Vec2 size{1, 1};  // world units of the placeholder
};

// The fading line behind a moving object. Nothing is drawn yet; Clear forgets the points so far (a ball
// placed somewhere else draws no line from where it was), and the number of clears is kept for tests.
class TrailRenderer final : public Behaviour {
    QV_COMPONENT(TrailRenderer)
public:
    float time = 0.3f;
    void Clear() { ++clearCount_; }
    int ClearCount() const { return clearCount_; }

private:
    int clearCount_ = 0;
};

}  // namespace engine
