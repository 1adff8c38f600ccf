#pragma once
// The transform of an interface object: a rectangle placed against its parent's rectangle. The anchors
// (fractions of the parent rectangle) give a reference area; `AnchoredPosition` is the pivot's offset
// from the anchor point, `SizeDelta` how much larger than the anchor area the rectangle is. The
// offsets are the distances of its corners from the anchor corners.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class RectTransform final : public Transform {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v) { Set(anchorMin_, v); }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v) { Set(anchorMax_, v); }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 v) { Set(pivot_, v); }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 v) { Set(anchoredPosition_, v); }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v) { Set(sizeDelta_, v); }

    Vec2 OffsetMin() const;
    void SetOffsetMin(Vec2 v);
    Vec2 OffsetMax() const;
    void SetOffsetMax(Vec2 v);

    // The rectangle in local space (the pivot is the origin).
    Rect GetRect() const;

    Vec3 LocalPosition() const override;
    void SetLocalPosition(Vec3 position) override;
    TransformKind Kind() const override;
    // From another rectangle: its anchors, pivot, anchored position and size, and the depth.
    void CopyLocal(const Transform& from) override;

private:
    // The anchor reference point in the parent's local space.
    Vec2 AnchorReference() const;
    // Every rectangle below this one is placed against it: a change moves them all.
    void Set(Vec2& field, Vec2 value) {
        bool same = field == value;
        field = value;
        if (!same) NoteChanged(false);
    }

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
