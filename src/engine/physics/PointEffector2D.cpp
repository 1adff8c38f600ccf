/*
 * Finds the bodies touching one collider of its object and gives each a radial force plus drag
 * forces. Enabling registers the effector with the physics world, which then calls Apply with
 * itself as argument; Apply asks Area for the collider, takes a source point from it or its body,
 * and walks its touching colliders. Forces only add up in the Box2D bodies here; the velocities
 * change when the world is stepped.
 */
#include "engine/physics/PointEffector2D.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/Platform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

QV_DEFINE_COMPONENT(PointEffector2D) {
    QV_FIELD(forceMagnitude);
    QV_FIELD(forceVariation);
    QV_FIELD(distanceScale);
    QV_FIELD(forceMode);
    QV_FIELD(forceSource);
    QV_FIELD(forceTarget);
    QV_FIELD(drag);
    QV_FIELD(angularDrag);
    QV_FIELD(useColliderMask);
    QV_FIELD(colliderMask);
}

namespace {
// Distances below this (metres) count as this much in the inverse force modes.
constexpr float kMinEffectorDistance = 0.01f;
}  // namespace

void PointEffector2D::OnEnable() { PhysicsWorld::Of(GetPlatform()).AddEffector(*this); }

void PointEffector2D::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find(GetPlatform())) w->RemoveEffector(*this);
}

// Searches the components only when one of the two change counts differs from the remembered pair.
// Both start at ~0, so the first call searches. Finding nothing is remembered too, as null, until
// a count moves.
Collider2D* PointEffector2D::Area(PhysicsWorld& world) {
    const std::uint64_t structure = GetPlatform().GetLifecycle().StructureChanges();
    if (world.ComponentChanges() == areaChanges_ && structure == areaStructure_) return area_;
    areaChanges_ = world.ComponentChanges();
    areaStructure_ = structure;
    area_ = nullptr;
    for (const auto& component : GetGameObject().Components()) {
        auto* c = component->As<Collider2D>();
        if (c && c->usedByEffector && c->IsActiveAndEnabled() && c->HasShape()) {
            area_ = c;
            break;
        }
    }
    return area_;
}

void PointEffector2D::Apply(PhysicsWorld& world, float /*seconds*/) {
    Collider2D* area = Area(world);
    if (!area || area->Touching().empty()) return;
    Rigidbody2D* own = area->AttachedRigidbody();
    // A collider without a body always uses its own centre, whatever forceSource says.
    Vec2 source = forceSource == EffectorSelection2D::Collider || !own ? area->WorldCenter() : own->WorldCenterOfMass();

    std::vector<Rigidbody2D*> pushed;
    for (Collider2D* other : area->Touching()) {
        if (!other) continue;
        Rigidbody2D* rb = other->AttachedRigidbody();
        if (!rb || rb == own || !rb->IsDynamic() || !rb->Body()) continue;
        // A body with several colliders inside is pushed once, by the first that passes the mask.
        // One the mask rejects is not recorded, so a later collider of that body can still
        // qualify.
        if (std::find(pushed.begin(), pushed.end(), rb) != pushed.end()) continue;
        int layer = other->GetGameObject().Layer();
        if (useColliderMask && !((static_cast<std::uint32_t>(colliderMask) >> std::clamp(layer, 0, 31)) & 1u)) continue;
        pushed.push_back(rb);

        b2Body* body = rb->Body();
        Vec2 target = forceTarget == EffectorSelection2D::Collider ? other->WorldCenter() : rb->WorldCenterOfMass();
        Vec2 d = target - source;
        float distance = std::hypot(d.x, d.y);
        // With source and target at the same point there is no direction to divide out, so the
        // push is skipped; the drags below still apply.
        if (distance > 1e-6f) {
            float magnitude = forceMagnitude;
            if (forceVariation != 0) {
                std::uniform_real_distribution<float> spread(-forceVariation, forceVariation);
                magnitude += spread(GetPlatform().GetRandom());
            }
            // With magnitude 12, distance 2 and scale 1, the linear mode gives 6 and the squared
            // mode 3. The lower bound keeps the divisor from reaching zero.
            float scaled = std::max(distance * distanceScale, kMinEffectorDistance);
            if (forceMode == EffectorForceMode2D::InverseLinear) magnitude /= scaled;
            else if (forceMode == EffectorForceMode2D::InverseSquared) magnitude /= scaled * scaled;
            b2Vec2 force{d.x / distance * magnitude, d.y / distance * magnitude};
            // A force at the collider's centre also turns the body when that point is off its
            // centre of mass.
            if (forceTarget == EffectorSelection2D::Collider)
                body->ApplyForce(force, {target.x, target.y}, true);
            else
                body->ApplyForceToCenter(force, true);
        }
        // Scaling by mass makes the slowdown independent of it: at 10 m/s with drag 0.5, a 2 kg
        // body gets 10 N against its motion, which is 5 m/s² for any mass.
        if (drag > 0) {
            b2Vec2 v = body->GetLinearVelocity();
            body->ApplyForceToCenter({-v.x * drag * body->GetMass(), -v.y * drag * body->GetMass()}, true);
        }
        if (angularDrag > 0) body->ApplyTorque(-body->GetAngularVelocity() * angularDrag * body->GetInertia(), true);
    }
}

}  // namespace engine
