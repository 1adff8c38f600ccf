#pragma once
// A hinge (flippers): pins this object's Rigidbody2D to `connectedBody` (or to the world when none) at
// `anchor`, a point in this object's local space. The joint is made the first fixed step both bodies
// exist; angles are measured from the pose at that moment, counter-clockwise positive, in degrees.
// The motor and the limits are read every fixed step, so they can be changed at any time.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

class b2RevoluteJoint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

struct JointMotor2D {
    float motorSpeed = 0;       // degrees per second, counter-clockwise positive
    float maxMotorTorque = 10000;  // newton-metres

    QV_RECORD(JointMotor2D)
};

struct JointAngleLimits2D {
    float min = 0;  // degrees
    float max = 359;

    QV_RECORD(JointAngleLimits2D)
};

class HingeJoint2D final : public Behaviour {
    QV_COMPONENT(HingeJoint2D)
public:
    Ref<Rigidbody2D> connectedBody;
    Vec2 anchor;
    bool enableCollision = false;  // whether the two joined bodies collide with each other
    bool useMotor = false;
    JointMotor2D motor;
    bool useLimits = false;
    JointAngleLimits2D limits;

    ~HingeJoint2D() override;

    JointMotor2D Motor() const { return motor; }
    void SetMotor(JointMotor2D value) { motor = value; }
    // Degrees from the rest pose, and degrees per second.
    float JointAngle() const;
    float JointSpeed() const;

    // ---- the physics side ----
    // Makes the joint when both bodies exist; applies the motor and limits.
    void Sync(PhysicsWorld& world);
    // Forgets the joint (Box2D destroyed it with a body, or the world is going).
    void Release(PhysicsWorld& world);
    void OnWorldGone() {
        joint_ = nullptr;
        world_ = nullptr;
    }
    b2RevoluteJoint* Joint() const { return joint_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    PhysicsWorld* world_ = nullptr;
    b2RevoluteJoint* joint_ = nullptr;
    const void* builtBodies_[2] = {nullptr, nullptr};
    bool builtCollision_ = false;
};

}  // namespace engine
