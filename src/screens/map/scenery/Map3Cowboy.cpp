/*
 * Walks a cow round the cowboy's waypoints with its own chain of tweens and keeps it in step with
 * the cowboy's walk, rest and damage. InitMovePath places the cow and starts the first leg, and
 * each finished leg starts the next. A hit pauses the cow's tween so that UpdateNodeAppearance can
 * resume it after the rest, while damage and disabling kill it. After a kill, a new walk begins
 * with InitMovePath.
 */
#include "screens/map/scenery/Map3Cowboy.h"

#include "data/entities/Entities.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "screens/map/buildings/BuildingLooks.h"

namespace kvx {

QV_DEFINE_COMPONENT(Map3Cowboy) {
    QV_BASE(DropRewardNodeView);
    QV_FIELD(Collider);
    QV_FIELD(Cow);
    QV_FIELD(CowInitIndex);
}

namespace {

// A missing or inactive tween does not count as paused, so the resume code below leaves it alone.
bool Paused(const std::shared_ptr<engine::Tweener>& tween) { return tween && tween->IsActive() && !tween->IsPlaying(); }

}  // namespace

// ---- the cow ------------------------------------------------------------------------------------------------

int Map3Cowboy::CowStart(std::size_t waypointCount) const {
    // The index must be below the count: a start of 6 needs at least 7 waypoints, and a path of 6
    // falls back to 0. The fallback is no valid index on an empty path, so callers test for that
    // first.
    if (CowInitIndex >= 0 && static_cast<std::size_t>(CowInitIndex) < waypointCount) return CowInitIndex;
    engine::Log::Warning("cowboy {}: the path of node {} at level {} has {} waypoints, not more than the cow's start {}; "
                         "the cow starts at waypoint 0",
                         GetGameObject().Name(), UserNode ? UserNode->NodeId() : NodeId, UserNode ? UserNode->Level() : 0,
                         waypointCount, CowInitIndex);
    return 0;
}

void Map3Cowboy::StopCow() {
    if (_cowTweener) _cowTweener->Kill();
    _cowTweener.reset();
}

// The base call comes first because the waypoints are read after it. The old tween is stopped
// before the cow is placed, otherwise it would keep pulling the cow along its former leg beside
// the new one.
void Map3Cowboy::InitMovePath() {
    DropRewardNodeView::InitMovePath();
    const std::vector<engine::Vec3> waypoints = GetWaypointList();
    if (PathList.empty() || waypoints.empty() || !Cow) return;
    StopCow();
    _cowWaypointIndex = CowStart(waypoints.size());
    Cow->GetTransform().SetPosition(waypoints[_cowWaypointIndex]);
    CowMoveToNextWaypoint();
}

void Map3Cowboy::CowMoveToNextWaypoint() {
    const std::vector<engine::Vec3> waypoints = GetWaypointList();
    if (waypoints.empty() || !Cow) return;
    const int last = static_cast<int>(waypoints.size()) - 1;
    // The clamp keeps the lookup in range if the path has become shorter than the stored index.
    // The step after it wraps: with 8 waypoints, index 7 is followed by 0.
    const engine::Vec3 from = waypoints[std::clamp(_cowWaypointIndex, 0, last)];
    _cowWaypointIndex = _cowWaypointIndex + 1 > last ? 0 : _cowWaypointIndex + 1;
    const engine::Vec3 to = waypoints[_cowWaypointIndex];
    engine::Transform& cow = Cow->GetTransform();
    // The time comes from the cow's actual position, not from the waypoint it left, so the speed
    // holds wherever the leg starts: 2 units at speed 0.5 take 4 seconds.
    const float seconds = (to - cow.Position()).Length() / MovementSpeed;
    Cow->FlipAnimation(to.x > from.x);
    // The animation is remembered so that the cow can take it up again after a rest in the middle
    // of a leg.
    _cowMoveAnimation = to.y > from.y ? ObstacleAnimationType::MoveBack : ObstacleAnimationType::Move;
    if (Cow->ObstacleAnimator) Cow->ObstacleAnimator->PlayAnimation(_cowMoveAnimation, true);
    engine::Ref<Map3Cowboy> self = this;
    _cowTweener = engine::TweenMove(cow, to, seconds)->SetEase(engine::Ease::Linear)->OnComplete([self] {
        if (self) self->CowMoveToNextWaypoint();
    });
}

void Map3Cowboy::FaceCowToCowboy() {
    if (Cow) Cow->FlipAnimation(GetTransform().Position().x > Cow->GetTransform().Position().x);
}

void Map3Cowboy::PutCowAtRest() {
    if (!Cow) return;
    if (Cow->ObstacleAnimator) Cow->ObstacleAnimator->PlayAnimation(ObstacleAnimationType::State1, true);
    FaceCowToCowboy();
}

// ---- the cowboy ---------------------------------------------------------------------------------------------

void Map3Cowboy::HandleNormalCollision(engine::GameObject& other) {
    // The flag is tested before the base handler runs, as that may change it. A hit during the
    // rest does not touch the cow's tween.
    if (!isDropActive && _cowTweener) _cowTweener->Pause();
    DropRewardNodeView::HandleNormalCollision(other);
}

void Map3Cowboy::OnNeedRepairChanged(bool changeState) {
    DropRewardNodeView::OnNeedRepairChanged(changeState);
    if (changeState && UserNode->NeedRepair()) {
        StopCow();
        FaceCowToCowboy();
    }
}

// The cow is put back at its start and stays there without a tween.
void Map3Cowboy::DisableNode() {
    DropRewardNodeView::DisableNode();
    StopCow();
    if (PathList.empty() || !Cow) return;
    const std::vector<engine::Vec3> waypoints = GetWaypointList();
    if (!waypoints.empty()) Cow->GetTransform().SetPosition(waypoints[CowStart(waypoints.size())]);
}

void Map3Cowboy::UpdateNodeAppearance(bool) {
    if (!UserNode) return;
    using A = NodeAnimationType;
    const bool damaged = UserNode->NeedRepair();
    if (InMode(MapMode::Steal)) {
        if (NodeAnimator) NodeAnimator->PlayAnimation(A::State1, true);
        if (Cow && Cow->ObstacleAnimator) Cow->ObstacleAnimator->PlayAnimation(ObstacleAnimationType::State1, true);
    } else if (OnOwnMap() && NodeAnimator) {
        // An animator that plays nothing gives an empty name, which matches none of the
        // transitions below and so leads to the plain looks.
        const std::string current = NodeAnimator->CurrentAnimation.value_or("");
        if (damaged) {
            NodeAnimator->PlayAnimation(DamagedAnimation, true);
            PutCowAtRest();
        } else if (isDropActive) {
            // Going to rest uses the transition that fits the walking direction; from another
            // animation the cowboy goes straight to the resting loop.
            if (current == A::Move)
                PlayThen(*NodeAnimator, A::MoveToInactive, A::Inactive);
            else if (current == A::MoveBack)
                PlayThen(*NodeAnimator, A::MoveBackToInactive, A::Inactive);
            else
                NodeAnimator->PlayAnimation(A::Inactive, true);
            PutCowAtRest();
        } else if (current == A::Inactive) {
            engine::Ref<Map3Cowboy> self = this;
            // The tweens wait for the end of the stand-up animation, otherwise both figures would
            // slide along the path while the cowboy is still getting up. The walk loop is queued
            // behind it.
            NodeAnimator->PlayAnimation(A::InactiveToMove, false, [self] {
                if (!self) return;
                if (Paused(self->moveTweener)) self->moveTweener->Play();
                if (Paused(self->_cowTweener)) {
                    self->_cowTweener->Play();
                    if (self->Cow && self->Cow->ObstacleAnimator)
                        self->Cow->ObstacleAnimator->PlayAnimation(self->_cowMoveAnimation, true);
                }
            });
            NodeAnimator->AppendAnimation(currentMoveAnimation, true);
        } else if (Paused(moveTweener)) {
            // A paused walk whose cowboy is not in the resting loop needs no stand-up animation,
            // so both tweens resume at once.
            moveTweener->Play();
            if (Paused(_cowTweener)) _cowTweener->Play();
        }
    }
    // This runs outside the branches above, so the collider is also fitted on a steal board or
    // without an animator.
    if (damaged || !Collider) return;
    Collider->SetOffset(isDropActive ? kDropOffset : kWalkOffset);
    Collider->SetSize(isDropActive ? kDropSize : kWalkSize);
}

}  // namespace kvx
