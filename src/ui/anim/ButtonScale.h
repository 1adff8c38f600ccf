#pragma once
// Press feedback: while a finger holds its object, the target shrinks to TargetScale; on release or
// when the finger slides off it grows back to its rest scale (the target's scale when the component
// is created). A press while it still grows back does not shrink it again. Tweens run in real time;
// earlier ones are not stopped, the newer one takes over the scale.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventSystem.h"

namespace kvx {

class ButtonScale final : public engine::Behaviour,
                          public engine::PointerDownHandler,
                          public engine::PointerUpHandler,
                          public engine::PointerExitHandler {
    QV_COMPONENT(ButtonScale)
public:
    engine::Ref<engine::GameObject> TargetObject;  // none: its own object
    engine::Vec3 TargetScale{0.95f, 0.95f, 1};
    float TweenPeriod = 0.15f;  // seconds

    engine::Vec3 RestScale() const { return restScale_; }

    void Awake() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

private:
    engine::GameObject& Target() const;
    void ScaleTo(engine::Vec3 scale);

    engine::Vec3 restScale_{1, 1, 1};
};

}  // namespace kvx
