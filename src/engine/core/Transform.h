#pragma once
// Position, rotation and scale of an object, and its place in the hierarchy. Positions and scales are
// 3D (z orders depth); rotation is about the viewer (z) axis only, in degrees, and reads back in
// [0, 360). World values compose parent by parent: world = parent * translate * rotate * scale.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>

namespace engine {

enum class TransformKind;  // GameObject.h

class Transform : public Component {
public:
    // Plain, or the rectangle of an interface object (ui/RectTransform.h).
    virtual TransformKind Kind() const;
    // Takes the local values of `from` (a transform of the same kind): rotation, scale and position.
    virtual void CopyLocal(const Transform& from);

    Transform* Parent() const;
    // Moves the object under `parent` (null: a root of its scene), last among its children. With
    // `worldPositionStays` the world position, rotation and scale are kept, else the local values.
    // Refused (error logged) when `parent` is the object itself or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const;
    Transform& GetChild(std::size_t index) const;

    virtual Vec3 LocalPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vec3 position);
    // Rotation about z in degrees, as (0, 0, z).
    Vec3 LocalEulerAngles() const { return {0, 0, localRotation_}; }
    void SetLocalEulerAngles(Vec3 euler);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale);

    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 euler);
    // SetPosition then SetEulerAngles, counted as one change (a body's pose written back each step).
    void SetPositionAndEulerAngles(Vec3 position, Vec3 euler);
    // The product of the scales up the hierarchy.
    Vec3 LossyScale() const;
    // The object's x axis in world space (unit length).
    Vec3 Right() const;
    Vec3 Up() const;

    // Local point -> world point, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    static float NormalizeDegrees(float degrees);

    // The world matrix: x' = a x + c y + tx, y' = b x + d y + ty, z' = sz z + tz.
    struct Matrix {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, sz = 1, tz = 0;
        bool operator==(const Matrix&) const = default;
    };
    Matrix WorldMatrix() const;
    // This transform against its parent: translate * rotate * scale.
    Matrix LocalMatrix() const;
    // parent * local, and a point through a matrix.
    static Matrix Multiply(const Matrix& parent, const Matrix& local);
    static Vec3 Apply(const Matrix& m, Vec3 point);

    // Change counts for the systems that keep what they built from transforms (physics shapes): they
    // grow whenever the world matrix may have changed (a local value of this transform or of an
    // ancestor, or the place in the hierarchy), and the scale count whenever the lossy scale may have.
    std::uint32_t MatrixChanges() const { return matrixChanges_; }
    std::uint32_t ScaleChanges() const { return scaleChanges_; }
    // Grows whenever this transform or an ancestor is moved under another parent (or to a root), so
    // what was found up the hierarchy (a collider's body) may be elsewhere now.
    std::uint32_t PlaceChanges() const { return placeChanges_; }
    // Counts a change on this transform and every one below it (and on the object lifecycle's count).
    // Every change of what the world matrix is made of goes through here.
    void NoteChanged(bool scale);
    // The object was moved to another parent: counts a place change here and below, then NoteChanged.
    void NotePlaceChanged();

protected:
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};

private:
    std::uint32_t matrixChanges_ = 0;
    std::uint32_t scaleChanges_ = 0;
    std::uint32_t placeChanges_ = 0;
    // The world matrix as last computed; NoteChanged drops it here and below.
    mutable Matrix world_;
    mutable bool worldKnown_ = false;
};

}  // namespace engine
