#pragma once
// A 2D rigid body. Its object's colliders, and those of children without a body of their own, move
// with it. The body exists in the physics while its object is active and the component enabled.
//
// Units: metres, seconds, kilograms; angles in degrees (angular velocity in degrees per second),
// forces in newtons and torques in newton-metres. A force added with AddForce acts during the next
// fixed step only, so one force F changes the velocity by F * dt / mass.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <cstdint>

class b2Body;

namespace engine {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D final : public Behaviour {
    QV_COMPONENT(Rigidbody2D)
public:
    // Content fields: the body at its creation (read again whenever the physics looks at its bodies);
    // at run time the setters below change the body at once.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    float gravityScale = 1;
    bool bullet = false;          // continuous collision against dynamic bodies too (fast balls)
    bool freezeRotation = false;

    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return bodyType; }
    // Switches at once; contacts this ends report their ends at the next dispatch.
    void SetBodyType(RigidbodyType2D type);
    bool IsDynamic() const { return bodyType == RigidbodyType2D::Dynamic; }

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    void AddForce(Vec2 force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint);
    void AddTorque(float torque);

    float Mass() const { return mass; }
    void SetMass(float value);
    void SetGravityScale(float value);
    void SetLinearDrag(float value);
    void SetAngularDrag(float value);
    void SetBullet(bool value);
    void SetFreezeRotation(bool value);

    // The body's position and rotation in the physics (the transform's after each step).
    Vec2 Position() const;
    float Rotation() const;
    // The centre of mass in world space.
    Vec2 WorldCenterOfMass() const;
    bool IsAwake() const;

    // ---- the physics side ----
    b2Body* Body() const { return body_; }
    void SetBody(b2Body* body) { body_ = body; }
    // The pose last exchanged with the transform (a different transform pose is a teleport).
    Vec2 syncedPosition;
    float syncedAngle = 0;
    std::uint32_t syncedChanges = 0;  // the transform's matrix change count at that exchange
    bool massDirty = true;
    bool registered = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    b2Body* Ensure() const;

    b2Body* body_ = nullptr;
};

}  // namespace engine
