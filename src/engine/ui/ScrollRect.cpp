/*
 * Moves a content rectangle inside a viewport and keeps scroll bars in step with it. Drags, wheel
 * steps, bar changes, SetNormalizedPosition and the motion in LateUpdate go through MoveContent,
 * which applies axis locks and clamping, writes the position, refreshes the bars and raises
 * ValueChanged. LateUpdate measures velocity while dragging_ is set; afterwards it spends that on
 * coasting or lets the elastic pull-back take over. View and content are compared in the
 * viewport's local space.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/core/GameObject.h"
#include "engine/Platform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

QV_DEFINE_COMPONENT(Scrollbar) {
    QV_FIELD(value);
    QV_FIELD(size);
    QV_FIELD(direction);
    QV_FIELD(handleRect);
    QV_FIELD(onValueChanged);
}

QV_DEFINE_COMPONENT(ScrollRect) {
    QV_FIELD(content);
    QV_FIELD(viewport);
    QV_FIELD(horizontal);
    QV_FIELD(vertical);
    QV_FIELD(movementType);
    QV_FIELD(elasticity);
    QV_FIELD(inertia);
    QV_FIELD(decelerationRate);
    QV_FIELD(scrollSensitivity);
    QV_FIELD(horizontalScrollbar);
    QV_FIELD(verticalScrollbar);
}

// ---- scroll bar ---------------------------------------------------------------------------------------

void Scrollbar::SetValueWithoutNotify(float v) {
    // std::clamp would pass NaN through, so a non-finite value becomes 0 first.
    value = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    // Compared after clamping: SetValue(1.5) on a bar already at 1 notifies nobody.
    if (value == before) return;
    ValueChanged.Invoke(value);
    InvokeAll(onValueChanged, value);
}

void Scrollbar::SetSize(float s) {
    size = std::clamp(std::isfinite(s) ? s : 1.0f, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    bool alongX = direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft;
    bool reversed = direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
    float v = reversed ? 1 - value : value;
    // The handle's share is taken off the travel first. Value 0.25 and size 0.2 on a reversed bar
    // give v = 0.75, lo = 0.75 x 0.8 = 0.6 and hi = 0.8.
    float lo = v * (1 - size), hi = lo + size;
    Vec2 amin = handle->AnchorMin(), amax = handle->AnchorMax();
    Vec2 pos = handle->AnchoredPosition(), sd = handle->SizeDelta();
    if (alongX) {
        // With offset and size delta at 0 along the axis, the handle fills exactly the span
        // between its anchors; the other axis keeps its layout.
        amin.x = lo, amax.x = hi, pos.x = 0, sd.x = 0;
    } else {
        amin.y = lo, amax.y = hi, pos.y = 0, sd.y = 0;
    }
    handle->SetAnchorMin(amin);
    handle->SetAnchorMax(amax);
    handle->SetAnchoredPosition(pos);
    handle->SetSizeDelta(sd);
}

// ---- scroll view --------------------------------------------------------------------------------------

namespace {
struct Bounds {
    Vec2 min, max;
    Vec2 Size() const { return max - min; }
};

// Axis-aligned box of one rectangle in the local space of another. All four corners are
// transformed, because under rotation any of them may be the extreme one.
Bounds BoundsIn(const RectTransform& of, const RectTransform& space) {
    engine::Rect r = of.GetRect();
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height}}) {
        Vec3 p = space.InverseTransformPoint(of.TransformPoint({corner.x, corner.y, 0}));
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}
}  // namespace

RectTransform& ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return *v;
    return static_cast<RectTransform&>(GetTransform());
}

Vec2 ScrollRect::ViewLocal(Vec2 screen) const {
    Canvas* canvas = GetComponentInParent<Canvas>();
    Vec3 world = canvas ? canvas->ScreenToWorld(screen) : Vec3{screen.x, screen.y, 0};
    Vec3 local = ViewRect().InverseTransformPoint(world);
    return {local.x, local.y};
}

// Measures by moving the content to `position` for a moment and putting it back, without touching
// bars or raising events. The result is the shift to add: a view from 0 to 100 and a wider content
// starting at 20 give -20.
Vec2 ScrollRect::Overflow(Vec2 position) const {
    RectTransform* c = content.Get();
    if (!c) return {};
    Vec2 was = c->AnchoredPosition();
    c->SetAnchoredPosition(position);
    Bounds view = BoundsIn(ViewRect(), ViewRect());
    Bounds inner = BoundsIn(*c, ViewRect());
    c->SetAnchoredPosition(was);
    Vec2 d;
    // x: a narrower content keeps to the left edge; y: a lower one keeps to the top edge.
    if (inner.Size().x <= view.Size().x) d.x = view.min.x - inner.min.x;
    else if (inner.min.x > view.min.x) d.x = view.min.x - inner.min.x;
    else if (inner.max.x < view.max.x) d.x = view.max.x - inner.max.x;
    if (inner.Size().y <= view.Size().y) d.y = view.max.y - inner.max.y;
    else if (inner.min.y > view.min.y) d.y = view.min.y - inner.min.y;
    else if (inner.max.y < view.max.y) d.y = view.max.y - inner.max.y;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    return d;
}

void ScrollRect::MoveContent(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 was = c->AnchoredPosition();
    if (!horizontal) position.x = was.x;
    if (!vertical) position.y = was.y;
    // Corrected before the comparison below, so pushing against an edge leaves the position
    // unchanged and raises no event.
    if (movementType == MovementType::Clamped) position = position + Overflow(position);
    if (position == was) return;
    c->SetAnchoredPosition(position);
    UpdateScrollbars();
    ValueChanged.Invoke(NormalizedPosition());
}

Vec2 ScrollRect::NormalizedPosition() const {
    RectTransform* c = content.Get();
    if (!c) return {};
    Bounds view = BoundsIn(ViewRect(), ViewRect());
    Bounds inner = BoundsIn(*c, ViewRect());
    Vec2 range = inner.Size() - view.Size();
    Vec2 n;
    // A 300 wide content starting at -50 in a view from 0 to 100 has a range of 200 and gives
    // 0.25. Without a range the result is 0; an elastic overshoot can leave 0..1.
    n.x = range.x > 0 ? (view.min.x - inner.min.x) / range.x : 0;
    n.y = range.y > 0 ? (view.min.y - inner.min.y) / range.y : 0;
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    RectTransform* c = content.Get();
    if (!c) return;
    Bounds view = BoundsIn(ViewRect(), ViewRect());
    Bounds inner = BoundsIn(*c, ViewRect());
    Vec2 range = inner.Size() - view.Size();
    Vec2 shift;
    // Solves NormalizedPosition for the content's lower edge: n = 0.25 with a range of 200 wants
    // it at -50. An axis without range stays put.
    if (range.x > 0) shift.x = (view.min.x - n.x * range.x) - inner.min.x;
    if (range.y > 0) shift.y = (view.min.y - n.y * range.y) - inner.min.y;
    MoveContent(c->AnchoredPosition() + shift);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({NormalizedPosition().x, v}); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, NormalizedPosition().y}); }

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    horizontalScrollbar = bar;
    horizontalBarChange_ = bar ? bar->ValueChanged.Subscribe([this](float v) { OnBarChanged(true, v); }) : Subscription();
    UpdateScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    verticalScrollbar = bar;
    verticalBarChange_ = bar ? bar->ValueChanged.Subscribe([this](float v) { OnBarChanged(false, v); }) : Subscription();
    UpdateScrollbars();
}

void ScrollRect::OnBarChanged(bool horizontalBar, float v) {
    // Changes that arrive while UpdateScrollbars writes the bars are its own echo and must not
    // move the content again.
    if (updatingBars_) return;
    if (horizontalBar) SetHorizontalNormalizedPosition(v);
    else SetVerticalNormalizedPosition(v);
}

void ScrollRect::UpdateScrollbars() {
    RectTransform* c = content.Get();
    if (!c) return;
    updatingBars_ = true;
    Bounds view = BoundsIn(ViewRect(), ViewRect());
    Bounds inner = BoundsIn(*c, ViewRect());
    Vec2 n = NormalizedPosition();
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        // A view of 100 over a content of 400 gives a handle of 0.25; SetSize cuts the share to 1
        // for shorter content.
        h->SetSize(inner.Size().x > 0 ? view.Size().x / inner.Size().x : 1);
        h->SetValueWithoutNotify(n.x);
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        v->SetSize(inner.Size().y > 0 ? view.Size().y / inner.Size().y : 1);
        v->SetValueWithoutNotify(n.y);
    }
    updatingBars_ = false;
}

void ScrollRect::OnEnable() {
    // Goes through the setters because the fields may have been filled without them, and because
    // OnDisable drops the subscriptions.
    SetHorizontalScrollbar(horizontalScrollbar.Get());
    SetVerticalScrollbar(verticalScrollbar.Get());
}

void ScrollRect::OnDisable() {
    horizontalBarChange_.Dispose();
    verticalBarChange_.Dispose();
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    velocity_ = {};
    pointerStart_ = ViewLocal(e.position);
    contentStart_ = content->AnchoredPosition();
    lastPosition_ = contentStart_;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    // Taken from the start of the drag rather than summed per event, so clamped content moves back
    // only once the pointer has returned past the edge.
    Vec2 delta = ViewLocal(e.position) - pointerStart_;
    MoveContent(contentStart_ + delta);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    Vec2 d = e.scrollDelta * scrollSensitivity;
    if (!vertical && horizontal && d.x == 0) d = {d.y, 0};
    // Scrolling up shows what is above: the content moves down.
    MoveContent(content->AnchoredPosition() + Vec2{d.x, -d.y});
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = GetPlatform().GetClock().UnscaledDeltaTime();
    if (dt <= 0) return;
    // The content as tall as its fitter makes it now: the layout itself runs only for a frame that is
    // drawn or routes the pointer, and a content that shrank is pulled back at once.
    if (auto* fitter = c->GetGameObject().GetComponent<ContentSizeFitter>(); fitter && fitter->IsActiveAndEnabled())
        fitter->SetLayoutSize();
    Vec2 pos = c->AnchoredPosition();
    if (dragging_) {
        // Smoothed over frames: 5 units in 0.02 s are 250 units/s, and a blend of 0.2 takes a
        // resting velocity to 50.
        if (inertia) velocity_ = Lerp(velocity_, (pos - lastPosition_) * (1 / dt), std::min(1.0f, dt * 10));
    } else {
        Vec2 over = movementType == MovementType::Elastic ? Overflow(pos) : Vec2{};
        Vec2 next = pos;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            float o = axis == 0 ? over.x : over.y;
            float& p = axis == 0 ? next.x : next.y;
            if (o != 0) {
                // Closes dt / elasticity of the gap each frame: at 0.02 s and 0.1 an overflow of
                // 50 shrinks to 40, then 32. The floor avoids dividing by 0.
                p += o * std::min(1.0f, dt / std::max(elasticity, 1e-3f));
                // Within half a unit the rest is added too, otherwise the gap would only keep
                // shrinking.
                if (std::abs(o) < 0.5f) p += o - o * std::min(1.0f, dt / std::max(elasticity, 1e-3f));
                v = 0;
            } else if (inertia) {
                // The power makes the decay independent of the frame rate: at 0.135, 1000 units/s
                // fall to 135 after one second in however many frames.
                v *= std::pow(decelerationRate, dt);
                if (std::abs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (!(next == pos)) MoveContent(next);
    }
    // Read back, since MoveContent may have clamped `next` or kept a locked axis.
    lastPosition_ = c->AnchoredPosition();
}

}  // namespace engine
