#pragma once
// Map 3's cowboy: a coin-dropping walker whose cow (an obstacle) walks the same path of its level at the
// same speed, starting at waypoint CowInitIndex (waypoint 0, with a warning naming the node and the
// level, when the path is not that long). A hit stops both, drops the coins and rests them; the cow
// stands facing the cowboy meanwhile. When the rest is over the cowboy plays "InactiveToMove", then
// both walk on from where they stopped. The collider is offset (0, 0.2), size (0.35, 0.6) while it
// walks and offset (0.2, -0.1), size (0.35, 0.3) while it rests (kept as it was while damaged). On a
// steal board both stand in "State1".

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "screens/map/buildings/DropRewardNodeView.h"
#include "screens/map/buildings/ObstacleView.h"

#include <memory>
#include <string>

namespace kvx {

class Map3Cowboy : public DropRewardNodeView {
    QV_COMPONENT(Map3Cowboy)

public:
    static constexpr engine::Vec2 kWalkOffset{0, 0.2f}, kWalkSize{0.35f, 0.6f};
    static constexpr engine::Vec2 kDropOffset{0.2f, -0.1f}, kDropSize{0.35f, 0.3f};

    // Set in the scene.
    engine::Ref<engine::CapsuleCollider2D> Collider;
    engine::Ref<ObstacleView> Cow;
    int CowInitIndex = 6;

    void OnNeedRepairChanged(bool changeState) override;
    void HandleNormalCollision(engine::GameObject& other) override;
    void DisableNode() override;
    void UpdateNodeAppearance(bool animate) override;
    void InitMovePath() override;

    int CowWaypointIndex() const { return _cowWaypointIndex; }
    const std::shared_ptr<engine::Tweener>& CowTweener() const { return _cowTweener; }

private:
    void CowMoveToNextWaypoint();
    // The cow's start on `waypoints`: CowInitIndex, or 0 (with a warning) on a shorter path.
    int CowStart(std::size_t waypointCount) const;
    void StopCow();
    // "State1" on the cow, facing the cowboy.
    void PutCowAtRest();
    void FaceCowToCowboy();

    std::shared_ptr<engine::Tweener> _cowTweener;
    int _cowWaypointIndex = 0;
    std::string _cowMoveAnimation{ObstacleAnimationType::Move};
};

}  // namespace kvx
