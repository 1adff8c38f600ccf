#pragma once
// Interactive widgets: the common base (interactable flag, also gated by canvas groups) and the button,
// whose click comes from a press and a release over it. Bound calls name methods on scene components
// (see BoundCall.h); code subscribes to the events.

#include "engine/core/BoundCall.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

#include <vector>

namespace engine {

class Selectable : public Behaviour {
    QV_COMPONENT(Selectable)
public:
    bool interactable = true;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // Interactable, enabled, active, and allowed by its canvas groups.
    bool IsInteractable() const;
};

class Button final : public Selectable, public PointerClickHandler {
    QV_COMPONENT(Button)
public:
    std::vector<BoundCall> onClick;
    Event<> Clicked;

    void OnPointerClick(PointerEventData& e) override;
    // Runs the click as if tapped (when interactable).
    void Press();
};

// Bound calls for the raw pointer events on its object (press, release, exit, click).
class PointerTrigger final : public Behaviour,
                             public PointerDownHandler,
                             public PointerUpHandler,
                             public PointerClickHandler,
                             public PointerExitHandler {
    QV_COMPONENT(PointerTrigger)
public:
    std::vector<BoundCall> pointerDown;
    std::vector<BoundCall> pointerUp;
    std::vector<BoundCall> pointerExit;
    std::vector<BoundCall> pointerClick;
    Event<> Pressed, Released, Exited, Clicked;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
};

// Calls each bound call in order.
void InvokeAll(const std::vector<BoundCall>& calls, const MethodArgument& argument = {});

}  // namespace engine
