/*
 * Runs a duel between two instances that point at each other through AttackTarget. A hit locks the
 * opponent and starts the aiming animation, whose event fires the bullet, and the bullet's arrival
 * calls CheckApplyDropCoin on the opponent. The countdown and the dropped coins belong to the one
 * shot at, and its turn ends release the lock. UpdateNodeAppearance derives each look from the
 * flags of both, so flags are changed before it is called.
 */
#include "screens/map/scenery/Map3Duel.h"

#include "data/entities/Entities.h"
#include "engine/anim/ObjectTweens.h"
#include "screens/map/buildings/BuildingLooks.h"
#include "screens/map/buildings/NodeRewardEffects.h"
#include "ui/Animators.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(Map3Duel) {
    QV_BASE(BaseNodeView);
    QV_FIELD(FireSpot);
    QV_FIELD(AttackTarget);
    QV_FIELD(DropSpotList);
    QV_FIELD(DropCount);
    QV_FIELD(ActiveTurnCount);
}

void Map3Duel::Init(::kvx::MapView& mapView, std::shared_ptr<::kvx::UserNode> userNode) {
    BaseNodeView::Init(mapView, std::move(userNode));
    engine::Ref<Map3Duel> self = this;
    // The callback holds a reference and tests it, so an event that comes after the duellist is
    // gone does nothing.
    if (NodeAnimator)
        NodeAnimator->SetEventCallback([self](const std::string& eventName) {
            if (self) self->OnNodeAnimatorEvent(eventName);
        });
}

void Map3Duel::OnNodeLevelChanged() {
    BaseNodeView::OnNodeLevelChanged();
    _nodeReward = LoadLevelReward(*this, "node reward cannot be null");
    // An intact duellist is reset completely, countdown and coins included; a damaged one just
    // gets its look refreshed.
    if (UserNode->NeedRepair())
        UpdateNodeAppearance(false);
    else
        DisableNode();
}

void Map3Duel::HandleNormalCollision(engine::GameObject& other) {
    BaseNodeView::HandleNormalCollision(other);
    // The lock sits on the opponent, not on the shooter. It is taken before the animation starts,
    // so a second hit during the aiming cannot start another shot.
    if (IsDropActive || DisableReact || !AttackTarget || AttackTarget->DisableReact) return;
    AttackTarget->DisableReact = true;
    if (NodeAnimator) NodeAnimator->PlayAnimation(NodeAnimationType::State1ToAttack, false);
}

void Map3Duel::OnNodeAnimatorEvent(const std::string& eventName) {
    if (eventName != kAttackEvent) return;
    // The aiming pose loops until a later appearance update replaces it.
    if (NodeAnimator) NodeAnimator->PlayAnimation(NodeAnimationType::Attack, true);
    auto* views = ViewManager();
    if (!views || !views->ActiveWorldPoolManager || !AttackTarget) return;
    const engine::Vec3 from = (FireSpot ? FireSpot.Get() : &GetTransform())->Position();
    engine::GameObject* bullet = views->ActiveWorldPoolManager->Spawn(kBulletTemplate, GetTransform().Parent(), from);
    engine::Ref<Map3Duel> target = AttackTarget;
    engine::Ref<engine::GameObject> shot = bullet;
    auto arrive = [self = engine::Ref<Map3Duel>(this), target, shot] {
        // The bullet may have gone back to the pool during its flight, so it is despawned just
        // while active. The opponent takes the hit in either case.
        if (shot && shot->ActiveSelf()) {
            if (self && self->ViewManager() && self->ViewManager()->ActiveWorldPoolManager)
                self->ViewManager()->ActiveWorldPoolManager->Despawn(*shot);
        }
        if (target) target->CheckApplyDropCoin();
    };
    if (bullet)
        engine::TweenMove(bullet->GetTransform(), target->GetTransform().Position(), kBulletSeconds)->OnComplete(arrive);
    else
        arrive();  // no template: the shot lands at once
}

// A damaged target sets the count to 1, so the next turn end lifts its lock.
void Map3Duel::CheckApplyDropCoin() {
    if (IsDropActive) return;
    if (UserNode && UserNode->NeedRepair()) {
        _remainTurnCount = 1;
        return;
    }
    IsDropActive = true;
    // The extra one covers the end of the current turn: with ActiveTurnCount 2 the count starts at
    // 3, and the third turn end brings it to 0.
    _remainTurnCount = ActiveTurnCount + 1;
    UpdateNodeAppearance(false);
    DropCoinsOnSpots(*this, DropSpotList, DropCount, _nodeReward, _dropCoinViewList);
}

void Map3Duel::UpdateRemainTurnCount() {
    // Zero means that no rest is running, so turn ends pass without effect.
    if (_remainTurnCount <= 0) return;
    if (--_remainTurnCount > 0) return;
    DisableReact = false;
    IsDropActive = false;
    UpdateNodeAppearance(false);
    // The shooter holds its aim for as long as this duellist's IsDropActive is set, so it is
    // refreshed after the flag is cleared.
    if (AttackTarget) AttackTarget->UpdateNodeAppearance(false);
    RemoveDroppedCoins(_dropCoinViewList);
}

void Map3Duel::DisableNode() {
    BaseNodeView::DisableNode();
    // With the count at 0, later turn ends cannot release this duellist a second time.
    _remainTurnCount = 0;
    DisableReact = false;
    IsDropActive = false;
    UpdateNodeAppearance(false);
    RemoveDroppedCoins(_dropCoinViewList);
}

void Map3Duel::UpdateNodeAppearance(bool) {
    if (!NodeAnimator || !UserNode) return;
    using A = NodeAnimationType;
    // The current animation is read before a new one starts, since it decides whether a transition
    // is played. The order of the tests is the priority: steal board, damage, own rest, opponent's
    // rest, then the way back to standing.
    const std::string current = NodeAnimator->CurrentAnimation.value_or("");
    if (InMode(MapMode::Steal))
        NodeAnimator->PlayAnimation(A::State1, true);
    else if (UserNode->NeedRepair())
        NodeAnimator->PlayAnimation(DamagedAnimation, true);
    else if (IsDropActive && current == A::State1)
        PlayThen(*NodeAnimator, A::State1ToInactive, A::Inactive);
    else if (IsDropActive)
        NodeAnimator->PlayAnimation(A::Inactive, true);
    else if (AttackTarget && AttackTarget->IsDropActive)
        NodeAnimator->PlayAnimation(A::Attack, true);
    else if (current == A::Inactive)
        PlayThen(*NodeAnimator, A::InactiveToState1, A::State1);
    else if (current == A::Attack)
        PlayThen(*NodeAnimator, A::AttackToState1, A::State1);
    else
        NodeAnimator->PlayAnimation(A::State1, true);
}

}  // namespace kvx
