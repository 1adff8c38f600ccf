/*
 * Works out a rectangle's size and position from its parent each time they are asked for, walking
 * up through the rect parents. The anchor reference point builds on the parent's rectangle and
 * turns anchored positions into local ones and back. The offsets are another view of the same
 * anchored position and size.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
const RectTransform* AsRect(const Transform* t) { return t ? t->As<RectTransform>() : nullptr; }
}  // namespace

Rect RectTransform::GetRect() const {
    Vec2 parentSize;
    if (auto* p = AsRect(Parent())) {
        Rect pr = p->GetRect();
        parentSize = {pr.width, pr.height};
    }
    // Parent width 200, anchors 0.25 and 0.75 and size delta 20 give 200 * 0.5 + 20 = 120.
    float w = parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vec2 RectTransform::AnchorReference() const {
    auto* p = AsRect(Parent());
    if (!p) return {};
    Rect pr = p->GetRect();
    return {pr.x + Lerp(anchorMin_.x, anchorMax_.x, pivot_.x) * pr.width,
            pr.y + Lerp(anchorMin_.y, anchorMax_.y, pivot_.y) * pr.height};
}

Vec3 RectTransform::LocalPosition() const {
    Vec2 ref = AnchorReference();
    return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition_.z};
}

void RectTransform::SetLocalPosition(Vec3 position) {
    Vec2 ref = AnchorReference();
    bool sameZ = localPosition_.z == position.z;
    localPosition_.z = position.z;
    // Only x and y have an anchored form; z is stored directly and reports its own change below.
    Set(anchoredPosition_, {position.x - ref.x, position.y - ref.y});
    if (!sameZ) NoteChanged(false);
}

TransformKind RectTransform::Kind() const { return TransformKind::Rect; }

void RectTransform::CopyLocal(const Transform& from) {
    const RectTransform* rect = AsRect(&from);
    if (!rect) {
        Transform::CopyLocal(from);
        return;
    }
    SetLocalEulerAngles(from.LocalEulerAngles());
    SetLocalScale(from.LocalScale());
    SetAnchorMin(rect->AnchorMin());
    SetAnchorMax(rect->AnchorMax());
    SetPivot(rect->Pivot());
    SetAnchoredPosition(rect->AnchoredPosition());
    SetSizeDelta(rect->SizeDelta());
    // Only the depth is new here: x and y are read back once anchors, pivot and position are in
    // place, so writing them doesn't move the rectangle.
    Vec3 local = LocalPosition();
    SetLocalPosition({local.x, local.y, from.LocalPosition().z});
}

Vec2 RectTransform::OffsetMin() const { return anchoredPosition_ - Scale(sizeDelta_, pivot_); }

Vec2 RectTransform::OffsetMax() const { return anchoredPosition_ + Scale(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::SetOffsetMin(Vec2 v) {
    // Taken before either field changes, as OffsetMin depends on both. The opposite corner stays
    // put: position 10, size 100 and pivot 0.5 span -40 to 60; a new minimum of -20 gives size 80
    // and position 20, still ending at 60.
    Vec2 change = v - OffsetMin();
    Set(sizeDelta_, sizeDelta_ - change);
    Set(anchoredPosition_, anchoredPosition_ + Scale(change, Vec2{1, 1} - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 change = v - OffsetMax();
    Set(sizeDelta_, sizeDelta_ + change);
    Set(anchoredPosition_, anchoredPosition_ + Scale(change, pivot_));
}

}  // namespace engine
