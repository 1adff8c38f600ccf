/*
 * Turns pointer events into calls: each handler first raises its code event, then runs the scene's
 * bound calls through InvokeAll. Button asks IsInteractable before doing so; PointerTrigger passes
 * its events on without that check.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/GameObject.h"

namespace engine {

QV_DEFINE_COMPONENT(Selectable) { QV_FIELD(interactable); }

QV_DEFINE_COMPONENT(Button) {
    QV_BASE(Selectable);
    QV_FIELD(onClick);
}

QV_DEFINE_COMPONENT(PointerTrigger) {
    QV_FIELD(pointerDown);
    QV_FIELD(pointerUp);
    QV_FIELD(pointerExit);
    QV_FIELD(pointerClick);
}

void InvokeAll(const std::vector<BoundCall>& calls, const MethodArgument& argument) {
    auto copy = calls;  // a handler may change the list
    for (const BoundCall& c : copy) c.Invoke(argument);
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    // A non-interactable button still takes the click in the router, since the handler lookup asks
    // only for an enabled component; the click ends here and does not pass to a parent.
    if (!IsInteractable()) return;
    Clicked.Invoke();
    InvokeAll(onClick);
}

void PointerTrigger::OnPointerDown(PointerEventData&) {
    Pressed.Invoke();
    InvokeAll(pointerDown);
}

void PointerTrigger::OnPointerUp(PointerEventData&) {
    Released.Invoke();
    InvokeAll(pointerUp);
}

void PointerTrigger::OnPointerExit(PointerEventData&) {
    Exited.Invoke();
    InvokeAll(pointerExit);
}

void PointerTrigger::OnPointerClick(PointerEventData&) {
    Clicked.Invoke();
    InvokeAll(pointerClick);
}

}  // namespace engine
