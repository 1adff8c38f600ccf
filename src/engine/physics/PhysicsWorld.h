#pragma once
// The 2D physics of one platform, on Box2D. World units are metres (one scene unit is one metre).
//
// Each fixed step (the FixedStep phase) it writes the transforms of the scene into the physics (moved
// static and kinematic bodies, teleported dynamic bodies, resized or moved colliders), applies the
// point effectors, steps the world with fixed iteration counts and writes the dynamic bodies back to
// their transforms. It looks at bodies and colliders only when something changed since the step
// before: a transform, layer, component or hierarchy of the objects, or a body or collider itself
// (enabled, disabled, a setter); a body moving only by the physics changes nothing to look at. Contacts found while Box2D runs are only recorded; the ContactDispatch phase then
// hands them to the behaviours of both objects, so handlers may change bodies freely.
//
// Contact rules:
//   - a contact that ends because a body changed type or was moved by its transform reports its end
//     (a trigger exit) at the next dispatch;
//   - disabling a collider, its body or deactivating its object ends its contacts with no exit;
//   - a collider rebuilt because its shape or scale changed keeps its contacts when it still touches;
//   - static and kinematic colliders never touch one another;
//   - moving or reshaping a collider wakes the bodies about it, so none is left resting on nothing;
//   - solid contacts raise OnCollisionEnter2D, trigger overlaps OnTriggerEnter2D / OnTriggerExit2D,
//     on the enabled behaviours of both colliders' objects and of their bodies' objects.
//
// Layers: the collision matrix comes from the content file "settings/physics2d.json":
//   { "gravity": [0, -9.81], "layers": ["Default", "TransparentFX", "IgnoreRaycast", "", "Water", "UI", "Ball"],
//     "ignore": [["Ball", "Ball"], [8, 9]] }
// Layers are named or numbered (0..31); every pair not listed collides.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/loop/Systems.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class b2Body;
class b2World;

namespace engine {

class Collider2D;
class GameObject;
class HingeJoint2D;
class Platform;
class PointEffector2D;
class Rigidbody2D;

// Tuning constants of the simulation, with their units.
namespace physics {
inline constexpr int kVelocityIterations = 8;
inline constexpr int kPositionIterations = 3;
// Shapes smaller than this (metres: a radius, a box side, a polygon's extent) are not simulated;
// Box2D welds points closer than half a linear slop (2.5 mm) and rejects the degenerate shapes.
inline constexpr float kMinShapeSize = 0.005f;
inline constexpr int kLayerCount = 32;
}  // namespace physics

struct PhysicsSettings {
    Vec2 gravity{0, -9.81f};
    std::vector<std::string> layerNames;  // index = layer number
    std::array<std::uint32_t, physics::kLayerCount> masks;  // the layers each layer collides with

    PhysicsSettings() { masks.fill(~0u); }
    // Reads the settings document; problems are logged against `where` and skipped.
    static PhysicsSettings Parse(const nlohmann::json& document, const std::string& where);
    // The layer of that name or number text, or -1.
    int LayerOf(std::string_view name) const;
    bool LayersCollide(int a, int b) const;
    void SetLayerCollision(int a, int b, bool collide);
};

class PhysicsWorld final : public LoopSystem {
public:
    static constexpr const char* kSettingsFile = "settings/physics2d.json";

    // The world of `platform`, made (with the content's settings) on first use.
    static PhysicsWorld& Of(Platform& platform);
    static PhysicsWorld* Find(Platform& platform);

    explicit PhysicsWorld(Platform& platform);
    ~PhysicsWorld() override;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    const PhysicsSettings& Settings() const { return settings_; }
    bool GetIgnoreLayerCollision(int a, int b) const { return !settings_.LayersCollide(a, b); }
    void IgnoreLayerCollision(int a, int b, bool ignore = true);

    // Every enabled collider (triggers included) whose shape contains `point`, in the order the
    // colliders were enabled, filtered by the layers of `layerMask`.
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, std::uint32_t layerMask = ~0u);
    // The first of those, or null.
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = ~0u);

    // One fixed step of `seconds`: transforms in, effectors, the solver, transforms out.
    void Step(float seconds);
    // Hands the contacts recorded since the last dispatch to the behaviours.
    void DispatchContacts();
    // Brings bodies and colliders up to date with their components and transforms (done by Step).
    void SyncTransforms();

    void Run(LoopPhase phase, const Clock& clock) override;

    // Number of contact pairs currently touching (for tests and benchmarks).
    std::size_t TouchingPairCount() const;
    std::uint64_t StepCount() const { return steps_; }

    // ---- the components' side ----
    b2World& World() { return *world_; }
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void AddEffector(PointEffector2D& effector);
    void RemoveEffector(PointEffector2D& effector);
    void AddJoint(HingeJoint2D& joint);
    void RemoveJoint(HingeJoint2D& joint);
    // Builds the Box2D body of `body` when it is registered and has none yet.
    b2Body* EnsureBody(Rigidbody2D& body);
    // The static body joints without a connected body hang on.
    b2Body* Ground();
    // Destroys a Box2D body with the joints on it.
    void DestroyBody(b2Body* body);
    // Gives a dynamic body the mass of its component, with the inertia of its shapes.
    void ApplyMass(Rigidbody2D& body);
    // After `body` was moved by its transform or got new shapes: wakes it (when dynamic) and the
    // bodies it touched or now overlaps, which Box2D would otherwise leave asleep where they were.
    void WakeAround(b2Body* body);
    // The same for a static collider's own body its transform moved, while the colliders are brought
    // up to date. Moving static bodies and waking bodies makes no body slower or faster, so whether one
    // is near sleep is found once for a run of these.
    void WakeAroundStatic(b2Body* body);
    // Ends the contacts of `collider` without any event (it is disabled or being destroyed).
    void ForgetContacts(Collider2D& collider);
    // The contact listener's side.
    void OnContactBegin(Collider2D& a, Collider2D& b, bool trigger);
    void OnContactEnd(Collider2D& a, Collider2D& b);
    // Colliders whose contacts are ended by a rebuild of their fixtures (no end of their own).
    void SetRebuilding(const Collider2D* collider) { rebuilding_ = collider; }
    // The colliders touching `collider` now, in the order of their pairs.
    std::vector<Collider2D*> TouchingColliders(const Collider2D& collider) const;
    std::uint64_t NextColliderId() { return ++colliderIds_; }
    // A body or collider was enabled or disabled, a collider given or stripped of its shape or had a
    // field set, or the collision matrix changed: the next step looks at every body and collider
    // again. The count tells caches of colliders (effector areas) to look again.
    void NoteComponentChanged() {
        componentsChanged_ = true;
        ++componentChanges_;
    }
    std::uint64_t ComponentChanges() const { return componentChanges_; }

private:
    struct PairState {
        Ref<Collider2D> a, b;
        int count = 0;           // touching fixture contacts
        bool trigger = false;
        bool delivered = false;  // the behaviours were told it touches
        bool begun = false;      // began since the last dispatch
        bool ended = false;      // really ended (not by a rebuild) since the last dispatch
        bool dirty = false;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    static PairKey KeyOf(const Collider2D& a, const Collider2D& b);
    void MarkDirty(const PairKey& key, PairState& state);
    // New bodies, content fields and transforms moved from outside (teleports) into the bodies.
    void SyncBodies();
    void ApplyEffectors(float seconds);
    void WriteBack();
    // WakeAround; `keep` keeps what it found of the bodies near sleep for the next WakeAroundStatic.
    void Wake(b2Body* body, bool keep);

    class Listener;
    class Filter;

    Platform& platform_;
    PhysicsSettings settings_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;  // in the order they were enabled
    std::vector<PointEffector2D*> effectors_;
    std::vector<HingeJoint2D*> joints_;
    std::map<PairKey, PairState> pairs_;
    std::vector<PairKey> dirty_;
    const Collider2D* rebuilding_ = nullptr;
    // Bodies and colliders are looked at only when one of them changed or the objects did (the
    // lifecycle's change count moved since the last look, other than by this world writing its bodies
    // back); joints every step.
    bool componentsChanged_ = true;
    std::uint64_t componentChanges_ = 0;
    std::uint64_t objectChangesSeen_ = 0;
    std::uint64_t colliderIds_ = 0;
    signed char nearSleep_ = -1;  // whether a dynamic body is near sleep, as WakeAroundStatic found it; -1: not known
    std::uint64_t steps_ = 0;
};

}  // namespace engine
