/*
 * Pins one body to another, or to the world's ground body, with a Box2D revolute joint. Enabling
 * only registers the component; the physics world then calls Sync, which makes, remakes or drops
 * the Box2D joint and writes the current motor and limits into it. Settings are in degrees and
 * Box2D works in radians, so values are converted on the way in and out.
 */
#include "engine/physics/HingeJoint2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/Platform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

QV_DEFINE_RECORD(JointMotor2D) {
    QV_FIELD(motorSpeed);
    QV_FIELD(maxMotorTorque);
}

QV_DEFINE_RECORD(JointAngleLimits2D) {
    QV_FIELD(min);
    QV_FIELD(max);
}

QV_DEFINE_COMPONENT(HingeJoint2D) {
    QV_FIELD(connectedBody);
    QV_FIELD(anchor);
    QV_FIELD(enableCollision);
    QV_FIELD(useMotor);
    QV_FIELD(motor);
    QV_FIELD(useLimits);
    QV_FIELD(limits);
}

HingeJoint2D::~HingeJoint2D() {
    if (world_) world_->RemoveJoint(*this);
}

void HingeJoint2D::OnEnable() {
    world_ = &PhysicsWorld::Of(GetPlatform());
    world_->AddJoint(*this);
}

void HingeJoint2D::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
    world_ = nullptr;
}

void HingeJoint2D::Release(PhysicsWorld& /*world*/) {
    joint_ = nullptr;
    builtBodies_[0] = builtBodies_[1] = nullptr;
}

float HingeJoint2D::JointAngle() const { return joint_ ? joint_->GetJointAngle() / kDegToRad : 0; }

float HingeJoint2D::JointSpeed() const { return joint_ ? joint_->GetJointSpeed() / kDegToRad : 0; }

void HingeJoint2D::Sync(PhysicsWorld& world) {
    Rigidbody2D* own = GetComponent<Rigidbody2D>();
    b2Body* self = own ? world.EnsureBody(*own) : nullptr;
    b2Body* other = connectedBody ? world.EnsureBody(*connectedBody) : world.Ground();
    // Box2D fixes the two bodies and the collide flag when a joint is made, so a change of either
    // needs a new joint.
    if (joint_ && (!self || !other || builtBodies_[0] != other || builtBodies_[1] != self ||
                   builtCollision_ != enableCollision)) {
        world.World().DestroyJoint(joint_);
        Release(world);
        // Box2D finds pairs only for moved shapes: make it look at the pairs of this body again.
        if (self)
            for (b2Fixture* f = self->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
    if (!self || !other) return;
    if (!joint_) {
        Vec3 pivot = GetTransform().TransformPoint({anchor.x, anchor.y, 0});
        b2RevoluteJointDef def;
        // The other body is A and this one is B, so the angle grows as this object turns
        // counter-clockwise against the other. Initialize takes the present pose as angle 0: a
        // joint remade at 20 degrees reads 0 there.
        def.Initialize(other, self, {pivot.x, pivot.y});
        def.collideConnected = enableCollision;
        joint_ = static_cast<b2RevoluteJoint*>(world.World().CreateJoint(&def));
        builtBodies_[0] = other;
        builtBodies_[1] = self;
        builtCollision_ = enableCollision;
    }
    joint_->EnableMotor(useMotor);
    joint_->SetMotorSpeed(motor.motorSpeed * kDegToRad);
    joint_->SetMaxMotorTorque(std::max(0.0f, motor.maxMotorTorque));
    joint_->EnableLimit(useLimits);
    // Box2D asserts that the lower limit is not above the upper, so swapped limits are put in
    // order: min 30 and max -30 give -30 to 30.
    auto [lower, upper] = std::minmax(limits.min, limits.max);
    joint_->SetLimits(lower * kDegToRad, upper * kDegToRad);
}

}  // namespace engine
