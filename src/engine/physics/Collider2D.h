#pragma once
// 2D colliders: the shapes of the physics. A collider belongs to the nearest enabled Rigidbody2D on
// its object or an ancestor; without one it is a static collider. Its shape follows the lossy scale
// of its transform. It keeps its body and its built shapes, and describes them again only when its
// transforms (the scale, or the place under its body), its layer, its body or its shape changed: a
// moved body, or a static collider's moved transform (its own static body follows), re-describes
// nothing, and a new place of the same shape under its body is given to its fixtures in place (they
// keep their contacts) unless the shapes come out otherwise than before. The public fields are what content sets before the collider is enabled; at run time a shape is changed
// through the setters, which mark it for the next step.
// A shape that the scale makes smaller than physics::kMinShapeSize is left out until it grows again.
//
// A trigger (isTrigger) reports overlaps instead of colliding; `usedByEffector` gives its overlaps
// to the point effector of its object.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0;

    bool operator==(const PhysicsMaterial2D&) const = default;
    QV_RECORD(PhysicsMaterial2D)
};

// A convex piece of a shape in collider space (before the transform): a circle, or a polygon of 3 to 8
// points, or a two-sided segment.
struct ShapePiece {
    enum Kind { Circle, Polygon, Segment } kind = Circle;
    Vec2 center;
    float radius = 0;
    std::vector<Vec2> points;

    bool operator==(const ShapePiece&) const = default;
};

class Collider2D : public Behaviour {
    QV_COMPONENT(Collider2D)
public:
    bool isTrigger = false;
    bool usedByEffector = false;
    Vec2 offset;
    PhysicsMaterial2D material;

    ~Collider2D() override;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger) { Change(isTrigger, trigger); }
    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 value) { Change(offset, value); }
    void SetMaterial(PhysicsMaterial2D value) { Change(material, value); }
    void SetUsedByEffector(bool value) { Change(usedByEffector, value); }

    // The body it moves with (null: a static collider).
    Rigidbody2D* AttachedRigidbody() const { return attached_; }
    // True when it has a shape in the physics now.
    bool HasShape() const { return !fixtures_.empty(); }
    // The world centre of its shape's offset.
    Vec2 WorldCenter() const;
    // Whether `point` (world) is inside its shape in the physics.
    bool OverlapPoint(Vec2 point) const;

    // The shape in collider space; empty when it has none.
    virtual std::vector<ShapePiece> Pieces() const { return {}; }

    // ---- the physics side ----
    std::uint64_t Id() const { return id_; }
    // Rebuilds the fixtures when anything they came from changed. The body it belongs to is looked
    // for again only when its object or an ancestor moved to another parent, or LookForBodyAgain.
    void Sync(PhysicsWorld& world);
    // A body component woke on its object or an ancestor: the next Sync looks for its body again.
    void LookForBodyAgain() { lookAgain_ = true; }
    // The colliders whose shapes touch this one's now, in the order they were first enabled.
    const std::vector<Collider2D*>& Touching() const { return touching_; }
    void AddTouching(Collider2D& other);
    void RemoveTouching(Collider2D& other);
    // Destroys the fixtures (and an own static body); contacts end as the world decides.
    void DestroyShape(PhysicsWorld& world);
    const std::vector<b2Fixture*>& Fixtures() const { return fixtures_; }
    // The layer its fixtures were built with.
    int BuiltLayer() const { return built_.layer; }
    // The world is going away and frees the fixtures itself.
    void OnWorldGone();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Sets a shape field and marks the collider for the next step when the value is new.
    template <class V>
    void Change(V& field, const V& value) {
        if (field == value) return;
        field = value;
        MarkShapeChanged();
    }
    void MarkShapeChanged();

private:
    struct Built {
        Transform::Matrix relative;  // collider matrix in the body's frame
        std::vector<ShapePiece> pieces;
        bool trigger = false;
        PhysicsMaterial2D material;
        int layer = 0;
        std::uint32_t mask = 0;
        const void* body = nullptr;
    };

    void SyncChanged(PhysicsWorld& world);
    // Only its transform moved (to `changes`), together with the transform it hangs on (its body's,
    // or its own), which kept its scale, so no shape moves on its body: brings its own static body
    // along and answers true; false, changing nothing, for anything else.
    bool MovedWithItsBody(PhysicsWorld& world, std::uint32_t changes);
    // A static collider's own body to its transform's pose (made there when it has none).
    void MoveOwnBody(PhysicsWorld& world);
    void Build(b2Body* body);
    void DestroyFixtures(PhysicsWorld& world);

    PhysicsWorld* world_ = nullptr;
    std::uint64_t id_ = 0;
    Rigidbody2D* attached_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a rigid body
    Vec2 ownPosition_;
    float ownAngle_ = 0;
    std::vector<b2Fixture*> fixtures_;
    Built built_;
    bool hasBuilt_ = false;
    bool shapeChanged_ = false;
    // What the last look found: the nearest body component (at that count of its transform's place
    // changes), and the change counts of its transform and of the transform it hangs on (its body's,
    // or its own).
    Rigidbody2D* found_ = nullptr;
    std::uint32_t foundPlace_ = 0;
    bool lookAgain_ = false;
    std::uint32_t seenChanges_ = 0;
    std::uint32_t seenTopChanges_ = 0;
    std::uint32_t seenTopScaleChanges_ = 0;
    std::uint64_t seenComponentChanges_ = 0;  // the world's count after the last look
    std::vector<Collider2D*> touching_;
};

class CircleCollider2D final : public Collider2D {
    QV_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;
    float Radius() const { return radius; }
    void SetRadius(float value) { Change(radius, value); }
    std::vector<ShapePiece> Pieces() const override;
};

class BoxCollider2D final : public Collider2D {
    QV_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};
    Vec2 Size() const { return size; }
    void SetSize(Vec2 value) { Change(size, value); }
    std::vector<ShapePiece> Pieces() const override;
};

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

// A box with a half circle at each end, made of a box and two circles; `size` is the whole outline.
class CapsuleCollider2D final : public Collider2D {
    QV_COMPONENT(CapsuleCollider2D)
public:
    Vec2 size{0.5f, 1};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
    Vec2 Size() const { return size; }
    void SetSize(Vec2 value) { Change(size, value); }
    void SetDirection(CapsuleDirection2D value) { Change(direction, value); }
    std::vector<ShapePiece> Pieces() const override;
};

// A simple polygon (convex or not, either winding), cut into convex pieces.
class PolygonCollider2D final : public Collider2D {
    QV_COMPONENT(PolygonCollider2D)
public:
    std::vector<Vec2> points;
    void SetPoints(std::vector<Vec2> value) { Change(points, value); }
    std::vector<ShapePiece> Pieces() const override;
};

// An open chain of two-sided segments (walls, dividers).
class EdgeCollider2D final : public Collider2D {
    QV_COMPONENT(EdgeCollider2D)
public:
    std::vector<Vec2> points;
    void SetPoints(std::vector<Vec2> value) { Change(points, value); }
    std::vector<ShapePiece> Pieces() const override;
};

// Cuts a simple polygon into convex pieces of at most 8 points (ear clipping, then merging). Degenerate
// input (fewer than 3 distinct points, no area) answers none.
std::vector<std::vector<Vec2>> ConvexPieces(std::vector<Vec2> polygon);

}  // namespace engine
