/*
 * Registers the collider components' fields, describes each collider as convex pieces and keeps
 * its Box2D fixtures in step with its transform, layer and fields. Sync first tries to show that
 * nothing changed or that the collider merely moved with its body; otherwise SyncChanged finds the
 * body, compares what it wants with the last build, and then moves, reshapes or rebuilds. Pieces()
 * answers shapes in collider space, and MakeShapes carries them into the body's frame. A collider
 * hangs on the Rigidbody2D found at or above it, or else on a static body of its own. The seen
 * counters and built_ record the state last synced, and each shortcut rests on them.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

namespace engine {

QV_DEFINE_RECORD(PhysicsMaterial2D) {
    QV_FIELD(friction);
    QV_FIELD(bounciness);
}

QV_DEFINE_COMPONENT(Collider2D) {
    QV_FIELD(isTrigger);
    QV_FIELD(usedByEffector);
    QV_FIELD(offset);
    QV_FIELD(material);
}

QV_DEFINE_COMPONENT(CircleCollider2D) {
    QV_BASE(Collider2D);
    QV_FIELD(radius);
}

QV_DEFINE_COMPONENT(BoxCollider2D) {
    QV_BASE(Collider2D);
    QV_FIELD(size);
}

QV_DEFINE_COMPONENT(CapsuleCollider2D) {
    QV_BASE(Collider2D);
    QV_FIELD(size);
    QV_FIELD(direction);
}

QV_DEFINE_COMPONENT(PolygonCollider2D) {
    QV_BASE(Collider2D);
    QV_FIELD(points);
}

QV_DEFINE_COMPONENT(EdgeCollider2D) {
    QV_BASE(Collider2D);
    QV_FIELD(points);
}

namespace {

// Twice the signed area of the triangle o, a, b, positive when it turns counter-clockwise: (0,0),
// (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The shoelace sum: positive for counter-clockwise points, negative for clockwise ones, and 0 for
// an empty list. The unit square taken counter-clockwise gives 1.
float SignedArea(const std::vector<Vec2>& p) {
    float area = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Drops points that repeat their predecessor or lie on the line through their neighbours.
void Simplify(std::vector<Vec2>& p) {
    // Each removal gives the neighbours new neighbours, so the scan starts over. In (0,0), (1,0),
    // (2,0), (2,2) the second point goes, its cross product being 0. It stops below three points,
    // which callers must test for.
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const Vec2& prev = p[(i + p.size() - 1) % p.size()];
            const Vec2& next = p[(i + 1) % p.size()];
            if (Distance(prev, p[i]) < physics::kMinShapeSize || std::abs(Cross(prev, p[i], next)) < 1e-9f) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // The erase leaves prev and next dangling, so the scan cannot go on from here.
                break;
            }
        }
    }
}

// Expects counter-clockwise points; ConvexPieces turns them round first, since clockwise corners
// would all come out negative.
bool IsConvex(const std::vector<Vec2>& p) {
    for (std::size_t i = 0, n = p.size(); i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
    return true;
}

// The triangle must be counter-clockwise. A point on an edge counts as inside.
bool InsideTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// A convex polygon in fans of at most the Box2D limit.
void SplitConvex(const std::vector<Vec2>& p, std::vector<std::vector<Vec2>>& out) {
    constexpr std::size_t kMax = b2_maxPolygonVertices;
    if (p.size() <= kMax) {
        out.push_back(p);
        return;
    }
    // Each piece starts at p[0] and shares one more point with the piece before, so no gap is
    // left. With a limit of 8, ten points give p0 to p7 and then p0, p7, p8, p9, as start goes
    // from 1 to 7.
    for (std::size_t start = 1; start + 1 < p.size(); start += kMax - 2) {
        std::vector<Vec2> piece{p[0]};
        for (std::size_t i = start; i < p.size() && piece.size() < kMax; ++i) piece.push_back(p[i]);
        if (piece.size() >= 3) out.push_back(std::move(piece));
    }
}

// Column lengths of the 2x2 part: the scale along the collider's own axes.
float ScaleX(const Transform::Matrix& m) { return std::hypot(m.a, m.b); }
float ScaleY(const Transform::Matrix& m) { return std::hypot(m.c, m.d); }

Vec2 Through(const Transform::Matrix& m, Vec2 p) {
    Vec3 v = Transform::Apply(m, {p.x, p.y, 0});
    return {v.x, v.y};
}

// The shape's points in the body's frame, or false when the scale leaves too little of it.
bool UsablePolygon(std::vector<b2Vec2>& points) {
    // Works on a copy, so the caller's points change only when the answer is true.
    std::vector<Vec2> p;
    for (const b2Vec2& v : points) p.push_back({v.x, v.y});
    Simplify(p);
    if (p.size() < 3) return false;
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& v : p) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    if (maxX - minX < physics::kMinShapeSize || maxY - minY < physics::kMinShapeSize) return false;
    // Catches a thin diagonal sliver, whose bounding box passes the test above although it covers
    // almost nothing.
    if (std::abs(SignedArea(p)) < physics::kMinShapeSize * physics::kMinShapeSize) return false;
    points.clear();
    for (const Vec2& v : p) points.push_back({v.x, v.y});
    return true;
}

using FixtureShape = std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape>;

// The Box2D shapes of `pieces` through `m` (collider space to the body's frame), leaving out those the
// scale makes too small.
std::vector<FixtureShape> MakeShapes(const Transform::Matrix& m, const std::vector<ShapePiece>& pieces) {
    // A circle stays a circle under uneven scale and takes the larger factor: radius 0.5 under a
    // scale of 2 by 3 becomes 1.5.
    float circleScale = std::max(std::abs(ScaleX(m)), std::abs(ScaleY(m)));
    std::vector<FixtureShape> shapes;
    for (const ShapePiece& piece : pieces) {
        switch (piece.kind) {
            case ShapePiece::Circle: {
                float r = piece.radius * circleScale;
                // Half the minimum size, as this is a radius. The negated test also leaves out a
                // NaN.
                if (!(r >= physics::kMinShapeSize * 0.5f)) break;
                Vec2 c = Through(m, piece.center);
                b2CircleShape shape;
                shape.m_p = {c.x, c.y};
                shape.m_radius = r;
                shapes.emplace_back(shape);
                break;
            }
            case ShapePiece::Polygon: {
                std::vector<b2Vec2> pts;
                for (const Vec2& p : piece.points) {
                    Vec2 w = Through(m, p);
                    pts.push_back({w.x, w.y});
                }
                if (pts.size() > b2_maxPolygonVertices || !UsablePolygon(pts)) break;
                b2PolygonShape shape;
                // Set works out the hull itself, so points that a mirroring scale turned clockwise
                // are accepted.
                shape.Set(pts.data(), static_cast<int32>(pts.size()));
                shapes.emplace_back(shape);
                break;
            }
            case ShapePiece::Segment: {
                if (piece.points.size() != 2) break;
                Vec2 a = Through(m, piece.points[0]), b = Through(m, piece.points[1]);
                if (!(Distance(a, b) >= physics::kMinShapeSize)) break;
                b2EdgeShape shape;
                // Two-sided, so bodies collide with the segment from either side.
                shape.SetTwoSided({a.x, a.y}, {b.x, b.y});
                shapes.emplace_back(shape);
                break;
            }
        }
    }
    return shapes;
}

// Gives `fixtures` the `shapes` in place; false, changing nothing, unless they are as many and of the
// same kinds.
bool Reshape(const std::vector<b2Fixture*>& fixtures, const std::vector<FixtureShape>& shapes) {
    // The kinds are all compared before the first write, which is what leaves the fixtures
    // unchanged on false. They also make the cast below valid, as each shape is assigned over one
    // of its own type. The caller still has to tell the broad phase.
    if (shapes.size() != fixtures.size()) return false;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (std::visit([](const auto& s) { return s.GetType(); }, shapes[i]) != fixtures[i]->GetType()) return false;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        std::visit([&](const auto& s) { *static_cast<std::remove_cvref_t<decltype(s)>*>(fixtures[i]->GetShape()) = s; },
                   shapes[i]);
    return true;
}

}  // namespace

// Answers counter-clockwise convex pieces that fit Box2D's vertex limit, or none when fewer than
// three distinct corners or almost no area remain. A convex outline is kept whole or fanned; any
// other is cut into triangles.
std::vector<std::vector<Vec2>> ConvexPieces(std::vector<Vec2> polygon) {
    std::vector<std::vector<Vec2>> out;
    Simplify(polygon);
    if (polygon.size() < 3) return out;
    float area = SignedArea(polygon);
    if (std::abs(area) < physics::kMinShapeSize * physics::kMinShapeSize) return out;
    // The convexity test and the ear clipping below both read a positive cross product as an
    // outward corner.
    if (area < 0) std::reverse(polygon.begin(), polygon.end());
    if (IsConvex(polygon)) {
        SplitConvex(polygon, out);
        return out;
    }
    // Ear clipping into triangles.
    std::vector<Vec2> p = polygon;
    // Each round removes a point or leaves the loop, so n squared rounds are more than it can use.
    std::size_t guard = p.size() * p.size();
    while (p.size() > 3 && guard-- > 0) {
        bool clipped = false;
        // Looks for an ear: an outward corner whose triangle holds no other point. In the L (0,0),
        // (2,0), (2,1), (1,1), (1,2), (0,2) the corner (0,0) is passed over because (1,1) lies on
        // its triangle's edge, and (2,0) is cut first; the six points end as four triangles.
        for (std::size_t i = 0, n = p.size(); i < n; ++i) {
            Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (std::size_t j = 0; j < n && empty; ++j) {
                // The triangle's own corners lie on its edges and would count as inside.
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                if (InsideTriangle(a, b, c, p[j])) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon: keep what was cut
    }
    // The last three points are a triangle already, and are left out when flat or turned the wrong
    // way.
    if (p.size() == 3 && Cross(p[0], p[1], p[2]) > 0) out.push_back(p);
    return out;
}

// ---- shapes ---------------------------------------------------------------------------------------

std::vector<ShapePiece> CircleCollider2D::Pieces() const {
    return {ShapePiece{ShapePiece::Circle, offset, radius, {}}};
}

std::vector<ShapePiece> BoxCollider2D::Pieces() const {
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    Vec2 o = offset;
    // The points already contain the offset: size (2,4) at offset (1,0) spans (0,-2) to (2,2).
    return {ShapePiece{ShapePiece::Polygon, o, 0, {{o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}}}};
}

std::vector<ShapePiece> CapsuleCollider2D::Pieces() const {
    // A capsule is a rectangle with a circle at each end. Vertical with size (1,3), r is 0.5 and
    // half is 1, so the circles sit at y 1 and -1 and the whole is 3 high. With size (2,1) half
    // comes out as 0, and a single circle of radius 1 stands for it.
    bool vertical = direction == CapsuleDirection2D::Vertical;
    float across = std::abs(vertical ? size.x : size.y);
    float along = std::abs(vertical ? size.y : size.x);
    float r = across * 0.5f;
    float half = std::max(0.0f, along * 0.5f - r);  // from the centre to each cap's centre
    Vec2 o = offset;
    if (half <= 0) return {ShapePiece{ShapePiece::Circle, o, r, {}}};
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    Vec2 side = vertical ? Vec2{1, 0} : Vec2{0, 1};
    Vec2 a = o + axis * half, b = o - axis * half;
    std::vector<ShapePiece> pieces;
    pieces.push_back({ShapePiece::Polygon, o, 0, {b - side * r, b + side * r, a + side * r, a - side * r}});
    pieces.push_back({ShapePiece::Circle, a, r, {}});
    pieces.push_back({ShapePiece::Circle, b, r, {}});
    return pieces;
}

std::vector<ShapePiece> PolygonCollider2D::Pieces() const {
    // The offset goes in before cutting, so the pieces come out in collider space like those of
    // the other colliders.
    std::vector<Vec2> moved;
    for (const Vec2& p : points) moved.push_back(p + offset);
    std::vector<ShapePiece> pieces;
    for (auto& convex : ConvexPieces(std::move(moved))) pieces.push_back({ShapePiece::Polygon, offset, 0, std::move(convex)});
    return pieces;
}

std::vector<ShapePiece> EdgeCollider2D::Pieces() const {
    std::vector<ShapePiece> pieces;
    // Joins neighbouring points without closing the line: n points give n - 1 segments, and none
    // or one gives nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
        pieces.push_back({ShapePiece::Segment, offset, 0, {points[i - 1] + offset, points[i] + offset}});
    return pieces;
}

// ---- the physics side ------------------------------------------------------------------------------

Collider2D::~Collider2D() {
    // Null when the collider was never enabled or OnWorldGone came first; there is then no world
    // to tell.
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::OnEnable() {
    world_ = &PhysicsWorld::Of(GetPlatform());
    // The id is kept when the collider is disabled and enabled again. Zero means that none has
    // been given yet.
    if (id_ == 0) id_ = world_->NextColliderId();
    world_->AddCollider(*this);
}

void Collider2D::OnDisable() {
    // world_ stays set, so the destructor calls RemoveCollider once more; that call has to accept
    // a collider already removed.
    if (world_) world_->RemoveCollider(*this);
}

// The bodies and fixtures belong to the Box2D world, so their pointers are dropped without
// destroying anything. Clearing hasBuilt_ makes the next Sync start from nothing.
void Collider2D::OnWorldGone() {
    fixtures_.clear();
    touching_.clear();
    ownBody_ = nullptr;
    attached_ = nullptr;
    found_ = nullptr;
    hasBuilt_ = false;
    world_ = nullptr;
}

Vec2 Collider2D::WorldCenter() const {
    Vec3 p = GetTransform().TransformPoint({offset.x, offset.y, 0});
    return {p.x, p.y};
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    // Tests the fixtures as last synced, so a later move of the transform does not show yet. An
    // edge collider answers false, as Box2D edge shapes contain no points.
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({point.x, point.y})) return true;
    return false;
}

void Collider2D::MarkShapeChanged() {
    // Makes the next Sync skip its shortcuts and compare the fields again.
    shapeChanged_ = true;
    if (world_) world_->NoteComponentChanged();
}

void Collider2D::AddTouching(Collider2D& other) {
    // Kept sorted by id, so the order does not depend on addresses, and each collider is in the
    // list once.
    auto at = std::lower_bound(touching_.begin(), touching_.end(), &other,
                               [](const Collider2D* a, const Collider2D* b) { return a->Id() < b->Id(); });
    if (at == touching_.end() || *at != &other) touching_.insert(at, &other);
}

void Collider2D::RemoveTouching(Collider2D& other) { std::erase(touching_, &other); }

void Collider2D::Sync(PhysicsWorld& world) {
    // Nothing it hangs on changed but perhaps its transform: its hierarchy, layer and fields are as
    // they were, and no body, collider or layer pair of the world changed.
    const Transform& self = GetTransform();
    if (hasBuilt_ && !shapeChanged_ && !lookAgain_ && self.PlaceChanges() == foundPlace_ &&
        seenComponentChanges_ == world.ComponentChanges() && GetGameObject().Layer() == built_.layer) {
        const std::uint32_t changes = self.MatrixChanges();
        // An equal count means that the matrix stands as it was; a different one may still be a
        // plain move along with the body.
        if (changes == seenChanges_ || MovedWithItsBody(world, changes)) return;
    }
    SyncChanged(world);
    // Read after SyncChanged, which may note a change itself, so a count raised by this collider's
    // own rebuild is already taken in.
    seenComponentChanges_ = world.ComponentChanges();
}

bool Collider2D::MovedWithItsBody(PhysicsWorld& world, std::uint32_t changes) {
    // The common move: the transform the shape hangs on moved (the body's, carrying the collider, or a
    // static collider's own), by as many changes as the collider's own and keeping its scale.
    Rigidbody2D* rb = found_;
    // A rigidbody without a body is treated as none, just as in SyncChanged, so that both pick the
    // same owner.
    if (rb && !world.EnsureBody(*rb)) rb = nullptr;
    const void* owner = rb ? static_cast<const void*>(rb) : static_cast<const void*>(this);
    const Transform& top = rb ? rb->GetTransform() : GetTransform();
    const std::uint32_t topChanges = top.MatrixChanges();
    const int layer = built_.layer;
    // Equal differences mean that each move came from the body's transform or above. If the body's
    // count goes from 5 to 7 and the collider's from 10 to 12, it was carried; 10 to 13 means that
    // something below the body moved too. The differences are unsigned, so a counter that wraps
    // does no harm.
    if (owner != built_.body || changes - seenChanges_ != topChanges - seenTopChanges_ ||
        top.ScaleChanges() != seenTopScaleChanges_ ||
        world.Settings().masks[static_cast<std::size_t>(std::clamp(layer, 0, physics::kLayerCount - 1))] != built_.mask)
        return false;
    // Stored on success only: after a false answer SyncChanged has to see the same differences
    // again.
    seenChanges_ = changes;
    seenTopChanges_ = topChanges;
    if (!rb) MoveOwnBody(world);
    return true;
}

void Collider2D::MoveOwnBody(PhysicsWorld& world) {
    const Transform& self = GetTransform();
    Vec3 p = self.Position();
    float angle = self.EulerAngles().z;
    if (!ownBody_) {
        // A b2BodyDef describes a static body unless told otherwise.
        b2BodyDef def;
        def.position = {p.x, p.y};
        def.angle = angle * kDegToRad;
        ownBody_ = world.World().CreateBody(&def);
        ownPosition_ = {p.x, p.y};
        ownAngle_ = angle;
    } else if (p.x != ownPosition_.x || p.y != ownPosition_.y || angle != ownAngle_) {
        ownBody_->SetTransform({p.x, p.y}, angle * kDegToRad);
        world.WakeAroundStatic(ownBody_);
        ownPosition_ = {p.x, p.y};
        ownAngle_ = angle;
    }
}

void Collider2D::SyncChanged(PhysicsWorld& world) {
    const std::uint32_t place = GetTransform().PlaceChanges();
    // The search up the hierarchy is repeated only when the collider's place in it changed or a
    // new look was asked for; otherwise found_ is reused.
    if (!hasBuilt_ || lookAgain_ || foundPlace_ != place) {
        found_ = GetComponentInParent<Rigidbody2D>();
        foundPlace_ = place;
        lookAgain_ = false;
    }
    Rigidbody2D* rb = found_;
    b2Body* body = rb ? world.EnsureBody(*rb) : nullptr;
    if (!body) rb = nullptr;

    // The shape hangs on the body's transform, or on its own for a static collider. A change of the
    // transforms at or above that one moves the body (which the body, or for a static collider the own
    // body below, takes care of); only one below it, or of its scale, moves the shape on the body.
    const Transform& self = GetTransform();
    const Transform& top = rb ? rb->GetTransform() : self;
    const int layer = GetGameObject().Layer();
    // A layer outside the table uses the mask of the nearest valid one.
    const std::uint32_t mask = world.Settings().masks[static_cast<std::size_t>(std::clamp(layer, 0, physics::kLayerCount - 1))];
    const void* owner = rb ? static_cast<const void*>(rb) : static_cast<const void*>(this);
    const bool sameSetup = hasBuilt_ && !shapeChanged_ && layer == built_.layer && mask == built_.mask && owner == built_.body;
    const std::uint32_t changes = self.MatrixChanges();
    if (sameSetup && changes == seenChanges_) return;
    const std::uint32_t topChanges = top.MatrixChanges();
    const std::uint32_t topScaleChanges = top.ScaleChanges();
    const bool shapeMoved = !sameSetup || changes - seenChanges_ != topChanges - seenTopChanges_ ||
                            topScaleChanges != seenTopScaleChanges_;
    // Recorded before the returns below, so a sync that ends early is not repeated for the same
    // change.
    shapeChanged_ = false;
    seenChanges_ = changes;
    seenTopChanges_ = topChanges;
    seenTopScaleChanges_ = topScaleChanges;

    if (!rb) {
        // A static collider: its own static body at its transform's pose.
        MoveOwnBody(world);
        // MoveOwnBody has created it by now if it was missing.
        body = ownBody_;
    }
    // Moving the body was enough; the shape has kept its place on it.
    if (!shapeMoved) return;

    // The collider's matrix in its body's frame: the body's own scale, then the hierarchy below it.
    Transform::Matrix chain;
    // Walks from the collider up to, but not including, the body's transform; for a static
    // collider the two are the same and nothing is multiplied. Box2D bodies have no scale, so it
    // goes into the shape: a child at x 3 under a body scaled by 2 lands at x 6.
    for (const Transform* t = &self; t && t != &top; t = t->Parent()) chain = Transform::Multiply(t->LocalMatrix(), chain);
    Vec3 s = top.LossyScale();
    Transform::Matrix scale{s.x, 0, 0, s.y, 0, 0, 1, 0};
    Built want;
    want.relative = Transform::Multiply(scale, chain);
    want.pieces = Pieces();
    want.trigger = isTrigger;
    want.material = material;
    want.layer = layer;
    want.mask = mask;
    want.body = owner;

    const bool sameShape = hasBuilt_ && want.pieces == built_.pieces && want.trigger == built_.trigger &&
                           want.material == built_.material && want.layer == built_.layer &&
                           want.mask == built_.mask && want.body == built_.body;
    // The counters moved but the result is the same, for example after a change that was undone.
    if (sameShape && want.relative == built_.relative) return;
    // Only the place of the same shape on its body changed: the fixtures take their new shapes in
    // place, keeping their contacts, when they come out as many and of the same kinds.
    if (sameShape && Reshape(fixtures_, MakeShapes(want.relative, want.pieces))) {
        built_.relative = want.relative;
        body->SetTransform(body->GetPosition(), body->GetAngle());  // the broad phase sees the new shapes
        world.WakeAround(body);
        // Writing a shape in place does not make Box2D work out the mass again, so the body is
        // marked for it.
        if (rb) rb->massDirty = true;
        return;
    }

    // A rebuild keeps the contacts that still touch afterwards.
    world.SetRebuilding(this);
    DestroyFixtures(world);
    // The collider now hangs on a rigidbody and gives up its static body. The fixtures go first,
    // because destroying a body frees those on it and would leave fixtures_ dangling.
    if (rb && ownBody_) {
        world.DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    world.SetRebuilding(nullptr);
    // Has to come before Build, which reads built_; want is empty afterwards.
    built_ = std::move(want);
    hasBuilt_ = true;
    attached_ = rb;
    Build(body);
    world.WakeAround(body);
    world.NoteComponentChanged();
    if (rb) rb->massDirty = true;
}

void Collider2D::Build(b2Body* body) {
    b2FixtureDef def;
    def.density = 1;
    def.friction = built_.material.friction;
    def.restitution = built_.material.bounciness;
    def.isSensor = built_.trigger;
    // Leads from a fixture back to its collider. It is a plain pointer, so the fixtures must not
    // outlive the collider.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);  // layers are filtered by the world
    // Pieces too small to use give no fixture, so fixtures_ can be empty although hasBuilt_ is
    // true.
    for (const FixtureShape& shape : MakeShapes(built_.relative, built_.pieces)) {
        def.shape = std::visit([](const auto& s) -> const b2Shape* { return &s; }, shape);
        // CreateFixture copies the shape, so it may point into this temporary list.
        fixtures_.push_back(body->CreateFixture(&def));
    }
}

void Collider2D::DestroyFixtures(PhysicsWorld& /*world*/) {
    // Asks each fixture for its body, so it works for a rigidbody's body and the collider's own
    // alike.
    for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
    fixtures_.clear();
}

void Collider2D::DestroyShape(PhysicsWorld& world) {
    DestroyFixtures(world);
    if (ownBody_) {
        world.DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    // The rigidbody has lost these fixtures, so its mass is out of date. attached_ is null for a
    // static collider.
    if (attached_) attached_->massDirty = true;
    attached_ = nullptr;
    // The next Sync then skips its shortcuts and builds afresh, so the seen counters need no
    // reset.
    hasBuilt_ = false;
}

}  // namespace engine
