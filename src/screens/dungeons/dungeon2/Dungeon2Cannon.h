#pragma once
// One cannon of the tentacle fight: discharged ("Loop2", collider off) for its recharge period of game
// time, then "TransitionIn" and charged ("Loop", collider on); a ball touching a charged cannon fires a
// cannon ball at the boss and discharges it ("TransitionOut", then "Loop2"). A period of 0 or less leaves
// the cannon in its scene state, and a fired cannon then never recharges.

#include "ui/base/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "ui/Animators.h"

namespace kvx {

class Dungeon2;

class Dungeon2Cannon : public BaseView {
    QV_COMPONENT(Dungeon2Cannon)

public:
    engine::Ref<engine::Collider2D> Collider2D;
    engine::Ref<TransitionAnimator> CannonAnimator;

    void Init(Dungeon2* dungeon2, float rechargePeriod);
    void Update() override;
    void OnTriggerEnter2D(engine::GameObject& other) override { OnContact(other); }
    void OnCollisionEnter2D(engine::GameObject& other) override { OnContact(other); }

    float RemainRechargePeriod() const { return _remainRechargePeriod; }

private:
    void OnContact(engine::GameObject& other);

    engine::Ref<Dungeon2> _dungeon2;
    float _rechargePeriod = 0;
    float _remainRechargePeriod = 0;
};

}  // namespace kvx
