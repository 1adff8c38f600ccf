#pragma once
// The root of an interface: a rectangle of canvas units scaled to the screen. The canvas is laid out
// for a reference resolution (640 x 1136); `ScaleFactor()` is screen pixels per canvas unit, blending
// the width and height ratios by `matchWidthOrHeight` (0: width, 1: height) in log space.
//
// With a camera (screen space - camera) the canvas stands in the world in front of it, scaled so that
// its world size equals the camera's view: at 640 x 1136 with orthographic size 5.68 one canvas unit
// is 0.01 world units. Without one (overlay, or a camera not set yet) world units are screen pixels.
//
// Canvases draw and take hits in the order of their sorting layer, then `sortingOrder`; a nested
// canvas sorts on its own only with `overrideSorting`.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/loop/Systems.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class Graphic;
class Platform;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas final : public Behaviour {
    QV_COMPONENT(Canvas)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    Vec2 referenceResolution{640, 1136};
    float matchWidthOrHeight = 0;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;

    Camera* WorldCamera() const { return worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);
    // The camera it is drawn with, or null for screen pixels.
    Camera* RenderCamera() const;
    float ScaleFactor() const;
    // This canvas when it is a root, else the nearest root above it.
    Canvas* RootCanvas() const;
    bool IsRootCanvas() const;
    // The canvas whose sorting applies to this one (itself when root or overriding).
    const Canvas& SortingCanvas() const;
    RectTransform& Rect() const;

    // Screen pixels <-> world points on the canvas plane.
    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;

    // Places and sizes a root canvas for the current screen and camera.
    void Refresh();

    // Every root canvas refreshed, then every layout group laid out (parents first).
    static void ForceUpdateCanvases(Platform& platform);
    // The enabled sorting canvases of the loaded scenes, bottom first.
    static std::vector<Canvas*> SortedCanvases(Platform& platform);
    // The graphics that belong to `canvas`'s sorting group, in drawing order.
    static std::vector<Graphic*> GraphicsOf(const Canvas& canvas);
    // The active objects of `canvas`'s sorting group in drawing order (hierarchy order, leaving out
    // nested canvases that sort on their own).
    static void VisitObjects(const Canvas& canvas, const std::function<void(const GameObject&)>& visit);
    // The screen point at the centre of an interface object's rectangle (or of a world object under
    // the main camera).
    static Vec2 ScreenCenterOf(const GameObject& object);

    void Awake() override;
    void OnEnable() override { Refresh(); }
};

// The order of sorting layers by name ("Default", then "UI"; content may list others in
// "settings/sorting_layers.json" as { "layers": ["Default", "Board", "UI"] }). Unknown names sort as
// "Default".
class SortingLayers final : public LoopSystem {
public:
    static SortingLayers& Of(Platform& platform);
    explicit SortingLayers(Platform& platform);
    int Order(std::string_view name) const;
    const std::vector<std::string>& Names() const { return names_; }
    void Run(LoopPhase, const Clock&) override {}

private:
    std::vector<std::string> names_{"Default", "UI"};
};

// Every component of type T on the active objects of the loaded scenes, in scene and hierarchy order.
template <class T>
std::vector<T*> FindActiveComponents(Platform& platform);

}  // namespace engine

#include "engine/core/GameObject.h"
#include "engine/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

template <class T>
std::vector<T*> engine::FindActiveComponents(Platform& platform) {
    std::vector<T*> out;
    for (const Scene& scene : platform.GetScenes().LoadedScenes())
        for (GameObject* root : scene.RootObjects())
            for (T* c : root->GetComponentsInChildren<T>()) out.push_back(c);
    return out;
}
