/*
 * Moves a building along the waypoints of its level and, when a ball hits it, halts it and
 * scatters coins that balls can then collect. The state of moveTweener carries the walk: null
 * means stopped, paused means waiting for the drop to end, and playing means under way. A hit sets
 * isDropActive and a turn count; UpdateRemainTurnCount runs that count down, removes the coins and
 * lets UpdateNodeAppearance restart the walk. The level change, coin scattering and coin removal
 * are free functions that take the view or coin list as arguments, so they do not depend on the
 * walker class.
 */
#include "screens/map/buildings/DropRewardNodeView.h"

#include "data/entities/Entities.h"
#include "screens/map/buildings/BuildingLooks.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/Numeric.h"
#include "framework/SecureRandom.h"
#include "screens/map/buildings/NodeRewardEffects.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"

#include <algorithm>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(DropCoinView) {
    QV_BASE(BaseView);
    QV_FIELD(TransitionAnimator);
}

QV_DEFINE_COMPONENT(DropRewardNodeView) {
    QV_BASE(BaseNodeView);
    QV_FIELD(DropSpotList);
    QV_FIELD(PathList);
    QV_FIELD(MovementSpeed);
    QV_FIELD(DropCount);
    QV_FIELD(ActiveTurnCount);
}

// ---- the dropped coin -----------------------------------------------------------------------------------

void DropCoinView::Init(std::shared_ptr<::kvx::NodeReward> nodeReward, engine::Vec3 parentPos, engine::Vec3 selfPos) {
    // Coins come from a pool, so this one may carry an earlier life: an unfinished hop, a set
    // _canEarn, or the zero alpha left by PlayRemoveAnimation. Each is reset here.
    StopHop();
    _canEarn = false;
    _nodeReward = std::move(nodeReward);
    GetGameObject().SetActive(true);
    GetTransform().SetPosition(parentPos);
    if (TransitionAnimator) {
        TransitionAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
        TransitionAnimator->AppendAnimation(TransitionAnimationType::Idle, true);
        TransitionAnimator->SetAlpha(1);
    }
    engine::Transform& t = GetTransform();
    // The hop's first part ends a third of the way across and kHopHeight above the midpoint in y.
    // From x 0 to x 3 it reaches x 1; from y 2 to y 4 it reaches 3 plus kHopHeight. The landing
    // tween covers the rest.
    _hop.push_back(engine::TweenMoveX(t, (2 * parentPos.x + selfPos.x) / 3, kHopSeconds)->SetEase(engine::Ease::Linear));
    engine::Ref<DropCoinView> self = this;
    _hop.push_back(engine::TweenMoveY(t, (parentPos.y + selfPos.y) / 2 + kHopHeight, kHopSeconds)
                       ->SetEase(engine::Ease::Linear)
                       ->OnComplete([self, selfPos] {
                           if (!self) return;
                           self->_hop.push_back(engine::TweenMove(self->GetTransform(), selfPos, kLandSeconds)
                                                    ->SetEase(engine::Ease::InQuad)
                                                    ->OnComplete([self] {
                                                        // Collecting opens only once the coin has landed, so
                                                        // a ball that crosses its flight takes nothing.
                                                        if (self) self->_canEarn = true;
                                                    }));
                       }));
}

// Keeps an old hop from moving a coin that has been despawned or reused.
void DropCoinView::StopHop() {
    for (const auto& tween : _hop) tween->Kill();
    _hop.clear();
}

void DropCoinView::OnTriggerEnter2D(engine::GameObject& other) {
    if (!_canEarn || other.Name().find("Ball") == std::string::npos) return;
    // Cleared before paying out, so a second ball touching the same coin earns nothing.
    _canEarn = false;
    if (_nodeReward) {
        if (auto rules = UserService()) {
            const int coins = rules->GetNodeCoinReward(TruncateToInt32(_nodeReward->RewardAmount));
            rules->AddNodeCoinRecord(_nodeReward->NodeId, coins);
            // Kept in a local so that it still exists while EarnCoin runs; it must therefore be
            // created before that call.
            auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::DroppedCoins, _nodeReward->NodeId);
            rules->EarnCoin(coins);
            ShowCoinText(*this, coins, GetTransform().Position());
        }
    }
    Despawn();
}

// Collecting is closed first, so a fading coin can no longer be earned. The active check in the
// callback avoids despawning a coin that has already gone by the time the fade ends.
void DropCoinView::PlayRemoveAnimation() {
    _canEarn = false;
    engine::Ref<DropCoinView> self = this;
    auto despawn = [self] {
        if (self && self->GetGameObject().ActiveSelf()) self->Despawn();
    };
    if (TransitionAnimator && TransitionAnimator->AnimationState())
        TransitionAnimator->DoFade(0, kRemoveSeconds, despawn);
    else
        despawn();
}

// Without a live pool to take the object back, it is destroyed instead.
void DropCoinView::Despawn() {
    StopHop();
    auto* views = ViewManager();
    if (views && views->ActiveWorldPoolManager && views->ActiveWorldPoolManager->Pool())
        views->ActiveWorldPoolManager->Despawn(GetGameObject());
    else
        engine::GameObject::Destroy(&GetGameObject());
}

// ---- the walker -------------------------------------------------------------------------------------------

std::shared_ptr<::kvx::NodeReward> ChangeDropperLevel(BaseNodeView& view, const std::function<void()>& restart) {
    // The qualified name bypasses virtual dispatch. The walker's override calls this function, so
    // a virtual call would recurse without end.
    view.BaseNodeView::OnNodeLevelChanged();
    std::shared_ptr<::kvx::NodeReward> reward = LoadLevelReward(view, "node reward cannot be null");
    if (view.UserNode->NeedRepair()) {
        view.UpdateNodeAppearance(false);
    } else {
        // Clears the old walk, coins and turn count before restart begins the path of the new
        // level. A damaged building skips both and just updates its look.
        view.DisableNode();
        restart();
    }
    return reward;
}

void DropRewardNodeView::OnNodeLevelChanged() {
    // InitMovePath runs inside this call, before nodeReward is assigned, so it must not rely on
    // the new reward.
    nodeReward = ChangeDropperLevel(*this, [this] { InitMovePath(); });
}

void DropRewardNodeView::OnNeedRepairChanged(bool changeState) {
    BaseNodeView::OnNeedRepairChanged(changeState);
    if (!changeState) {
        // Bound while walking: the base's "State1" would show over the whole first leg.
        if (moveTweener && moveTweener->IsPlaying() && NodeAnimator)
            NodeAnimator->PlayAnimation(currentMoveAnimation, true);
        return;
    }
    // Damage drops the tween, and a null tween after the repair is the sign to start over. A
    // walker that is merely paused by a coin drop still has its tween and is left alone.
    if (UserNode->NeedRepair())
        StopMoving();
    else if (!moveTweener)
        OnNodeLevelChanged();
}

// Level 1 uses the first path. An unbound view, level 0, or a level beyond the list gives no
// waypoints, which callers treat as standing still.
std::vector<engine::Vec3> DropRewardNodeView::GetWaypointList() {
    const int index = UserNode ? UserNode->Level() - 1 : -1;
    if (index < 0 || index >= static_cast<int>(PathList.size()) || !PathList[index]) return {};
    return PathList[index]->Waypoints();
}

void DropRewardNodeView::InitMovePath() {
    if (PathList.empty()) return;
    StopMoving();
    const std::vector<engine::Vec3> waypoints = GetWaypointList();
    if (waypoints.empty()) {
        engine::Log::Warning("walker {}: node {} has no path for level {}; it stands where it is",
                             GetGameObject().Name(), UserNode->NodeId(), UserNode->Level());
        return;
    }
    GetTransform().SetPosition(waypoints.front());
    currentWaypointIndex = 0;
    MoveToNextWaypoint();
}

void DropRewardNodeView::MoveToNextWaypoint() {
    const std::vector<engine::Vec3> waypoints = GetWaypointList();
    if (waypoints.empty()) return;
    const int last = static_cast<int>(waypoints.size()) - 1;
    // The clamp keeps the index valid if the current level's path is shorter than the one the
    // index was counted on.
    const engine::Vec3 from = waypoints[std::clamp(currentWaypointIndex, 0, last)];
    // The route is a closed loop: with three waypoints the index goes 0, 1, 2 and back to 0.
    currentWaypointIndex = currentWaypointIndex + 1 > last ? 0 : currentWaypointIndex + 1;
    const engine::Vec3 to = waypoints[currentWaypointIndex];
    FlipAnimation(from.x < to.x);
    currentMoveAnimation = from.y < to.y ? NodeAnimationType::MoveBack : NodeAnimationType::Move;
    if (NodeAnimator) NodeAnimator->PlayAnimation(currentMoveAnimation, true);
    // Time follows from distance, which keeps the pace even over legs of different length: 6 units
    // at speed 2 take 3 seconds. MovementSpeed must be above 0.
    const float seconds = (to - GetTransform().Position()).Length() / MovementSpeed;
    engine::Ref<DropRewardNodeView> self = this;
    moveTweener = engine::TweenMove(GetTransform(), to, seconds)->SetEase(engine::Ease::Linear)->OnComplete([self] {
        if (self) self->MoveToNextWaypoint();
    });
}

void DropRewardNodeView::StopMoving() {
    if (moveTweener) moveTweener->Kill();
    moveTweener.reset();
}

void DropRewardNodeView::ResumeMoving() {
    if (moveTweener && !moveTweener->IsPlaying()) moveTweener->Play();
}

void DropRewardNodeView::HandleNormalCollision(engine::GameObject& other) {
    BaseNodeView::HandleNormalCollision(other);
    // While a drop is active, further hits still bounce the building but neither drop more coins
    // nor extend the turn count.
    if (isDropActive) return;
    if (moveTweener) moveTweener->Pause();
    isDropActive = true;
    // With ActiveTurnCount 2 this is 3, so the third call of UpdateRemainTurnCount ends the drop.
    remainTurnCount = ActiveTurnCount + 1;
    // Reads isDropActive, so it has to follow the assignment above to choose the inactive look.
    UpdateNodeAppearance(false);
    DropCoinsOnSpots(*this, DropSpotList, DropCount, nodeReward, dropCoinViewList);
}

// Sorting by random keys shuffles the spots, and cutting the list to count then picks distinct
// ones: 3 of 5 spots, say. A negative count gives no coins, and a count above the number of spots
// uses each spot once.
void DropCoinsOnSpots(BaseView& from, const std::vector<engine::Ref<engine::Transform>>& spots, int count,
                      const std::shared_ptr<::kvx::NodeReward>& reward, std::vector<engine::Ref<DropCoinView>>& coins) {
    std::vector<std::pair<float, engine::Transform*>> order;
    for (const auto& spot : spots)
        if (spot) order.emplace_back(tavro::SecureRandom::value(), spot.Get());
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (order.size() > static_cast<std::size_t>(std::max(count, 0))) order.resize(std::max(count, 0));
    auto* views = from.ViewManager();
    if (!views || !views->ActiveWorldPoolManager) return;
    const engine::Vec3 at = from.GetTransform().Position();
    for (const auto& [key, spot] : order) {
        // Coins are placed under the building's parent, not the building, so they do not travel
        // with it.
        engine::GameObject* spawned = views->ActiveWorldPoolManager->Spawn(DropCoinView::kTemplateName, from.GetTransform().Parent());
        auto* coin = spawned ? spawned->GetComponent<DropCoinView>() : nullptr;
        if (!coin) continue;
        coin->Init(reward, at, spot->Position());
        coins.push_back(coin);
    }
}

void RemoveDroppedCoins(std::vector<engine::Ref<DropCoinView>>& coins) {
    // A coin already collected is inactive and is passed over.
    for (const auto& coin : coins)
        if (coin && coin->GetGameObject().ActiveSelf()) coin->PlayRemoveAnimation();
    coins.clear();
}

// Does nothing when no drop is running. The call that brings the count to 0 clears isDropActive
// before updating the look, which is what lets the walk resume.
void DropRewardNodeView::UpdateRemainTurnCount() {
    if (remainTurnCount <= 0) return;
    if (--remainTurnCount > 0) return;
    isDropActive = false;
    UpdateNodeAppearance(false);
    RemoveDroppedCoins(dropCoinViewList);
}

void DropRewardNodeView::DisableNode() {
    BaseNodeView::DisableNode();
    StopMoving();
    if (!PathList.empty()) {
        const std::vector<engine::Vec3> waypoints = GetWaypointList();
        if (!waypoints.empty()) GetTransform().SetPosition(waypoints.front());
    }
    remainTurnCount = 0;
    isDropActive = false;
    // The walk does not resume from here, because StopMoving has already discarded the tween that
    // ResumeMoving needs.
    UpdateNodeAppearance(false);
    RemoveDroppedCoins(dropCoinViewList);
}

void DropRewardNodeView::UpdateNodeAppearance(bool) {
    if (!NodeAnimator) return;
    if (InMode(MapMode::Steal)) {
        NodeAnimator->PlayAnimation(NodeAnimationType::State1, true);
        return;
    }
    if (OnOwnMap() && UserNode->NeedRepair()) {
        NodeAnimator->PlayAnimation(DamagedAnimation, true);
        return;
    }
    const std::string current = NodeAnimator->CurrentAnimation.value_or("");
    if (isDropActive) {
        // The way into Inactive depends on which way the walker was facing; from any other look it
        // switches at once.
        if (current == NodeAnimationType::Move) {
            PlayThen(*NodeAnimator, NodeAnimationType::MoveToInactive, NodeAnimationType::Inactive);
        } else if (current == NodeAnimationType::MoveBack) {
            PlayThen(*NodeAnimator, NodeAnimationType::MoveBackToInactive, NodeAnimationType::Inactive);
        } else {
            NodeAnimator->PlayAnimation(NodeAnimationType::Inactive, true);
        }
        return;
    }
    if (current == NodeAnimationType::Inactive) {
        engine::Ref<DropRewardNodeView> self = this;
        // Movement waits for this animation to finish, so the building does not slide along while
        // still waking up. The walking look it had before the stop is queued behind it.
        NodeAnimator->PlayAnimation(NodeAnimationType::InactiveToMove, false, [self] {
            if (self) self->ResumeMoving();
        });
        NodeAnimator->AppendAnimation(currentMoveAnimation, true);
    } else {
        ResumeMoving();
    }
}

}  // namespace kvx
