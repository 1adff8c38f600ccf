/*
 * Runs a Box2D world beside the engine's objects. A fixed step carries changed transforms and
 * settings into bodies, fixtures and joints, applies effectors, solves, and writes the poses of
 * awake bodies back to their transforms. Contacts that Box2D reports meanwhile are only counted
 * per pair of colliders; a separate dispatch phase turns those counts into enter and exit
 * callbacks, where game code may change the world. Components are held as plain pointers, so they
 * must be removed before they die, and change counters let a step skip work when nothing moved.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/GameObject.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/Platform.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/scene/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Transform.h"

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

namespace {

// Reads the collider back from the fixture's user data; the result is null for a fixture that
// carries none, so callers check it.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        default: return b2_dynamicBody;
    }
}

enum class ContactCall { CollisionEnter, TriggerEnter, TriggerExit };

// Calls the contact callback on every enabled behaviour of `target`.
void Notify(GameObject& target, GameObject& other, ContactCall call) {
    // The list is taken before the first call, because a callback may add or remove components and
    // so change Components() during the loop. Each entry is checked again just before its call, so
    // a behaviour destroyed or disabled by an earlier callback is passed over.
    std::vector<Ref<Behaviour>> behaviours;
    behaviours.reserve(target.Components().size());
    for (const auto& c : target.Components())
        if (auto* b = c->As<Behaviour>()) behaviours.emplace_back(b);
    Ref<GameObject> otherRef(other);
    for (auto& r : behaviours) {
        Behaviour* b = r.Get();
        if (!b || !b->IsActiveAndEnabled() || !otherRef) continue;
        try {
            switch (call) {
                case ContactCall::CollisionEnter: b->OnCollisionEnter2D(other); break;
                case ContactCall::TriggerEnter: b->OnTriggerEnter2D(other); break;
                case ContactCall::TriggerExit: b->OnTriggerExit2D(other); break;
            }
        } catch (const std::exception& e) {
            Log::Error("contact callback of \"{}\" failed: {}", target.Name(), e.what());
        }
    }
}

// The collider's object, then its body's object when that is another one.
void NotifySide(const Ref<Collider2D>& self, const Ref<Collider2D>& other, ContactCall call) {
    if (!self || !other) return;
    Ref<GameObject> selfObject(self->GetGameObject());
    Ref<GameObject> otherObject(other->GetGameObject());
    Rigidbody2D* body = self->AttachedRigidbody();
    // Stays empty when the body sits on the collider's own object, so that object is not told
    // twice. For a collider on a child of the body's object, the child is told first and then the
    // body's object.
    Ref<GameObject> bodyObject(body && &body->GetGameObject() != selfObject.Get() ? &body->GetGameObject() : nullptr);
    Notify(*selfObject, *otherObject, call);
    if (bodyObject && otherObject) Notify(*bodyObject, *otherObject, call);
}

// Whether a dynamic body of `bodies` is asleep, or slow enough to be on its way to sleep. The solver's
// own test: a body slower than both tolerances counts time towards sleep, a faster one has that time
// set back to zero, which is all that waking an awake body does.
bool AnyBodyNearSleep(const std::vector<Rigidbody2D*>& bodies) {
    constexpr float linear = b2_linearSleepTolerance * b2_linearSleepTolerance;
    constexpr float angular = b2_angularSleepTolerance * b2_angularSleepTolerance;
    for (const Rigidbody2D* rb : bodies) {
        const b2Body* b = rb->Body();
        if (!b || b->GetType() != b2_dynamicBody) continue;
        if (!b->IsAwake()) return true;
        const b2Vec2 v = b->GetLinearVelocity();
        const float w = b->GetAngularVelocity();
        // A body that may not sleep gathers no sleep time, so being slow does not count for it.
        if (b->IsSleepingAllowed() && b2Dot(v, v) <= linear && w * w <= angular) return true;
    }
    return false;
}

// Accepts a layer as an integer in range or as text that LayerOf understands; anything else gives
// -1, which Parse reports as an unreadable pair.
int LayerNumber(const nlohmann::json& value, const PhysicsSettings& settings) {
    if (value.is_number_integer()) {
        int n = value.get<int>();
        return n >= 0 && n < physics::kLayerCount ? n : -1;
    }
    if (value.is_string()) return settings.LayerOf(value.get<std::string>());
    return -1;
}

}  // namespace

// ---- settings -------------------------------------------------------------------------------------

PhysicsSettings PhysicsSettings::Parse(const nlohmann::json& document, const std::string& where) {
    // Whatever the document leaves out or gets wrong keeps its default. The layer names must be
    // read before the ignored pairs, since a pair may refer to its layers by name.
    PhysicsSettings s;
    if (!document.is_object()) {
        Log::Error("{}: expected a JSON object", where);
        return s;
    }
    if (auto g = document.find("gravity"); g != document.end()) {
        if (g->is_array() && g->size() == 2 && (*g)[0].is_number() && (*g)[1].is_number())
            s.gravity = {(*g)[0].get<float>(), (*g)[1].get<float>()};
        else
            Log::Warning("{}: \"gravity\" must be two numbers", where);
    }
    if (auto layers = document.find("layers"); layers != document.end() && layers->is_array()) {
        for (const auto& name : *layers) {
            if (static_cast<int>(s.layerNames.size()) >= physics::kLayerCount) break;
            // An entry that is not a string still takes a slot, so later names keep their numbers:
            // in ["A", null, "B"] the layer "B" is 2.
            s.layerNames.push_back(name.is_string() ? name.get<std::string>() : std::string());
        }
    }
    if (auto ignore = document.find("ignore"); ignore != document.end() && ignore->is_array()) {
        for (const auto& pair : *ignore) {
            int a = -1, b = -1;
            if (pair.is_array() && pair.size() == 2) {
                a = LayerNumber(pair[0], s);
                b = LayerNumber(pair[1], s);
            }
            if (a < 0 || b < 0) {
                Log::Warning("{}: cannot read the layer pair {}", where, pair.dump());
                continue;
            }
            s.SetLayerCollision(a, b, false);
        }
    }
    return s;
}

// A listed name wins over a number: with "5" listed at index 2, the answer is 2. Otherwise one or
// two digits are read as a number, "12" as 1 * 10 + 2 = 12, and the length limit keeps n below
// 100. Empty, longer, non-digit or out-of-range text gives -1.
int PhysicsSettings::LayerOf(std::string_view name) const {
    for (std::size_t i = 0; i < layerNames.size(); ++i)
        if (!layerNames[i].empty() && layerNames[i] == name) return static_cast<int>(i);
    int n = 0;
    if (name.empty() || name.size() > 2) return -1;
    for (char ch : name) {
        if (ch < '0' || ch > '9') return -1;
        n = n * 10 + (ch - '0');
    }
    return n < physics::kLayerCount ? n : -1;
}

bool PhysicsSettings::LayersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= physics::kLayerCount || b >= physics::kLayerCount) return false;
    return (masks[a] >> b) & 1u;
}

// Keeps the matrix symmetric, so LayersCollide may read one side only. Turning off layers 3 and 5
// clears bit 5 of masks[3] and bit 3 of masks[5]. The range check also keeps the shifts within the
// width of the mask.
void PhysicsSettings::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= physics::kLayerCount || b >= physics::kLayerCount) return;
    if (collide) {
        masks[a] |= 1u << b;
        masks[b] |= 1u << a;
    } else {
        masks[a] &= ~(1u << b);
        masks[b] &= ~(1u << a);
    }
}

// ---- the listener ---------------------------------------------------------------------------------

// Runs inside Box2D: it only records, never calls game code or changes the world.
class PhysicsWorld::Listener final : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& world) : world_(world) {}
    // Box2D calls this for each pair of fixtures, so two colliders made of several pieces can
    // begin several times; OnContactBegin counts these.
    void BeginContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (a && b && a != b)
            world_.OnContactBegin(*a, *b, contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor());
    }
    void EndContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (a && b && a != b) world_.OnContactEnd(*a, *b);
    }

private:
    PhysicsWorld& world_;
};

// Layers of the collision matrix (Box2D's own filter bits are too few for 32 layers).
class PhysicsWorld::Filter final : public b2ContactFilter {
public:
    explicit Filter(PhysicsWorld& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        Collider2D* ca = ColliderOf(a);
        Collider2D* cb = ColliderOf(b);
        if (!ca || !cb) return true;
        // Uses the layers the fixtures were built with, not the objects' present ones, so the
        // answer changes only when a collider's shape is built anew.
        return world_.settings_.LayersCollide(ca->BuiltLayer(), cb->BuiltLayer());
    }

private:
    PhysicsWorld& world_;
};

// ---- the world ------------------------------------------------------------------------------------

PhysicsWorld* PhysicsWorld::Find(Platform& platform) { return platform.GetSystems().Find<PhysicsWorld>(); }

// The world is made on first use. It joins two loop phases, so stepping and calling game code stay
// apart.
PhysicsWorld& PhysicsWorld::Of(Platform& platform) {
    if (PhysicsWorld* w = Find(platform)) return *w;
    return platform.GetSystems().Add<PhysicsWorld>({LoopPhase::FixedStep, LoopPhase::ContactDispatch}, platform);
}

PhysicsWorld::PhysicsWorld(Platform& platform)
    : platform_(platform), listener_(std::make_unique<Listener>(*this)), filter_(std::make_unique<Filter>(*this)) {
    if (auto doc = platform.GetResources().LoadJsonFile(kSettingsFile))
        settings_ = PhysicsSettings::Parse(*doc, kSettingsFile);
    world_ = std::make_unique<b2World>(b2Vec2(settings_.gravity.x, settings_.gravity.y));
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world forget it; Box2D frees every body with the world.
    for (Collider2D* c : std::vector<Collider2D*>(colliders_)) c->OnWorldGone();
    // Clearing `registered` makes a later RemoveBody return at once instead of reaching for a body
    // that is freed below.
    for (Rigidbody2D* b : bodies_) {
        b->SetBody(nullptr);
        b->registered = false;
    }
    for (HingeJoint2D* j : joints_) j->OnWorldGone();
    for (PointEffector2D* e : effectors_) e->registered = false;
    colliders_.clear();
    // The listener and the filter point back to this half-dismantled object, so they are detached
    // before the Box2D world goes.
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    world_.reset();
}

Vec2 PhysicsWorld::Gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    settings_.gravity = gravity;
    world_->SetGravity({gravity.x, gravity.y});
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    settings_.SetLayerCollision(a, b, !ignore);
    NoteComponentChanged();
}

void PhysicsWorld::Run(LoopPhase phase, const Clock& clock) {
    if (phase == LoopPhase::FixedStep)
        Step(clock.FixedDeltaTime());
    else if (phase == LoopPhase::ContactDispatch)
        DispatchContacts();
}

// The order matters: effectors need bodies and shapes at their current places, their forces must
// be in before the solver runs, and the transforms can only take the result afterwards.
void PhysicsWorld::Step(float seconds) {
    SyncTransforms();
    ApplyEffectors(seconds);
    world_->Step(seconds, physics::kVelocityIterations, physics::kPositionIterations);
    ++steps_;
    WriteBack();
}

// Brings the Box2D side up to date, and costs little when neither change mark moved. Bodies come
// first, so that colliders find them in place; masses come after the colliders, because they are
// computed from the fixtures. Joints are synced outside the check, since their motor and limits
// may change without either mark.
void PhysicsWorld::SyncTransforms() {
    const ObjectLifecycle& objects = platform_.GetLifecycle();
    if (componentsChanged_ || objects.Changes() != objectChangesSeen_) {
        // Both marks are taken before the work, so a change made during the syncing is still seen
        // by the next call.
        componentsChanged_ = false;
        objectChangesSeen_ = objects.Changes();
        SyncBodies();
        // The near-sleep answer is shared by the colliders of this one loop and dropped on both
        // sides of it, because body speeds differ from one step to the next.
        nearSleep_ = -1;
        for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->Sync(*this);
        nearSleep_ = -1;
        for (Rigidbody2D* rb : bodies_)
            if (rb->massDirty) ApplyMass(*rb);
    }
    for (std::size_t i = 0; i < joints_.size(); ++i) joints_[i]->Sync(*this);
}

void PhysicsWorld::SyncBodies() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D& rb = *bodies_[i];
        b2Body* body = EnsureBody(rb);
        if (!body) continue;
        if (body->GetType() != ToB2(rb.bodyType)) {
            body->SetType(ToB2(rb.bodyType));
            // Box2D recomputes mass from the fixtures when the type changes, which loses the
            // component's own mass until ApplyMass runs again.
            rb.massDirty = true;
        }
        if (body->GetGravityScale() != rb.gravityScale) body->SetGravityScale(rb.gravityScale);
        if (body->GetLinearDamping() != rb.linearDrag) body->SetLinearDamping(rb.linearDrag);
        if (body->GetAngularDamping() != rb.angularDrag) body->SetAngularDamping(rb.angularDrag);
        if (body->IsBullet() != rb.bullet) body->SetBullet(rb.bullet);
        if (body->IsFixedRotation() != rb.freezeRotation) body->SetFixedRotation(rb.freezeRotation);
        const Transform& t = rb.GetTransform();
        if (t.MatrixChanges() == rb.syncedChanges) continue;  // not moved since the last exchange
        rb.syncedChanges = t.MatrixChanges();
        Vec3 p = t.Position();
        float angle = t.EulerAngles().z;
        // The change count also rises when only the scale or the depth changed. Then the pose is
        // equal and the body is left alone, since setting it again would wake it and its
        // neighbours for nothing.
        if (p.x != rb.syncedPosition.x || p.y != rb.syncedPosition.y || angle != rb.syncedAngle) {
            body->SetTransform({p.x, p.y}, angle * kDegToRad);
            // SetTransform wakes neither the moved body nor those that rested against it, so a box
            // lying on a moved platform would otherwise stay asleep in the air.
            WakeAround(body);
            rb.syncedPosition = {p.x, p.y};
            rb.syncedAngle = angle;
        }
    }
}

// Gives a dynamic body the component's mass while its shapes still decide the centre and how the
// mass is spread. Inertia grows in proportion to mass: a 2 by 1 box has mass 2 at density 1, so a
// wanted mass of 6 multiplies its inertia by 3. A mass of zero or less becomes 1e-4.
void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    b2Body* body = rb.Body();
    if (!body) return;
    nearSleep_ = -1;
    rb.massDirty = false;
    if (body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();  // every fixture has density 1: the shape's area and inertia
    b2MassData data;
    body->GetMassData(&data);
    float mass = rb.mass > 0 ? rb.mass : 1e-4f;
    if (data.mass > 0) {
        data.I *= mass / data.mass;
    } else {
        // Without any area there is no ratio to scale by. Zero inertia leaves a body that can be
        // pushed but not turned by torque.
        data.center = {0, 0};
        data.I = 0;
    }
    data.mass = mass;
    body->SetMassData(&data);
}

void PhysicsWorld::WakeAround(b2Body* body) { Wake(body, false); }

// Keeps the near-sleep answer for the next call. That holds while only static bodies change, as
// they alter no dynamic body's speed, and it saves a walk over all bodies for each static collider
// in a row.
void PhysicsWorld::WakeAroundStatic(b2Body* body) { Wake(body, true); }

// Wakes the body, what touches it, and what lies within its bounds. With `keep` false the cached
// answer (-1 unknown, 0 no, 1 yes) is dropped before and after; with true it is reused and left
// for the next call.
void PhysicsWorld::Wake(b2Body* body, bool keep) {
    if (!keep) nearSleep_ = -1;
    if (!body) return;
    if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
        if (e->other->GetType() == b2_dynamicBody) e->other->SetAwake(true);
    // A body asleep is still, and stays near sleep when woken; an awake one keeps its speed.
    if (nearSleep_ < 0) nearSleep_ = AnyBodyNearSleep(bodies_) ? 1 : 0;
    const bool near = nearSleep_ == 1;
    if (!keep) nearSleep_ = -1;
    if (!near) return;  // no body for the search below to wake
    struct Wake final : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            if (fixture->GetBody()->GetType() == b2_dynamicBody) fixture->GetBody()->SetAwake(true);
            return true;
        }
    } wake;
    // The contact list knows only the neighbours from the last step. After a move the body may
    // overlap sleeping ones it has no contact with yet, so the bounds of each fixture are searched
    // as well.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) world_->QueryAABB(&wake, f->GetAABB(i));
}

void PhysicsWorld::ApplyEffectors(float seconds) {
    for (std::size_t i = 0; i < effectors_.size(); ++i) effectors_[i]->Apply(*this, seconds);
}

void PhysicsWorld::WriteBack() {
    // Moving a body's transform changes none of the shapes on it; with nothing below the moved
    // transforms, the next step need not look at the bodies and colliders for it.
    bool movedOthers = false;
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->Body();
        if (!body || body->GetType() == b2_staticBody || !body->IsAwake()) continue;
        Transform& t = rb->GetTransform();
        b2Vec2 p = body->GetPosition();
        // The physics is flat: the depth is kept from the transform, while any tilt about x and y
        // is set to 0.
        t.SetPositionAndEulerAngles({p.x, p.y, t.Position().z}, {0, 0, body->GetAngle() * kRadToDeg});
        // The pose is read back instead of taken from Box2D, because the trip through the
        // transform can round it. SyncBodies compares exactly, and a difference in the last digit
        // would look like a move made by game code.
        Vec3 back = t.Position();
        rb->syncedPosition = {back.x, back.y};
        rb->syncedAngle = t.EulerAngles().z;
        rb->syncedChanges = t.MatrixChanges();
        if (t.ChildCount() > 0) movedOthers = true;
    }
    // Marks the changes made by this write as already seen, so a world of bodies without children
    // skips the sync next step. If a moved body has children, the mark stays old, because
    // colliders or bodies below it may have changed place.
    if (!movedOthers && !componentsChanged_) objectChangesSeen_ = platform_.GetLifecycle().Changes();
}

// ---- registration ---------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& body) {
    // Only lists the component; its Box2D body is made later by EnsureBody.
    if (body.registered) return;
    body.registered = true;
    bodies_.push_back(&body);
    NoteComponentChanged();
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb.registered) return;
    rb.registered = false;
    std::erase(bodies_, &rb);
    NoteComponentChanged();
    if (b2Body* body = rb.Body()) {
        // Contacts are forgotten before the shapes go, so the ends that Box2D reports while
        // destroying them find no pair and raise no exit event. The colliders themselves stay
        // registered.
        for (Collider2D* c : colliders_) {
            if (c->AttachedRigidbody() != &rb) continue;
            ForgetContacts(*c);
            c->DestroyShape(*this);
        }
        DestroyBody(body);
        rb.SetBody(nullptr);
    }
}

void PhysicsWorld::AddCollider(Collider2D& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.push_back(&collider);
    NoteComponentChanged();
}

void PhysicsWorld::RemoveCollider(Collider2D& collider) {
    auto it = std::find(colliders_.begin(), colliders_.end(), &collider);
    if (it == colliders_.end()) return;
    colliders_.erase(it);
    ForgetContacts(collider);
    collider.DestroyShape(*this);
    NoteComponentChanged();
}

void PhysicsWorld::AddEffector(PointEffector2D& effector) {
    if (effector.registered) return;
    effector.registered = true;
    effectors_.push_back(&effector);
}

void PhysicsWorld::RemoveEffector(PointEffector2D& effector) {
    effector.registered = false;
    std::erase(effectors_, &effector);
}

void PhysicsWorld::AddJoint(HingeJoint2D& joint) {
    if (std::find(joints_.begin(), joints_.end(), &joint) == joints_.end()) joints_.push_back(&joint);
}

// May be called again for the same joint, as when a component is disabled and then destroyed:
// Release has cleared the pointer by then, and erasing an absent entry does nothing.
void PhysicsWorld::RemoveJoint(HingeJoint2D& joint) {
    if (b2Joint* j = joint.Joint()) world_->DestroyJoint(j);
    joint.Release(*this);
    std::erase(joints_, &joint);
}

// Answers null for a component that is not registered, otherwise its body, made from the transform
// on first use. The pose is recorded as already exchanged, so SyncBodies does not take the new
// body for a moved one.
b2Body* PhysicsWorld::EnsureBody(Rigidbody2D& rb) {
    if (!rb.registered) return nullptr;
    if (rb.Body()) return rb.Body();
    const Transform& t = rb.GetTransform();
    Vec3 p = t.Position();
    float angle = t.EulerAngles().z;
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position = {p.x, p.y};
    def.angle = angle * kDegToRad;
    def.linearDamping = rb.linearDrag;
    def.angularDamping = rb.angularDrag;
    def.gravityScale = rb.gravityScale;
    def.bullet = rb.bullet;
    def.fixedRotation = rb.freezeRotation;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    b2Body* body = world_->CreateBody(&def);
    nearSleep_ = -1;
    rb.SetBody(body);
    rb.syncedPosition = {p.x, p.y};
    rb.syncedAngle = angle;
    rb.syncedChanges = t.MatrixChanges();
    ApplyMass(rb);
    return body;
}

// A default body definition is static, at the origin and without shapes, which is enough to hang a
// hinge on. It is made once and lives as long as the world.
b2Body* PhysicsWorld::Ground() {
    if (!ground_) {
        b2BodyDef def;
        ground_ = world_->CreateBody(&def);
    }
    return ground_;
}

void PhysicsWorld::DestroyBody(b2Body* body) {
    // Box2D would free the joints on the body with it: release ours first.
    for (HingeJoint2D* j : joints_) {
        b2Joint* joint = j->Joint();
        if (joint && (joint->GetBodyA() == body || joint->GetBodyB() == body)) {
            world_->DestroyJoint(joint);
            // The hinge stays in joints_, so its Sync can make the joint again once both bodies
            // exist.
            j->Release(*this);
        }
    }
    world_->DestroyBody(body);
}

// ---- contacts -------------------------------------------------------------------------------------

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider2D& a, const Collider2D& b) {
    // Puts the smaller id first, so colliders 7 and 3 share the key {3, 7} whichever way round
    // Box2D names them.
    return a.Id() < b.Id() ? PairKey{a.Id(), b.Id()} : PairKey{b.Id(), a.Id()};
}

void PhysicsWorld::MarkDirty(const PairKey& key, PairState& state) {
    if (state.dirty) return;
    state.dirty = true;
    dirty_.push_back(key);
}

void PhysicsWorld::OnContactBegin(Collider2D& a, Collider2D& b, bool trigger) {
    PairKey key = KeyOf(a, b);
    auto [it, made] = pairs_.try_emplace(key);
    PairState& p = it->second;
    if (made) {
        p.a = a.Id() < b.Id() ? &a : &b;
        p.b = a.Id() < b.Id() ? &b : &a;
        p.trigger = trigger;
    }
    // `count` is the number of fixture pairs in contact. If two pieces of a capsule touch one box
    // it reaches 2, but only the step from 0 to 1 is a new touch.
    if (p.count++ == 0) {
        p.begun = true;
        a.AddTouching(b);
        b.AddTouching(a);
    }
    MarkDirty(key, p);
}

void PhysicsWorld::OnContactEnd(Collider2D& a, Collider2D& b) {
    auto it = pairs_.find(KeyOf(a, b));
    if (it == pairs_.end()) return;  // forgotten: ended without an event
    PairState& p = it->second;
    if (p.count > 0 && --p.count == 0) {
        // An end caused by rebuilding one of the two is not marked. If the new fixtures touch
        // again before the dispatch, the pair looks unbroken and gives no exit and second enter.
        if (rebuilding_ != &a && rebuilding_ != &b) p.ended = true;
        a.RemoveTouching(b);
        b.RemoveTouching(a);
    }
    MarkDirty(it->first, p);
}

void PhysicsWorld::ForgetContacts(Collider2D& collider) {
    // Works on a copy, since RemoveTouching changes the list being walked. Dropping the pairs
    // means no exit event follows; their keys may stay in dirty_, and DispatchContacts skips them.
    for (Collider2D* other : std::vector<Collider2D*>(collider.Touching())) {
        other->RemoveTouching(collider);
        collider.RemoveTouching(*other);
    }
    std::uint64_t id = collider.Id();
    std::erase_if(pairs_, [id](const auto& entry) { return entry.first.first == id || entry.first.second == id; });
}

std::vector<Collider2D*> PhysicsWorld::TouchingColliders(const Collider2D& collider) const { return collider.Touching(); }

std::size_t PhysicsWorld::TouchingPairCount() const {
    // A pair whose count fell to 0 stays in the map until it is dispatched, so the size of the map
    // would be too high.
    return static_cast<std::size_t>(std::count_if(pairs_.begin(), pairs_.end(), [](const auto& e) { return e.second.count > 0; }));
}

void PhysicsWorld::DispatchContacts() {
    if (dirty_.empty()) return;
    // Contacts that change while the handlers run go into the emptied list and wait for the next
    // dispatch. Pairs are looked up by key each time, because a handler may erase any of them.
    auto keys = std::move(dirty_);
    dirty_.clear();
    for (const PairKey& key : keys) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        PairState& p = it->second;
        p.dirty = false;
        bool touching = p.count > 0;
        bool was = p.delivered;
        // Compares what was last delivered with what happened since. A new touch gives enter; a
        // touch that began and ended in between gives enter, then exit; a delivered one that broke
        // and resumed gives exit, then enter; one that just ended gives exit. Exits are sent for
        // triggers only, so a resumed collision shows as a second enter.
        bool exitFirst = was && (!touching || p.ended);
        bool enter = (!was || exitFirst) && (touching || (p.begun && !was));
        bool exitAfter = enter && !touching;
        bool trigger = p.trigger;
        Ref<Collider2D> a = p.a, b = p.b;
        p.delivered = touching;
        p.begun = p.ended = false;
        if (!touching) pairs_.erase(it);  // `p` is gone from here on

        // Handlers may change bodies, disable colliders or end this very pair: only copies are used.
        if (exitFirst && trigger) {
            NotifySide(a, b, ContactCall::TriggerExit);
            NotifySide(b, a, ContactCall::TriggerExit);
        }
        if (enter) {
            ContactCall call = trigger ? ContactCall::TriggerEnter : ContactCall::CollisionEnter;
            NotifySide(a, b, call);
            NotifySide(b, a, call);
        }
        if (exitAfter && trigger) {
            NotifySide(a, b, ContactCall::TriggerExit);
            NotifySide(b, a, ContactCall::TriggerExit);
        }
    }
}

// ---- queries --------------------------------------------------------------------------------------

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, std::uint32_t layerMask) {
    // Brings in transforms changed since the last step, so the answer fits the objects as they are
    // now.
    SyncTransforms();
    struct Query final : b2QueryCallback {
        b2Vec2 point;
        std::vector<Collider2D*> hits;
        bool ReportFixture(b2Fixture* fixture) override {
            // The tree search compares bounding boxes only; this tests the real shape. A collider
            // with several fixtures under the point is listed once.
            if (fixture->TestPoint(point)) {
                Collider2D* c = ColliderOf(fixture);
                if (c && std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
            }
            return true;
        }
    } query;
    query.point = {point.x, point.y};
    b2AABB box;
    box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
    box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
    world_->QueryAABB(&query, box);
    std::erase_if(query.hits, [layerMask](Collider2D* c) {
        int layer = c->GetGameObject().Layer();
        // Layer n passes when bit n of the mask is set: a mask of 16 keeps layer 4 alone. The
        // range is checked first, because shifting by a negative or too large amount is undefined.
        return layer < 0 || layer >= physics::kLayerCount || !((layerMask >> layer) & 1u);
    });
    // The tree returns hits in no useful order. Sorting by id makes the result repeatable, and
    // OverlapPoint answers the one with the lowest id.
    std::sort(query.hits.begin(), query.hits.end(), [](Collider2D* x, Collider2D* y) { return x->Id() < y->Id(); });
    return query.hits;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    auto hits = OverlapPointAll(point, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
