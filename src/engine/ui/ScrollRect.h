#pragma once
// A scroll view: dragging or scrolling moves `content` inside `viewport` (canvas units), with inertia
// after a drag and the content kept inside the viewport (Clamped) or pulled back to it (Elastic).
// Scroll bars, when set, show and drive the position; they can be given and taken away at run time.
// The drag and enable steps are virtual so that specialised views can extend them.

#include "engine/core/BoundCall.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class RectTransform;

enum class ScrollbarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Scrollbar final : public Behaviour {
    QV_COMPONENT(Scrollbar)
public:
    float value = 0;   // 0..1
    float size = 0.2f; // the handle's share of the bar, 0..1
    ScrollbarDirection direction = ScrollbarDirection::BottomToTop;
    Ref<RectTransform> handleRect;
    std::vector<BoundCall> onValueChanged;
    Event<float> ValueChanged;

    float Value() const { return value; }
    // Clamped; raises the change when it differs.
    void SetValue(float v);
    // Sets the value without raising the change (the scroll view's side).
    void SetValueWithoutNotify(float v);
    void SetSize(float s);
    void UpdateVisuals();
};

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler, public ScrollHandler {
    QV_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: its own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;        // seconds to pull back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 1;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Event<Vec2> ValueChanged;

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool Dragging() const { return dragging_; }
    // 0 = left/bottom, 1 = right/top of the scrollable range.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    Scrollbar* HorizontalScrollbar() const { return horizontalScrollbar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    Scrollbar* VerticalScrollbar() const { return verticalScrollbar.Get(); }
    void SetVerticalScrollbar(Scrollbar* bar);
    RectTransform& ViewRect() const;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // The content's offset past the viewport's edges (0 when inside).
    Vec2 Overflow(Vec2 position) const;
    // Screen point -> the viewport's local space.
    Vec2 ViewLocal(Vec2 screen) const;
    void MoveContent(Vec2 position);
    void UpdateScrollbars();
    void OnBarChanged(bool horizontalBar, float value);

    Vec2 velocity_;
    Vec2 pointerStart_, contentStart_;
    Vec2 lastPosition_;
    bool dragging_ = false;
    Subscription horizontalBarChange_, verticalBarChange_;
    bool updatingBars_ = false;
};

}  // namespace engine
