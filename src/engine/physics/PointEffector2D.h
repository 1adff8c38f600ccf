#pragma once
// A radial push (bumpers). It sits on an object whose collider is a trigger marked `usedByEffector`;
// every fixed step it pushes each dynamic body overlapping that collider along the line from the
// force source to the force target with `forceMagnitude` (newtons; negative pulls), scaled by the
// force mode over the distance, and applies its drags to those bodies.

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

#include <cstdint>

namespace engine {

class Collider2D;
class PhysicsWorld;

enum class EffectorForceMode2D { Constant = 0, InverseLinear = 1, InverseSquared = 2 };
enum class EffectorSelection2D { Rigidbody = 0, Collider = 1 };

class PointEffector2D final : public Behaviour {
    QV_COMPONENT(PointEffector2D)
public:
    float forceMagnitude = 0;
    float forceVariation = 0;  // a random amount in [-variation, variation] added per body and step
    float distanceScale = 1;
    EffectorForceMode2D forceMode = EffectorForceMode2D::Constant;
    EffectorSelection2D forceSource = EffectorSelection2D::Collider;
    EffectorSelection2D forceTarget = EffectorSelection2D::Rigidbody;
    float drag = 0;         // per second, on the velocity of the bodies inside
    float angularDrag = 0;  // per second, on their spin
    bool useColliderMask = false;
    int colliderMask = -1;  // layers it pushes, when useColliderMask

    float ForceMagnitude() const { return forceMagnitude; }
    void SetForceMagnitude(float value) { forceMagnitude = value; }

    // The physics side: pushes the bodies inside for one step of `seconds`.
    void Apply(PhysicsWorld& world, float seconds);
    bool registered = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    // The first enabled collider with a shape on its object that is `usedByEffector`, as found when
    // the world's colliders and the object's components were last changed.
    Collider2D* Area(PhysicsWorld& world);

    Collider2D* area_ = nullptr;
    std::uint64_t areaChanges_ = ~0ull;
    std::uint64_t areaStructure_ = ~0ull;
};

}  // namespace engine
