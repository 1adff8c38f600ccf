/*
 * Ties the flame, the coin drop and the knock-down to one turn countdown. HandleNormalCollision
 * sets IsDropActive and _remainTurnCount, and UpdateRemainTurnCount counts down and undoes the
 * drop. UpdateNodeAppearance reads IsDropActive, so the flag has to change before each call to it.
 * A non-null _flameSequence means that the flame is lit, which EnableFlame, DisableFlame and the
 * repair handling rely on.
 */
#include "screens/map/scenery/Map5FlameStatue.h"

#include "data/entities/Entities.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/Platform.h"
#include "engine/anim/TweenManager.h"
#include "screens/map/buildings/BuildingLooks.h"

namespace kvx {

QV_DEFINE_COMPONENT(Map5FlameStatue) {
    QV_BASE(BaseNodeView);
    QV_FIELD(FlameMaxAngle);
    QV_FIELD(FlameMinAngle);
    QV_FIELD(FlamePeriod);
    QV_FIELD(DropCount);
    QV_FIELD(DownTurnCount);
    QV_FIELD(Flame);
    QV_FIELD(FlameAnimator);
    QV_FIELD(DropSpotList);
}

namespace {
using A = NodeAnimationType;
using T = TransitionAnimationType;
}  // namespace

void Map5FlameStatue::OnNodeLevelChanged() {
    _nodeReward = ChangeDropperLevel(*this, [this] { EnableFlame(); });
}

void Map5FlameStatue::OnNeedRepairChanged(bool changeState) {
    BaseNodeView::OnNeedRepairChanged(changeState);
    // Without a change of state only the base handling applies. After a repair, a missing sequence
    // means the flame is out, so the level setup runs again with EnableFlame as its callback.
    if (!changeState) return;
    if (UserNode->NeedRepair())
        DisableFlame();
    else if (!_flameSequence)
        OnNodeLevelChanged();
}

void Map5FlameStatue::EnableFlame() {
    if (!Flame) return;
    Flame->SetActive(true);
    // A second sequence would fight the first over the same rotation.
    if (_flameSequence) return;
    engine::Transform& flame = Flame->GetTransform();
    flame.SetLocalEulerAngles({0, 0, FlameMaxAngle});
    // With a period of 1 each leg takes 0.5 seconds. The loop ends at the angle it starts from, so
    // it repeats without a jump.
    const float half = FlamePeriod * 0.5f;
    _flameSequence = GetPlatform().GetTweens().CreateSequence();
    _flameSequence->Append(engine::TweenLocalRotateZ(flame, FlameMinAngle, half, engine::RotateMode::Shortest)
                               ->SetEase(engine::Ease::Linear))
        ->Append(engine::TweenLocalRotateZ(flame, FlameMaxAngle, half, engine::RotateMode::Shortest)
                     ->SetEase(engine::Ease::Linear))
        ->SetLoops(engine::kInfiniteLoops)
        ->SetUpdate(engine::UpdateType::Unscaled)
        ->SetLiveness(engine::AliveWhile(flame));
    if (FlameAnimator) PlayThen(*FlameAnimator, T::TransitionIn, T::Loop);
}

void Map5FlameStatue::DisableFlame() {
    if (_flameSequence) _flameSequence->Kill();
    // An empty handle is what lets EnableFlame build a new sequence later.
    _flameSequence.reset();
    if (!Flame) return;
    // The callback holds its own reference and tests it, because the object may be gone when the
    // animation ends.
    engine::Ref<engine::GameObject> flame = Flame;
    auto off = [flame] {
        if (flame) flame->SetActive(false);
    };
    if (FlameAnimator && FlameAnimator->AnimationState())
        FlameAnimator->PlayAnimation(T::TransitionOut, false, off);
    else
        off();
}

void Map5FlameStatue::HandleNormalCollision(engine::GameObject& other) {
    BaseNodeView::HandleNormalCollision(other);
    // A hit while the statue is down neither drops more coins nor restarts the countdown.
    if (IsDropActive) return;
    IsDropActive = true;
    _remainTurnCount = DownTurnCount;
    DisableFlame();
    UpdateNodeAppearance(false);
    DropCoinsOnSpots(*this, DropSpotList, DropCount, _nodeReward, _dropCoinViewList);
}

void Map5FlameStatue::UpdateNodeAppearance(bool) {
    if (ShowKnockDownLook(*this, IsDropActive)) return;
    if (NodeAnimator->CurrentAnimation.value_or("") == A::Inactive)
        PlayThen(*NodeAnimator, A::InactiveToState1, A::State1);
    else
        NodeAnimator->PlayAnimation(A::State1, true);
}

void Map5FlameStatue::UpdateRemainTurnCount() {
    if (_remainTurnCount <= 0) return;
    // With DownTurnCount 2 the first call leaves 1 and returns; the second reaches 0 and ends the
    // drop.
    if (--_remainTurnCount > 0) return;
    IsDropActive = false;
    UpdateNodeAppearance(false);
    EnableFlame();
    RemoveDroppedCoins(_dropCoinViewList);
}

void Map5FlameStatue::DisableNode() {
    IsDropActive = false;
    DisableFlame();
    // At zero, later turn ends return early and cannot light the flame.
    _remainTurnCount = 0;
    UpdateNodeAppearance(false);
    RemoveDroppedCoins(_dropCoinViewList);
}

}  // namespace kvx
