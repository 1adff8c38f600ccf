#pragma once
// Relays of the contacts of a building's child collider to the building: RefEnterNodeView forwards
// collision and trigger enters, RefExitNodeView trigger exits (a ball leaving the trigger counts as a
// contact of the building).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace kvx {

class BaseNodeView;

class RefEnterNodeView : public engine::Behaviour {
    QV_COMPONENT(RefEnterNodeView)

public:
    engine::Ref<BaseNodeView> NodeView;

    void OnCollisionEnter2D(engine::GameObject& other) override;
    void OnTriggerEnter2D(engine::GameObject& other) override;
};

class RefExitNodeView : public engine::Behaviour {
    QV_COMPONENT(RefExitNodeView)

public:
    engine::Ref<BaseNodeView> NodeView;

    void OnTriggerExit2D(engine::GameObject& other) override;
};

}  // namespace kvx
