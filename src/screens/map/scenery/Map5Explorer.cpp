/*
 * Moves a building along its path by a chain: a task waits and starts a jump, and the jump's
 * completion starts the next task. A hit during the wait sets isDropActive, which ends the chain;
 * the turn count later clears it, and the get-up animation restarts the chain. Level changes and
 * repairs go through InitMovePath instead, which begins again at the first waypoint.
 */
#include "screens/map/scenery/Map5Explorer.h"

#include "data/entities/Entities.h"
#include "engine/anim/ObjectTweens.h"
#include "screens/map/buildings/BuildingLooks.h"

namespace kvx {

QV_DEFINE_COMPONENT(Map5Explorer) {
    QV_BASE(BaseNodeView);
    QV_FIELD(DropSpotList);
    QV_FIELD(Path);
    QV_FIELD(WaitPeriod);
    QV_FIELD(JumpSpeed);
    QV_FIELD(DropCount);
    QV_FIELD(ActiveTurnCount);
}

namespace {
using A = NodeAnimationType;
}  // namespace

std::vector<engine::Vec3> Map5Explorer::Waypoints() const { return Path ? Path->Waypoints() : std::vector<engine::Vec3>{}; }

void Map5Explorer::OnNodeLevelChanged() {
    nodeReward = ChangeDropperLevel(*this, [this] { InitMovePath(); });
}

void Map5Explorer::OnNeedRepairChanged(bool changeState) {
    BaseNodeView::OnNeedRepairChanged(changeState);
    if (!changeState) return;
    if (UserNode->NeedRepair()) {
        if (_jumpSequence) _jumpSequence->Kill();
        // The null left here tells the repair branch below that the route has to be started anew.
        _jumpSequence.reset();
    } else if (!_jumpSequence) {
        OnNodeLevelChanged();
    }
}

void Map5Explorer::InitMovePath() {
    // One movement task at a time: a level change while it stands or hops restarts the route.
    StopMoving();
    const std::vector<engine::Vec3> waypoints = Waypoints();
    if (!waypoints.empty()) GetTransform().SetPosition(waypoints.front());
    // Index and position are reset together, so the first hop leads from waypoint 0 to 1.
    currentWaypointIndex = 0;
    StartMoving();
}

void Map5Explorer::StartMoving() {
    if (!GetGameObject().ActiveInHierarchy()) return;
    _moveTask.Stop();
    _moveTask = StartTask(MoveToNextWaypoint());
}

void Map5Explorer::StopMoving() {
    _moveTask.Stop();
    if (_jumpSequence) _jumpSequence->Kill();
    _jumpSequence.reset();
}

engine::Task Map5Explorer::MoveToNextWaypoint() {
    // The wait that follows is the window in which a hit counts; it closes when the jump is set
    // up.
    _isInvincible = false;
    if (NodeAnimator) NodeAnimator->PlayAnimation(A::State1, true);
    co_await engine::WaitSeconds(WaitPeriod);
    // A hit does not stop this task, so the flag is checked once the wait is over; getting up
    // starts a new one.
    if (isDropActive) co_return;
    const std::vector<engine::Vec3> waypoints = Waypoints();
    if (waypoints.size() < 2) co_return;
    _isInvincible = true;
    const int last = static_cast<int>(waypoints.size()) - 1;
    const engine::Vec3 from = waypoints[std::clamp(currentWaypointIndex, 0, last)];
    // With 4 waypoints the index runs 0, 1, 2, 3 and back to 0.
    currentWaypointIndex = currentWaypointIndex + 1 > last ? 0 : currentWaypointIndex + 1;
    const engine::Vec3 to = waypoints[currentWaypointIndex];
    FlipAnimation(to.x > from.x);
    if (NodeAnimator) NodeAnimator->PlayAnimation(A::Jump, true);
    const engine::Vec3 here = GetTransform().Position();
    const float power = here.y > to.y ? kHighJump : kLowJump;
    // Measured from the actual position, which can differ from the waypoint. A distance of 3 at
    // JumpSpeed 2 takes 3 s.
    const float seconds = (to - here).Length() / JumpSpeed * 2;
    engine::Ref<Map5Explorer> self = this;
    _jumpSequence = engine::TweenJump(GetTransform(), to, power, 1, seconds)
                        ->SetEase(engine::Ease::Linear)
                        ->OnComplete([self] {
                            if (self) self->StartMoving();
                        });
}

void Map5Explorer::HandleNormalCollision(engine::GameObject& other) {
    BaseNodeView::HandleNormalCollision(other);
    if (isDropActive || _isInvincible) return;
    isDropActive = true;
    // With ActiveTurnCount 2 this is 3: the turn end of the hit leaves 2, the next leaves 1, and
    // the third reaches 0 and raises it.
    remainTurnCount = ActiveTurnCount + 1;
    UpdateNodeAppearance(false);
    DropCoinsOnSpots(*this, DropSpotList, DropCount, nodeReward, dropCoinViewList);
}

void Map5Explorer::UpdateNodeAppearance(bool) {
    if (ShowKnockDownLook(*this, isDropActive)) return;
    // Just a knocked-down explorer needs to get up; otherwise the running animation and movement
    // are left alone.
    if (NodeAnimator->CurrentAnimation.value_or("") != A::Inactive) return;
    // Up again: it hops on from where it stood once it has got up.
    engine::Ref<Map5Explorer> self = this;
    NodeAnimator->PlayAnimation(A::InactiveToState1, false, [self] {
        if (self) self->StartMoving();
    });
}

void Map5Explorer::UpdateRemainTurnCount() {
    // A count of 0 means it is not resting, so turn ends pass without effect.
    if (remainTurnCount <= 0) return;
    if (--remainTurnCount > 0) return;
    // Cleared before the look is updated, as UpdateNodeAppearance chooses between lying and
    // getting up by this flag.
    isDropActive = false;
    UpdateNodeAppearance(false);
    RemoveDroppedCoins(dropCoinViewList);
}

void Map5Explorer::DisableNode() {
    BaseNodeView::DisableNode();
    const std::vector<engine::Vec3> waypoints = Waypoints();
    if (!waypoints.empty()) GetTransform().SetPosition(waypoints.front());
    // Dropping the count keeps later turn ends from ending a rest that is already over.
    remainTurnCount = 0;
    isDropActive = false;
    UpdateNodeAppearance(false);
    RemoveDroppedCoins(dropCoinViewList);
}

}  // namespace kvx
