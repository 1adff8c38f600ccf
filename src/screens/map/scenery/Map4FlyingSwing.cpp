/*
 * Drives a timed boost of a point effector: a hit sets the timer and grows the field, and
 * FixedUpdate counts down, pays for full seconds and shrinks the field at the end. Two counters
 * share the work, one for the time left and one for time not yet paid. A change of the repair
 * state clears the first but leaves the second.
 */
#include "screens/map/scenery/Map4FlyingSwing.h"

#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "framework/Numeric.h"
#include "screens/map/board/MapView.h"
#include "screens/map/buildings/BuildingLooks.h"
#include "screens/map/buildings/NodeRewardEffects.h"
#include "screens/map/buildings/RewardNodeView.h"
#include "screens/map/scenery/SceneryLooks.h"
#include "rules/UserService.h"

namespace kvx {

QV_DEFINE_COMPONENT(Map4FlyingSwing) {
    QV_BASE(BaseNodeView);
    QV_FIELD(OriginalScale);
    QV_FIELD(OriginalBouncingForce);
    QV_FIELD(ActiveScale);
    QV_FIELD(ActiveBouncingForce);
    QV_FIELD(ActiveDuration);
}

engine::Transform* Map4FlyingSwing::EffectorObject() const {
    return PointEffector ? &PointEffector->GetGameObject().GetTransform() : nullptr;
}

void Map4FlyingSwing::ScaleEffector(engine::Vec3 scale, bool tween) {
    engine::Transform* target = EffectorObject();
    if (!target) return;
    // A running tween is killed even when the scale is set directly, because it would otherwise
    // overwrite the new scale on its next step.
    if (_scaleTween) _scaleTween->Kill();
    _scaleTween = nullptr;
    if (tween)
        _scaleTween = engine::TweenScale(*target, scale, kScaleSeconds)->SetEase(engine::Ease::Linear);
    else
        target->SetLocalScale(scale);
}

void Map4FlyingSwing::OnNodeLevelChanged() {
    BaseNodeView::OnNodeLevelChanged();
    _nodeReward = LoadLevelReward(*this, "node reward cannot be null");
    UpdateNodeAppearance();
}

void Map4FlyingSwing::OnNeedRepairChanged(bool changeState) {
    PlaySceneryDamageLook(*this, changeState);
    // Clearing the timer makes FixedUpdate return early, so neither a payment nor the shrinking
    // animation follows.
    _activeRemainTime = 0;
    ScaleEffector(OriginalScale, false);
    if (PointEffector)
        PointEffector->SetForceMagnitude(static_cast<float>(
            OriginalBouncingForce + (UserNode && UserNode->NeedRepair() ? NeedRepairModifyForce : 0)));
}

void Map4FlyingSwing::UpdateNodeAppearance() {
    if (!NodeAnimator) return;
    const bool damaged = OnOwnMap() && UserNode && UserNode->NeedRepair();
    NodeAnimator->PlayAnimation(damaged ? std::string_view(DamagedAnimation) : NodeAnimationType::State1, true);
}

void Map4FlyingSwing::HandleNormalCollision(engine::GameObject& other) {
    BaseNodeView::HandleNormalCollision(other);
    // The base handler has already dealt with the hit; a running activation is neither extended
    // nor restarted.
    if (_activeRemainTime > 0) return;
    _activeRemainTime = ActiveDuration;
    Grow(true);
}

void Map4FlyingSwing::Grow(bool grown) {
    // The scale takes 0.2 seconds to change, while the force switches at once.
    ScaleEffector(grown ? ActiveScale : OriginalScale, true);
    if (PointEffector)
        PointEffector->SetForceMagnitude(static_cast<float>(grown ? ActiveBouncingForce : OriginalBouncingForce));
    if (NodeAnimator)
        PlayThen(*NodeAnimator, grown ? NodeAnimationType::State1To2 : NodeAnimationType::State2Collect,
                 grown ? NodeAnimationType::State2 : NodeAnimationType::State1);
}

void Map4FlyingSwing::FixedUpdate() {
    if (_activeRemainTime <= 0) return;
    const float step = GetPlatform().GetClock().FixedDeltaTime();
    _activeRemainTime -= step;
    _stackTime += step;
    if (_stackTime >= 1) {
        // Taking off 1 instead of clearing keeps the remainder. With a duration of 2.5, the first
        // activation pays twice and leaves about 0.5, so the next one pays first after about half
        // a second.
        _stackTime -= 1;
        PayOneSecond();
    }
    // The payment comes before this test, so a second completed on the last step is still paid.
    // The last step can overshoot, so the timer is set back to exactly 0.
    if (_activeRemainTime > 0) return;
    _activeRemainTime = 0;
    Grow(false);
}

void Map4FlyingSwing::PayOneSecond() {
    // Without a reward the second is still used up, as the caller has already taken it off.
    if (!_nodeReward || !UserNode) return;
    std::shared_ptr<::kvx::UserService> rules = UserService();
    rules->EarnNodeReward(_nodeReward);
    const int coins = rules->GetNodeCoinReward(TruncateToInt32(_nodeReward->RewardAmount));
    // The coin text is created while the record is filled, so it appears even without a board to
    // report to.
    CountedHit paid{UserNode->NodeId(), 1, 1, 0, _nodeReward, ShowEarnCoinText(*this, coins, false)};
    // Reported as a completed count of one, so the shot's account shows the payment.
    if (MapView) MapView->HitCounted.Invoke(paid);
}

}  // namespace kvx
