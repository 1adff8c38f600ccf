#pragma once
// A trigger that gives every entering body a fixed spin, once.

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace kvx {

class ApplyTorque : public engine::Behaviour {
    QV_COMPONENT(ApplyTorque)

public:
    float Torque = -10;

    void OnTriggerEnter2D(engine::GameObject& other) override;
};

}  // namespace kvx
