/*
 * Works out where an object stands in the world from its local position, z rotation and scale, and
 * caches the resulting matrix. The local setters compare with the old value and, on a real change,
 * call NoteChanged, which walks down the subtree, drops the cached matrices and raises the change
 * counts. World setters turn their value into a local one through the parent. The hierarchy itself
 * is kept by the game objects; SetParent has the lifecycle move the object and then restores the
 * world values if asked.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/Platform.h"

#include <cmath>

namespace engine {

namespace {

// Takes off the translation, then inverts the 2x2 part through its determinant. With a = d = 2, b
// = c = 0 and tx = 10, a world x of 14 gives 2 * 4 / 4 = 2.
Vec3 ApplyInverse(const Transform::Matrix& m, Vec3 v) {
    float x = v.x - m.tx, y = v.y - m.ty, z = v.z - m.tz;
    float det = m.a * m.d - m.b * m.c;
    // A zero scale has no inverse; the point is then taken as unscaled rather than turned into NaN.
    Vec3 out;
    if (det != 0) {
        out.x = (m.d * x - m.c * y) / det;
        out.y = (-m.b * x + m.a * y) / det;
    } else {
        out.x = x;
        out.y = y;
    }
    out.z = m.sz != 0 ? z / m.sz : z;
    return out;
}

float SafeDivide(float a, float b) { return b != 0 ? a / b : a; }

}  // namespace

Transform::Matrix Transform::LocalMatrix() const {
    // Asked through the virtual getter, so a derived transform can work its position out instead
    // of using the field.
    Vec3 p = LocalPosition();
    Vec3 s = localScale_;
    float r = localRotation_ * kDegToRad;
    // Most objects are upright: the cosine and sine of a zero angle are exact.
    float cs = r == 0 ? 1.0f : std::cos(r), sn = r == 0 ? r : std::sin(r);
    // (a, b) is where the x axis goes and (c, d) the y axis, each scaled before it is turned: at
    // 90 degrees with scale (2, 1), the point (1, 0) lands at (0, 2) from the position.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y, s.z, p.z};
}

Transform::Matrix Transform::Multiply(const Matrix& p, const Matrix& l) {
    return {p.a * l.a + p.c * l.b, p.b * l.a + p.d * l.b, p.a * l.c + p.c * l.d, p.b * l.c + p.d * l.d,
            p.a * l.tx + p.c * l.ty + p.tx, p.b * l.tx + p.d * l.ty + p.ty, p.sz * l.sz, p.sz * l.tz + p.tz};
}

Vec3 Transform::Apply(const Matrix& m, Vec3 v) {
    return {m.a * v.x + m.c * v.y + m.tx, m.b * v.x + m.d * v.y + m.ty, m.sz * v.z + m.tz};
}

float Transform::NormalizeDegrees(float degrees) {
    if (degrees >= 0.0f && degrees < 360.0f) return degrees;  // what the remainder below gives
    if (!std::isfinite(degrees)) return 0;
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign: -90 stays -90 and becomes 270 here.
    if (r < 0) r += 360.0f;
    // A tiny negative such as -0.000001 plus 360 rounds to exactly 360 in a float, which is
    // outside the range.
    if (r >= 360.0f) r = 0;
    return r;
}

TransformKind Transform::Kind() const { return TransformKind::Plain; }

void Transform::CopyLocal(const Transform& from) {
    SetLocalEulerAngles(from.LocalEulerAngles());
    SetLocalScale(from.LocalScale());
    SetLocalPosition(from.LocalPosition());
}

void Transform::SetLocalPosition(Vec3 position) {
    bool same = position == localPosition_;
    localPosition_ = position;
    if (!same) NoteChanged(false);
}

void Transform::SetLocalEulerAngles(Vec3 euler) {
    // Normalized before the comparison, so setting 370 over 10 counts as no change.
    float rotation = NormalizeDegrees(euler.z);
    bool same = rotation == localRotation_;
    localRotation_ = rotation;
    if (!same) NoteChanged(false);
}

void Transform::SetLocalScale(Vec3 scale) {
    bool same = scale == localScale_;
    localScale_ = scale;
    if (!same) NoteChanged(true);
}

// Visits the whole subtree even where a matrix is already dropped, because the counts of each
// descendant must still grow. The lifecycle's count rises once per call, not once per object.
void Transform::NoteChanged(bool scale) {
    struct Count {
        static void Down(const GameObject& object, bool scale) {
            Transform& t = object.GetTransform();
            ++t.matrixChanges_;
            if (scale) ++t.scaleChanges_;
            t.worldKnown_ = false;
            for (const auto& child : object.Children()) Down(*child, scale);
        }
    };
    Count::Down(GetGameObject(), scale);
    GetPlatform().GetLifecycle().NoteChange();
}

void Transform::NotePlaceChanged() {
    struct Count {
        static void Down(const GameObject& object) {
            ++object.GetTransform().placeChanges_;
            for (const auto& child : object.Children()) Down(*child);
        }
    };
    Count::Down(GetGameObject());
    // True because another parent can mean another lossy scale.
    NoteChanged(true);
}

Transform* Transform::Parent() const {
    GameObject* p = GetGameObject().Parent();
    return p ? &p->GetTransform() : nullptr;
}

std::size_t Transform::ChildCount() const { return GetGameObject().Children().size(); }

Transform& Transform::GetChild(std::size_t index) const {
    return GetGameObject().Children().at(index)->GetTransform();
}

Transform::Matrix Transform::WorldMatrix() const {
    if (!worldKnown_) {
        const Transform* parent = Parent();
        // The recursion fills the caches of the ancestors on the way. They stay right only while
        // code that writes a local field also calls NoteChanged.
        world_ = parent ? Multiply(parent->WorldMatrix(), LocalMatrix()) : LocalMatrix();
        worldKnown_ = true;
    }
    return world_;
}

Vec3 Transform::Position() const {
    Matrix m = WorldMatrix();
    return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(Vec3 position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

Vec3 Transform::EulerAngles() const {
    // Turns about one axis simply add up: 20 under a parent at 350 gives 370, read as 10. Scales,
    // negative ones included, play no part.
    float z = localRotation_;
    for (const Transform* p = Parent(); p; p = p->Parent()) z += p->localRotation_;
    return {0, 0, NormalizeDegrees(z)};
}

void Transform::SetEulerAngles(Vec3 euler) {
    const Transform* parent = Parent();
    float parentZ = parent ? parent->EulerAngles().z : 0;
    // World 10 under a parent at 350 gives -340, which the setter normalizes to 20.
    SetLocalEulerAngles({0, 0, euler.z - parentZ});
}

void Transform::SetPositionAndEulerAngles(Vec3 position, Vec3 euler) {
    if (Kind() != TransformKind::Plain) {  // its own way of placing itself
        SetPosition(position);
        SetEulerAngles(euler);
        return;
    }
    // Neither value depends on the other: the parent alone turns world values into local ones.
    const Transform* parent = Parent();
    const Vec3 local = parent ? parent->InverseTransformPoint(position) : position;
    const float rotation = NormalizeDegrees(euler.z - (parent ? parent->EulerAngles().z : 0));
    const bool same = local == localPosition_ && rotation == localRotation_;
    // Written past the virtual SetLocalPosition, which is why other kinds leave above.
    localPosition_ = local;
    localRotation_ = rotation;
    if (!same) NoteChanged(false);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    // Rotations are ignored, so below a turned and unevenly scaled parent this differs from the
    // stretch in WorldMatrix.
    for (const Transform* p = Parent(); p; p = p->Parent()) s = Scale(s, p->localScale_);
    return s;
}

Vec3 Transform::Right() const {
    float r = EulerAngles().z * kDegToRad;
    return {std::cos(r), std::sin(r), 0};
}

Vec3 Transform::Up() const {
    float r = EulerAngles().z * kDegToRad;
    return {-std::sin(r), std::cos(r), 0};
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Apply(WorldMatrix(), local); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const { return ApplyInverse(WorldMatrix(), world); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& self = GetGameObject();
    // Climbs from the new parent; a loop in the hierarchy would make the walks up and down it
    // endless.
    for (Transform* p = parent; p; p = p->Parent()) {
        if (p == this) {
            Log::Error("cannot move \"{}\" under itself or its own child", self.Name());
            return;
        }
    }
    // Read before the move, while the old parents still apply.
    Vec3 worldPos = Position();
    Vec3 worldRot = EulerAngles();
    Vec3 worldScale = LossyScale();
    GetPlatform().GetLifecycle().Reparent(self, parent ? &parent->GetGameObject() : nullptr);
    if (worldPositionStays) {
        // The world setters convert through the current parent, so they must follow the move.
        SetEulerAngles(worldRot);
        Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent scale of 4 gives 0.5; a zero parent scale leaves the world
        // value as the local one.
        SetLocalScale({SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)});
        SetPosition(worldPos);
    }
}

}  // namespace engine
