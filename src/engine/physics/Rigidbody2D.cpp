/*
 * Passes the component's settings, motion and forces on to a Box2D body that is made on demand.
 * Enabling registers the component with the physics world, and from then on most calls go through
 * Ensure, which has the world build the body if there is none yet. Setters for stored settings
 * write the field first and then the live body, so the value survives without one; velocities,
 * forces and torques have no field and are dropped in that case. Angles are converted here between
 * the degrees of the component and the radians of Box2D.
 */
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/Platform.h"

#include <box2d/box2d.h>


namespace engine {

QV_DEFINE_COMPONENT(Rigidbody2D) {
    QV_FIELD(bodyType);
    QV_FIELD(mass);
    QV_FIELD(linearDrag);
    QV_FIELD(angularDrag);
    QV_FIELD(gravityScale);
    QV_FIELD(bullet);
    QV_FIELD(freezeRotation);
}

// Covers a component destroyed while still registered, so the world keeps no pointer to it.
Rigidbody2D::~Rigidbody2D() {
    if (!registered) return;
    if (PhysicsWorld* w = PhysicsWorld::Find(GetPlatform())) w->RemoveBody(*this);
}

void Rigidbody2D::Awake() {
    // The colliders here and below may have belonged to a body further up, or to none.
    GetGameObject().Visit(true, [](const GameObject& o) {
        for (const auto& c : o.Components())
            if (auto* collider = c->As<Collider2D>()) collider->LookForBodyAgain();
        return true;
    });
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Of(GetPlatform()).AddBody(*this); }

// Uses Find where OnEnable uses Of, so disabling does not create a world just to leave it.
void Rigidbody2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find(GetPlatform())) w->RemoveBody(*this);
}

// Lets a caller use the body right after enabling, before any step has run. Returns null while
// unregistered, so callers must check. It is const so that getters can build the body too, hence
// the cast.
b2Body* Rigidbody2D::Ensure() const {
    if (body_ || !registered) return body_;
    PhysicsWorld* w = PhysicsWorld::Find(GetPlatform());
    return w ? w->EnsureBody(const_cast<Rigidbody2D&>(*this)) : nullptr;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType = type;
    b2Body* b = Ensure();
    if (!b) return;
    b2BodyType want = type == RigidbodyType2D::Static      ? b2_staticBody
                      : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                           : b2_dynamicBody;
    // Setting the same type again stops here and leaves the contacts and mass alone.
    if (b->GetType() == want) return;
    b->SetType(want);  // ends the contacts it can no longer have; they are dispatched later
    // Must follow SetType, because Box2D recomputes the mass from the fixtures there and would
    // replace the component's own value.
    PhysicsWorld::Of(GetPlatform()).ApplyMass(*this);
}

Vec2 Rigidbody2D::Velocity() const {
    b2Body* b = Ensure();
    if (!b) return {};
    b2Vec2 v = b->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    // Box2D wakes the body for a nonzero velocity and ignores the call on a static one.
    if (b2Body* b = Ensure()) b->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::AngularVelocity() const {
    b2Body* b = Ensure();
    return b ? b->GetAngularVelocity() * kRadToDeg : 0;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    // 180 degrees per second becomes about 3.14 radians per second.
    if (b2Body* b = Ensure()) b->SetAngularVelocity(degreesPerSecond / kRadToDeg);
}

void Rigidbody2D::AddForce(Vec2 force) {
    // The true wakes a sleeping body, which would otherwise ignore the force. Box2D also ignores
    // forces on bodies that are not dynamic.
    if (b2Body* b = Ensure()) b->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint) {
    if (b2Body* b = Ensure()) b->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
}

void Rigidbody2D::AddTorque(float torque) {
    if (b2Body* b = Ensure()) b->ApplyTorque(torque, true);
}

void Rigidbody2D::SetMass(float value) {
    mass = value;
    // Set even when there is no body to give the mass to yet.
    massDirty = true;
    if (Ensure()) PhysicsWorld::Of(GetPlatform()).ApplyMass(*this);
}

void Rigidbody2D::SetGravityScale(float value) {
    gravityScale = value;
    if (b2Body* b = Ensure()) b->SetGravityScale(value);
}

void Rigidbody2D::SetLinearDrag(float value) {
    linearDrag = value;
    if (b2Body* b = Ensure()) b->SetLinearDamping(value);
}

void Rigidbody2D::SetAngularDrag(float value) {
    angularDrag = value;
    if (b2Body* b = Ensure()) b->SetAngularDamping(value);
}

void Rigidbody2D::SetBullet(bool value) {
    bullet = value;
    if (b2Body* b = Ensure()) b->SetBullet(value);
}

void Rigidbody2D::SetFreezeRotation(bool value) {
    freezeRotation = value;
    if (b2Body* b = Ensure()) b->SetFixedRotation(value);
}

Vec2 Rigidbody2D::Position() const {
    b2Body* b = Ensure();
    if (!b) {
        // Without a body the transform is the only pose there is.
        Vec3 p = GetTransform().Position();
        return {p.x, p.y};
    }
    return {b->GetPosition().x, b->GetPosition().y};
}

float Rigidbody2D::Rotation() const {
    b2Body* b = Ensure();
    // Box2D's angle keeps growing over full turns, so it is normalised before it is returned.
    return b ? Transform::NormalizeDegrees(b->GetAngle() * kRadToDeg) : GetTransform().EulerAngles().z;
}

Vec2 Rigidbody2D::WorldCenterOfMass() const {
    b2Body* b = Ensure();
    // Without a body no centre of mass is known, so this falls back to the object's position.
    if (!b) return Position();
    b2Vec2 c = b->GetWorldCenter();
    return {c.x, c.y};
}

bool Rigidbody2D::IsAwake() const {
    b2Body* b = Ensure();
    return b && b->IsAwake();
}

}  // namespace engine
