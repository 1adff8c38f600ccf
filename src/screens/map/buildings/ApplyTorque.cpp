/*
 * Gives a rigid body one push of Torque as it enters the trigger; objects without a body are
 * ignored.
 */
#include "screens/map/buildings/ApplyTorque.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace kvx {

QV_DEFINE_COMPONENT(ApplyTorque) { QV_FIELD(Torque); }

void ApplyTorque::OnTriggerEnter2D(engine::GameObject& other) {
    if (auto* body = other.GetComponent<engine::Rigidbody2D>()) body->AddTorque(Torque);
}

}  // namespace kvx
