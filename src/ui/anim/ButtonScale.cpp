/*
 * Scales a target object on pointer events: Awake stores the rest scale, a press compares against
 * it before shrinking, and release and exit both tween back to it.
 */
#include "ui/anim/ButtonScale.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace kvx {

QV_DEFINE_COMPONENT(ButtonScale) {
    QV_FIELD(TargetObject);
    QV_FIELD(TargetScale);
    QV_FIELD(TweenPeriod);
}

engine::GameObject& ButtonScale::Target() const {
    engine::GameObject* target = TargetObject.Get();
    return target ? *target : GetGameObject();
}

void ButtonScale::Awake() { restScale_ = Target().GetTransform().LocalScale(); }

void ButtonScale::ScaleTo(engine::Vec3 scale) {
    engine::TweenScale(Target().GetTransform(), scale, TweenPeriod)->SetUpdate(engine::UpdateType::Unscaled);
}

void ButtonScale::OnPointerDown(engine::PointerEventData&) {
    // The comparison is exact: with a rest scale of 1, a target at 0.97 on its way back ignores
    // the press.
    if (Target().GetTransform().LocalScale() == restScale_) ScaleTo(TargetScale);
}

void ButtonScale::OnPointerUp(engine::PointerEventData&) { ScaleTo(restScale_); }

void ButtonScale::OnPointerExit(engine::PointerEventData&) { ScaleTo(restScale_); }

}  // namespace kvx
