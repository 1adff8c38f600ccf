/*
 * Attaches the remembered bars to the base scroll view for a drag and detaches them afterwards.
 * Each override changes the bars before calling the base method, so the base already works with
 * the new state.
 */
#include "ui/fit/ToggleScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace kvx {

QV_DEFINE_COMPONENT(ToggleScrollRect) { QV_BASE(engine::ScrollRect); }

void ToggleScrollRect::Awake() {
    // Remembered before the toggle below, which clears the view's own references.
    _actualHorizontalScrollbar = horizontalScrollbar;
    _actualVerticalScrollbar = verticalScrollbar;
    ToggleScrollbar(false);
}

void ToggleScrollRect::GiveBackScrollbars() {
    SetHorizontalScrollbar(_actualHorizontalScrollbar.Get());
    SetVerticalScrollbar(_actualVerticalScrollbar.Get());
}

void ToggleScrollRect::ToggleScrollbar(bool active) {
    if (active) {
        GiveBackScrollbars();
    } else {
        SetHorizontalScrollbar(nullptr);
        SetVerticalScrollbar(nullptr);
    }
    // Goes through the remembered bars, since the view's own references are null when hiding.
    for (engine::Scrollbar* bar : {_actualHorizontalScrollbar.Get(), _actualVerticalScrollbar.Get()})
        if (bar) bar->GetGameObject().SetActive(active);
}

void ToggleScrollRect::OnEnable() {
    ToggleScrollbar(false);
    ScrollRect::OnEnable();
}

void ToggleScrollRect::OnDisable() {
    // Only reattaches the bars; their objects stay shown or hidden as they were.
    GiveBackScrollbars();
    ScrollRect::OnDisable();
}

void ToggleScrollRect::OnDestroy() {
    GiveBackScrollbars();
    ScrollRect::OnDestroy();
}

void ToggleScrollRect::OnBeginDrag(engine::PointerEventData& e) {
    ToggleScrollbar(true);
    ScrollRect::OnBeginDrag(e);
}

void ToggleScrollRect::OnEndDrag(engine::PointerEventData& e) {
    ToggleScrollbar(false);
    ScrollRect::OnEndDrag(e);
}

}  // namespace kvx
