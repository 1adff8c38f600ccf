#pragma once
// Map 5's explorer: a building that hops from waypoint to waypoint of its Path (a closed loop), standing
// WaitPeriod seconds of game time between hops. Each hop is one jump, 0.4 high when it leaves from
// higher than it lands and 0.2 otherwise, lasting distance / JumpSpeed x 2 seconds; it faces the way
// it hops ("Jump") and cannot be knocked down meanwhile. A map-ball hit while it stands knocks it down:
// it drops DropCount coins (DropCoinView) onto spots of DropSpotList in a random order and rests
// ("Inactive") for the turn end of that turn and ActiveTurnCount more; then the coins still lying fade
// away, it gets up ("InactiveToState1") and hops on from where it stood.
//
// A damaged explorer stops where it is, in mid-hop too; once repaired it starts its route again at
// waypoint 0. A level change restarts the route with one movement task: the running one is stopped
// first.

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "screens/map/board/WaypointPath.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "screens/map/buildings/DropRewardNodeView.h"

#include <memory>
#include <vector>

namespace kvx {

struct NodeReward;

class Map5Explorer : public BaseNodeView {
    QV_COMPONENT(Map5Explorer)

public:
    static constexpr float kHighJump = 0.4f;  // leaving from above the next waypoint
    static constexpr float kLowJump = 0.2f;

    // Set in the scene.
    std::vector<engine::Ref<engine::Transform>> DropSpotList;
    engine::Ref<WaypointPath> Path;
    float WaitPeriod = 1;  // seconds of game time standing
    float JumpSpeed = 1;   // a hop lasts distance / JumpSpeed x 2 s
    int DropCount = 3;
    int ActiveTurnCount = 2;

    void OnNodeLevelChanged() override;
    void OnNeedRepairChanged(bool changeState) override;
    void HandleNormalCollision(engine::GameObject& other) override;
    void DisableNode() override;
    void UpdateNodeAppearance(bool animate) override;

    virtual void InitMovePath();
    virtual void UpdateRemainTurnCount();

    bool IsDropActive() const { return isDropActive; }
    bool IsInvincible() const { return _isInvincible; }
    int RemainTurnCount() const { return remainTurnCount; }
    int CurrentWaypointIndex() const { return currentWaypointIndex; }
    bool IsHopping() const { return _jumpSequence != nullptr && _jumpSequence->IsActive(); }
    bool IsMoving() const { return _moveTask.IsRunning(); }
    const std::vector<engine::Ref<DropCoinView>>& DropCoins() const { return dropCoinViewList; }

protected:
    std::shared_ptr<::kvx::NodeReward> nodeReward;
    std::vector<engine::Ref<DropCoinView>> dropCoinViewList;
    int currentWaypointIndex = 0;
    bool isDropActive = false;
    int remainTurnCount = 0;

private:
    engine::Task MoveToNextWaypoint();
    void StartMoving();
    void StopMoving();
    std::vector<engine::Vec3> Waypoints() const;

    std::shared_ptr<engine::Tweener> _jumpSequence;
    bool _isInvincible = true;
    engine::TaskHandle _moveTask;
};

}  // namespace kvx
