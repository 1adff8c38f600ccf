#pragma once
// An orthographic camera over the whole screen. It looks down the z axis from its position; the view
// is 2 * orthographicSize world units high and `Aspect()` times that wide. Screen points are pixels
// from the lower-left corner; viewport points run from (0, 0) there to (1, 1) at the upper right; the
// z of a viewport or screen point is the distance in front of the camera.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <string_view>

namespace engine {

class Camera final : public Behaviour {
    QV_COMPONENT(Camera)
public:
    float orthographicSize = 5.68f;
    Color backgroundColor{0, 0, 0, 1};
    float depth = 0;  // cameras draw in rising depth

    // The enabled camera tagged "MainCamera" (else the first enabled one), or null.
    static Camera* Main(Platform& platform);
    static Camera* Main();
    // The camera of the first active object tagged `tag` (found by tag, so also while a scene is still
    // waking and its cameras are not enabled yet), or null.
    static Camera* WithTag(std::string_view tag);

    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float size) { orthographicSize = size; }
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
};

}  // namespace engine
