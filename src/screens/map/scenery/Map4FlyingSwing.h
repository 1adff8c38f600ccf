#pragma once
// The flying swing of map 4: a bumper whose field grows and pushes harder for ActiveDuration seconds
// after a hit of the map ball, and pays the node reward of its level once for every second it stays
// grown. A hit while it is grown only bounces. Grown time not yet paid for carries into the next
// activation. A damaged swing returns at once to its rest scale and force (plus NeedRepairModifyForce)
// and stops paying. The timer counts physics steps, in game time.

#include "data/entities/Records.h"
#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/BaseNodeView.h"

#include <memory>

namespace kvx {

class Map4FlyingSwing : public BaseNodeView {
    QV_COMPONENT(Map4FlyingSwing)

public:
    // Seconds of the scale tweens of the effector object, linear.
    static constexpr float kScaleSeconds = 0.2f;

    // The first reward of the node's level; none when the level has none.
    std::shared_ptr<::kvx::NodeReward> _nodeReward;
    // Set in the scene: the effector object's scale and the effector force at rest and while grown.
    engine::Vec3 OriginalScale{1, 1, 1};
    int OriginalBouncingForce = 0;
    engine::Vec3 ActiveScale{1, 1, 1};
    int ActiveBouncingForce = 0;
    float ActiveDuration = 3;  // seconds grown after a hit

    void OnNodeLevelChanged() override;
    void OnNeedRepairChanged(bool changeState) override;
    void HandleNormalCollision(engine::GameObject& other) override;
    // The look of the repair state (damaged, else "State1"); "State1" on a steal board.
    virtual void UpdateNodeAppearance();
    void FixedUpdate() override;

    float ActiveRemainTime() const { return _activeRemainTime; }
    float StackTime() const { return _stackTime; }

protected:
    float _activeRemainTime = 0;  // seconds left grown; not above 0 at rest
    float _stackTime = 0;         // grown seconds not yet paid for

private:
    engine::Transform* EffectorObject() const;
    void ScaleEffector(engine::Vec3 scale, bool tween);
    // Grown: the field tweens to the active scale and force, "State1To2" then "State2"; back at rest: to
    // the rest scale and force, "State2Collect" then "State1".
    void Grow(bool grown);
    void PayOneSecond();
    std::shared_ptr<engine::Tweener> _scaleTween;
};

}  // namespace kvx
