/*
 * Finds the camera to draw with and converts points between world, viewport and screen space. The
 * viewport is the middle step: world to screen and back each chain two conversions through it. The
 * pixel size is read from the platform's screen on each call and not stored.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/Platform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/core/Transform.h"

namespace engine {

QV_DEFINE_COMPONENT(Camera) {
    QV_FIELD(orthographicSize);
    QV_FIELD(backgroundColor);
    QV_FIELD(depth);
}

Camera* Camera::Main() { return Main(Platform::Current()); }

Camera* Camera::WithTag(std::string_view tag) {
    GameObject* object = GameObject::FindWithTag(tag);
    // Only the object found is looked at: if it has no camera, the answer is null.
    return object ? object->GetComponent<Camera>() : nullptr;
}

Camera* Camera::Main(Platform& platform) {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    for (const Scene& scene : platform.GetScenes().LoadedScenes()) {
        for (GameObject* root : scene.RootObjects()) {
            // The callback answers false once a tagged camera is held; until then the first
            // enabled camera is kept as the fallback.
            root->Visit(false, [&](const GameObject& o) {
                for (Camera* c : o.GetComponents<Camera>()) {
                    if (!c->IsActiveAndEnabled()) continue;
                    if (!first) first = c;
                    if (!tagged && o.CompareTag("MainCamera")) tagged = c;
                }
                return tagged == nullptr;
            });
            if (tagged) return tagged;
        }
    }
    return first;
}

int Camera::PixelWidth() const { return Screen::Of(GetPlatform()).Width(); }
int Camera::PixelHeight() const { return Screen::Of(GetPlatform()).Height(); }
// Cast before dividing, as 1920 / 1080 in integers would give 1.
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 c = GetTransform().Position();
    float h = orthographicSize * 2, w = h * Aspect();
    // With orthographicSize 5 the view is 10 high, so a point 2.5 above the camera gets y 0.75.
    // Only the camera's position counts, not its rotation.
    return {(world.x - c.x) / w + 0.5f, (world.y - c.y) / h + 0.5f, world.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Vec3 c = GetTransform().Position();
    float h = orthographicSize * 2, w = h * Aspect();
    // Exact inverse of WorldToViewportPoint: y 0.75 leads back to 2.5 above the camera.
    return {c.x + (v.x - 0.5f) * w, c.y + (v.y - 0.5f) * h, c.z + v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    return {s.x / static_cast<float>(PixelWidth()), s.y / static_cast<float>(PixelHeight()), s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

}  // namespace engine
