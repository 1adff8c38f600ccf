/*
 * Drives a blade from one speed value, _currentSpeed, which the physics step turns into rotation
 * and, during a spin, into payments. A ball hit starts the StartMaxSpeed task, which raises the
 * speed, later tweens it down and finally clears _isMaxSpeed; that flag both blocks further hits
 * and opens the payment branch of FixedUpdate. The reward row read at the last level change is
 * what a full turn pays.
 */
#include "screens/map/buildings/RotateNodeView.h"

#include "data/entities/Entities.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/render/Atlas.h"
#include "screens/map/buildings/NodeRewardEffects.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"

#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(RotateNodeView) {
    QV_BASE(BaseNodeView);
    QV_FIELD(RotateBlade);
    QV_FIELD(InitialSpeed);
    QV_FIELD(MaxSpeed);
    QV_FIELD(MaxSpeedDuration);
}

void RotateNodeView::OnNodeLevelChanged() {
    BaseNodeView::OnNodeLevelChanged();
    _nodeReward = LoadLevelReward(*this, "node reward cannot be null");
    auto* views = ViewManager();
    if (RotateBlade && views && views->MapAtlas)
        RotateBlade->SetSprite(views->MapAtlas->GetSprite(std::to_string(UserNode->NodeId()) + "_" +
                                                          std::to_string(UserNode->Level()) + "_rotate"));
    UpdateNodeAppearance();
}

void RotateNodeView::OnNeedRepairChanged(bool changeState) {
    const bool needRepair = UserNode->NeedRepair();
    if (RotateBlade) RotateBlade->GetGameObject().SetActive(!needRepair);
    _currentSpeed = needRepair ? 0 : InitialSpeed;
    if (NodeAnimator) {
        if (OnOwnMap() && needRepair && !changeState)
            NodeAnimator->PlayAnimation(DamagedAnimation, true);
        else
            NodeAnimator->PlayAnimation(NodeAnimationType::State1Base, false);
    }
    // Both cases start from the stored original force, so repeated repair changes do not add the
    // modifier up.
    if (PointEffector)
        PointEffector->SetForceMagnitude(needRepair ? _originalNodeForce + static_cast<float>(NeedRepairModifyForce)
                                                    : _originalNodeForce);
}

void RotateNodeView::UpdateNodeAppearance() {
    if (!NodeAnimator) return;
    if (OnOwnMap() && UserNode->NeedRepair())
        NodeAnimator->PlayAnimation(DamagedAnimation, true);
    else
        NodeAnimator->PlayAnimation(NodeAnimationType::State1Base, false);
}

void RotateNodeView::DisableNode() {
    if (NodeAnimator) NodeAnimator->PlayAnimation(NodeAnimationType::State1Base, false);
}

void RotateNodeView::UpdateStolenAppearance(engine::Color color) {
    BaseNodeView::UpdateStolenAppearance(color);
    if (RotateBlade) RotateBlade->SetColor(color);
}

void RotateNodeView::HandleNormalCollision(engine::GameObject&) {
    // A second task would reset _totalAngle and lose the part of a turn already made.
    if (_isMaxSpeed) return;
    _isMaxSpeed = true;
    StartTask(StartMaxSpeed());
}

engine::Task RotateNodeView::StartMaxSpeed() {
    _totalAngle = 0;
    _currentSpeed = MaxSpeed;
    co_await engine::WaitSeconds(MaxSpeedDuration);
    _slowDown = engine::TweenValue<float>(
        *this, [this] { return _currentSpeed; }, [this](float speed) { _currentSpeed = speed; }, InitialSpeed,
        kSlowDownSeconds);
    // The tween is started, not awaited, so this one-second wait runs alongside the one-second
    // slowdown. Turns finished meanwhile still pay, and with the default duration the flag clears
    // about 3 + 1 = 4 s after the hit.
    co_await engine::WaitSeconds(kTailSeconds);
    _isMaxSpeed = false;
}

void RotateNodeView::FixedUpdate() {
    if (RotateBlade) {
        engine::Transform& blade = RotateBlade->GetTransform();
        blade.SetLocalEulerAngles({0, 0, blade.LocalEulerAngles().z - _currentSpeed});
    }
    if (!_isMaxSpeed) return;
    _totalAngle += _currentSpeed;
    if (_totalAngle < kFullTurn) return;
    // The remainder is dropped: at 7 degrees a step the 52nd step reaches 364, and the next turn
    // starts from 0, not 4.
    _totalAngle = 0;
    if (auto rules = UserService()) rules->EarnNodeReward(_nodeReward, MoveSource::Blades);
    ShowNodeCoinText(*this, _nodeReward, EarnEffectSpot ? EarnEffectSpot->Position() : GetTransform().Position());
}

}  // namespace kvx
