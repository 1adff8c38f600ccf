#pragma once
// The groups a board is set up with in its scene: buildings and obstacles that travel along a waypoint
// path, and toggle buildings whose rewards the board deals out.
//
// A moving element either stands (no MovingTweener) or runs exactly one leg, or one waiting leg, whose
// tween is its MovingTweener. CurrentWaypointIndex is the 0-based waypoint of the running leg's
// destination, or the start waypoint while it stands. InitWaypoint is 1-based.

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "screens/map/board/WaypointPath.h"

#include <memory>
#include <vector>

namespace kvx {

class BaseNodeView;
class GroupToggleNodeView;
class ObstacleView;

struct MovingNodeElement {
    engine::Ref<BaseNodeView> NodeView;
    int InitWaypoint = 1;
    std::shared_ptr<engine::Tweener> MovingTweener;
    int CurrentWaypointIndex = 0;

    QV_RECORD(MovingNodeElement)
};

struct MovingNodeConfig {
    std::vector<MovingNodeElement> NodeList;
    engine::Ref<WaypointPath> NodePath;
    // Seconds for one whole lap; one leg lasts NodeMoveDuration / waypoint count.
    float NodeMoveDuration = 0;
    // Seconds; above 0 the buildings wait at the last waypoint, then jump to the first.
    float ResetIndexWaitTime = 0;

    QV_RECORD(MovingNodeConfig)
};

struct MovingObstacleElement {
    engine::Ref<::kvx::ObstacleView> ObstacleView;
    int InitWaypoint = 1;
    std::shared_ptr<engine::Tweener> MovingTweener;
    int CurrentWaypointIndex = 0;

    QV_RECORD(MovingObstacleElement)
};

struct MovingObstacleConfig {
    std::vector<MovingObstacleElement> ObstacleList;
    engine::Ref<WaypointPath> MovePath;
    // Seconds for one lap.
    float MoveDuration = 0;

    QV_RECORD(MovingObstacleConfig)
};

struct GroupToggleNodeConfig {
    std::vector<engine::Ref<GroupToggleNodeView>> NodeViewList;
    // How many buildings of the group hold a reward at a time.
    int RewardCount = 0;

    QV_RECORD(GroupToggleNodeConfig)
};

}  // namespace kvx
