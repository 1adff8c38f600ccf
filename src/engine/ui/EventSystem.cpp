/*
 * Finds which interface object lies under the pointer and delivers press, drag, release, click,
 * exit and scroll events to handlers on it or above it. Run drives this in the input phase: it
 * lays out the canvases, then calls Down, Move and Up in that order, so a tap that starts and ends
 * within one frame still gives a full click. Down fixes the targets for the whole gesture in
 * press_, click_, drag_ and hover_; Move and Up send to those rather than to whatever is under the
 * pointer later, and Up clears them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

QV_DEFINE_COMPONENT(EventSystem) { QV_FIELD(dragThreshold); }

// Lists hits topmost first by walking both canvases and graphics against the drawing order. It
// tests rects as they stand, so Run and IsPointerOverGameObject lay out the canvases beforehand.
std::vector<RaycastResult> RaycastUi(Platform& platform, Vec2 screen) {
    std::vector<RaycastResult> hits;
    auto canvases = Canvas::SortedCanvases(platform);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        auto graphics = Canvas::GraphicsOf(*canvas);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            if (!graphic->raycastTarget || !graphic->IsActiveAndEnabled()) continue;
            if (!CanvasGroup::AllowsRaycasts(graphic->GetGameObject())) continue;
            if (!graphic->ContainsScreenPoint(screen)) continue;
            hits.push_back({&graphic->GetGameObject(), graphic, canvas});
        }
    }
    return hits;
}

EventSystem* EventSystem::Current(Platform& platform) {
    for (EventSystem* e : FindActiveComponents<EventSystem>(platform))
        if (e->IsActiveAndEnabled()) return e;
    return nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const { return RaycastUi(GetPlatform(), screen); }

bool EventSystem::IsPointerOverGameObject() const {
    Canvas::ForceUpdateCanvases(GetPlatform());
    return !RaycastAll(Input::Of(GetPlatform()).PointerScreenPosition()).empty();
}

// ---- routing ----------------------------------------------------------------------------------------

namespace {

// The nearest enabled handler of kind H on `start` or its ancestors.
template <class H>
H* FindHandler(GameObject* start, GameObject** owner = nullptr) {
    for (GameObject* o = start; o; o = o->Parent()) {
        if (!o->ActiveInHierarchy()) continue;
        // Handlers are interfaces beside Behaviour, hence the dynamic cast. Only the first enabled
        // one on an object is found, so a Button and a PointerTrigger on one object do not both
        // get a click; component order decides.
        for (const auto& c : o->Components()) {
            auto* b = c->As<Behaviour>();
            H* h = dynamic_cast<H*>(c.get());
            if (h && b && b->IsActiveAndEnabled()) {
                if (owner) *owner = o;
                return h;
            }
        }
    }
    return nullptr;
}

template <class H>
GameObject* HandlerObject(GameObject* start) {
    GameObject* owner = nullptr;
    FindHandler<H>(start, &owner);
    return owner;
}

// Calls `call` on the handler of kind H on exactly `target`.
template <class H, class F>
void Send(GameObject* target, F call) {
    if (!target || !target->IsAlive()) return;
    // FindHandler climbs to ancestors; comparing the owner drops the event when the target's own
    // handler has been disabled meanwhile, rather than handing it to a parent.
    if (H* h = FindHandler<H>(target); h && HandlerObject<H>(target) == target) {
        // Caught here so that a handler throwing a std::exception does not stop the later events
        // of the gesture or keep Up from clearing its state.
        try {
            call(*h);
        } catch (const std::exception& e) {
            Log::Error("pointer event of \"{}\" failed: {}", target->Name(), e.what());
        }
    }
}

GameObject* TopHit(Platform& platform, Vec2 at) {
    auto hits = RaycastUi(platform, at);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

}  // namespace

PointerEventData PointerRouter::Data(Vec2 at) const {
    PointerEventData e;
    e.position = at;
    e.pressPosition = pressPosition_;
    // Move advances lastPosition_ only while dragging, so before a drag this is the distance from
    // the press point.
    e.delta = at - lastPosition_;
    e.pointerPress = press_.Get();
    e.pointerDrag = drag_.Get();
    e.dragging = dragging_;
    return e;
}

std::optional<Vec2> ScreenCenterOfPath(Platform& platform, std::string_view path) {
    GameObject* target = platform.GetScenes().FindPath(path, false);
    if (!target) target = platform.GetScenes().Find(path);
    if (!target) return std::nullopt;
    Canvas::ForceUpdateCanvases(platform);
    return Canvas::ScreenCenterOf(*target);
}

PointerRouter& PointerRouter::Of(Platform& platform) {
    if (PointerRouter* r = platform.GetSystems().Find<PointerRouter>()) return *r;
    return platform.GetSystems().Add<PointerRouter>({LoopPhase::Input}, platform);
}

PointerRouter::PointerRouter(Platform& platform) : platform_(platform), input_(Input::Of(platform)) {
    // Lets scripted input name an object by path and get its current screen centre.
    input_.Script().SetLocator([&platform](std::string_view path) { return ScreenCenterOfPath(platform, path); });
}

void PointerRouter::Run(LoopPhase, const Clock&) {
    Platform& platform = platform_;
    Input& input = input_;
    // An idle pointer hits nothing: the interface is laid out only for a frame that routes something.
    const Vec2 scroll = input.ScrollDelta();
    if (!input.PointerDownThisFrame() && !pressed_ && !input.PointerUpThisFrame() && scroll.x == 0 && scroll.y == 0)
        return;
    Canvas::ForceUpdateCanvases(platform);
    EventSystem* system = EventSystem::Current(platform);
    // Routing works without an EventSystem in the scene; only the threshold then comes from the
    // default.
    int threshold = system ? system->dragThreshold : EventSystem::kDefaultDragThreshold;

    if (input.PointerDownThisFrame()) Down(platform, input.PointerDownPosition());
    if (pressed_) Move(platform, input.PointerScreenPosition(), threshold);
    if (input.PointerUpThisFrame()) Up(platform, input.PointerScreenPosition());
    if (scroll.x != 0 || scroll.y != 0) {
        GameObject* hit = TopHit(platform, input.PointerScreenPosition());
        GameObject* target = HandlerObject<ScrollHandler>(hit);
        PointerEventData e = Data(input.PointerScreenPosition());
        e.scrollDelta = scroll;
        e.pointerCurrentRaycast = hit;
        Send<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(e); });
    }
}

void PointerRouter::Down(Platform& platform, Vec2 at) {
    GameObject* hit = TopHit(platform, at);
    pressed_ = true;
    dragging_ = false;
    eligibleForClick_ = true;
    pressPosition_ = lastPosition_ = at;
    GameObject* down = HandlerObject<PointerDownHandler>(hit);
    click_ = HandlerObject<PointerClickHandler>(hit);
    // Without a press handler the click target stands in, so pointerPress is still set and that
    // object hears OnPointerUp if it handles it.
    press_ = down ? down : click_.Get();
    drag_ = HandlerObject<BeginDragHandler>(hit);
    if (!drag_) drag_ = HandlerObject<DragHandler>(hit);
    hover_ = HandlerObject<PointerExitHandler>(hit);
    PointerEventData e = Data(at);
    e.pointerCurrentRaycast = hit;
    Send<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void PointerRouter::Move(Platform& platform, Vec2 at, int threshold) {
    // The exit goes out once per press: hover_ is cleared, and coming back over the object does
    // not arm it again.
    if (hover_) {
        GameObject* now = HandlerObject<PointerExitHandler>(TopHit(platform, at));
        if (now != hover_.Get()) {
            PointerEventData e = Data(at);
            Send<PointerExitHandler>(hover_.Get(), [&](PointerExitHandler& h) { h.OnPointerExit(e); });
            hover_ = nullptr;
        }
    }
    if (!drag_) return;
    Vec2 d = at - pressPosition_;
    // With threshold 10, a press at (100, 100) and a pointer at (106, 108) give a distance of
    // exactly 10, which starts the drag with delta (6, 8).
    if (!dragging_ && std::hypot(d.x, d.y) >= static_cast<float>(threshold)) {
        dragging_ = true;
        PointerEventData e = Data(at);
        e.delta = at - pressPosition_;
        Send<BeginDragHandler>(drag_.Get(), [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
        // A drag ends the press: no click, and the press target hears its release now.
        if (press_.Get() != drag_.Get()) {
            Send<PointerUpHandler>(press_.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
            // Cleared so that Up does not send a second release.
            press_ = nullptr;
        }
        eligibleForClick_ = false;
        // If the pointer has moved, the first OnDrag follows in this same call and carries the
        // whole way from the press point, so no motion is lost to the threshold.
        lastPosition_ = pressPosition_;
    }
    if (dragging_ && (at.x != lastPosition_.x || at.y != lastPosition_.y)) {
        PointerEventData e = Data(at);
        Send<DragHandler>(drag_.Get(), [&](DragHandler& h) { h.OnDrag(e); });
        lastPosition_ = at;
    }
}

void PointerRouter::Up(Platform& platform, Vec2 at) {
    GameObject* hit = TopHit(platform, at);
    PointerEventData e = Data(at);
    e.pointerCurrentRaycast = hit;
    Send<PointerUpHandler>(press_.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    // Compares handler objects, not hits, so pressing a button's label and releasing on its
    // background still clicks.
    if (eligibleForClick_ && click_ && HandlerObject<PointerClickHandler>(hit) == click_.Get())
        Send<PointerClickHandler>(click_.Get(), [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    if (dragging_) Send<EndDragHandler>(drag_.Get(), [&](EndDragHandler& h) { h.OnEndDrag(e); });
    // A release also counts as an exit, unless Move has already sent it.
    if (hover_) Send<PointerExitHandler>(hover_.Get(), [&](PointerExitHandler& h) { h.OnPointerExit(e); });
    press_ = click_ = drag_ = hover_ = nullptr;
    pressed_ = dragging_ = eligibleForClick_ = false;
}

}  // namespace engine
