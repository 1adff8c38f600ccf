#pragma once
// Pointer events of the interface. Each frame the pointer is ray cast over every canvas, topmost first
// (canvas sorting layer and order, then the later graphic in the hierarchy); the first hit takes the
// event and whatever lies beneath it gets nothing, so a full-screen image swallows every tap.
//
// Routing: a press goes to the nearest handler of the hit object or its ancestors; the release goes to
// the object that took the press, and a click follows when the release is over the same click handler
// and no drag began; a drag begins once the pointer moved `dragThreshold` pixels from the press, on
// the nearest drag handler; the press target hears an exit when the pointer leaves it or is released.
//
// The "EventSystem" object carries the component whose `dragThreshold` the routing uses (10 pixels
// when there is none).

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Systems.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Input;
class Platform;

struct PointerEventData {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;        // since the last drag event
    Vec2 scrollDelta;
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    GameObject* pointerCurrentRaycast = nullptr;
    bool dragging = false;
};

class PointerDownHandler { public: virtual ~PointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class PointerUpHandler { public: virtual ~PointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class PointerClickHandler { public: virtual ~PointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class PointerExitHandler { public: virtual ~PointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
class BeginDragHandler { public: virtual ~BeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class DragHandler { public: virtual ~DragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class EndDragHandler { public: virtual ~EndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
class ScrollHandler { public: virtual ~ScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

// Every graphic under `screen` that takes hits, topmost first.
std::vector<RaycastResult> RaycastUi(Platform& platform, Vec2 screen);

class EventSystem final : public Behaviour {
    QV_COMPONENT(EventSystem)
public:
    static constexpr int kDefaultDragThreshold = 10;
    int dragThreshold = kDefaultDragThreshold;  // pixels

    // The first enabled event system of the loaded scenes, or null.
    static EventSystem* Current(Platform& platform);

    int DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(int pixels) { dragThreshold = pixels; }
    std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
    // Whether the pointer is over any interface element now.
    bool IsPointerOverGameObject() const;
};

// The screen point at the centre of the active object `path` names (a path from a root, else a name):
// an interface object's rectangle, or a world object under the main camera. None when there is none.
std::optional<Vec2> ScreenCenterOfPath(Platform& platform, std::string_view path);

// The routing of the primary pointer to the interface: a system of the Input phase that runs right after
// the input's sampling (it makes the input before itself), and the scripted input's way to find where
// interface objects are. Every platform has one.
class PointerRouter final : public LoopSystem {
public:
    static PointerRouter& Of(Platform& platform);
    explicit PointerRouter(Platform& platform);

    GameObject* PressTarget() const { return press_.Get(); }
    bool Dragging() const { return dragging_; }

    void Run(LoopPhase phase, const Clock& clock) override;

private:
    void Down(Platform& platform, Vec2 at);
    void Move(Platform& platform, Vec2 at, int threshold);
    void Up(Platform& platform, Vec2 at);
    PointerEventData Data(Vec2 at) const;

    Platform& platform_;
    Input& input_;
    Ref<GameObject> press_, click_, drag_, hover_;
    Vec2 pressPosition_, lastPosition_;
    bool pressed_ = false, dragging_ = false, eligibleForClick_ = false;
};

}  // namespace engine
