#pragma once
// The board of one map: the scene object instantiated from the map's board template under the mode
// scene's "WorldRoot". It holds the building views, the groups of buildings and obstacles that travel
// along waypoint paths, the toggle groups whose rewards it deals, the dark cover and the two bottom
// parts that change during frenzy.
//
// - Init binds every building view to a node row (the player's own in Normal and Report mode, the
//   steal target's in Steal mode), starts the moving obstacles and groups and, outside steal runs,
//   deals the toggle groups and puts the normal look on. A view without a row is logged and left
//   unbound and inactive.
// - OnBallDespawned ends a ball's turn (Normal and Report mode only): multiplier buildings switch off,
//   drop buildings count a turn, used-up toggle groups are dealt again, the coin multiplier goes back
//   to 1.
// - InitHandleNodeAction plays the upgrade or repair of a building bought in the upgrade panel behind
//   the overlay's blocker (2.1 s of real time, 4.2 s with the follow-up of the dungeon entrance), with
//   the building's moving group standing on its start waypoints meanwhile.
// - Every frame a tap on the dungeon entrance (not through an interface element) asks the map screen
//   to show the dungeon progress.
//
// Moving legs run in game time: a moving group stands still while game time is stopped. A group that
// holds a damaged building stands from set-up until an upgrade or repair of one of its members.

#include "data/entities/Records.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loop/Task.h"
#include "engine/render/SpriteRenderer.h"
#include "screens/map/board/BoardGroups.h"
#include "ui/UiTypes.h"
#include "ui/base/BaseView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

class BaseNodeView;
class UserNode;
class ViewManager;

// A hit a building counted towards its reward, as its board reports it.
struct CountedHit {
    int NodeId = 0;
    int Count = 0;  // the count the hit reached
    int TriggerHitCount = 0;
    int CountAfter = 0;                         // the row's count once the hit is done (0 after a payment)
    std::shared_ptr<const NodeReward> Paid;     // the reward the hit paid; none
    std::string CoinTextShown;                  // the text of the coin amount shown for it; empty for none
};

class MapView : public BaseView {
    QV_COMPONENT(MapView)

public:
    // World units per second squared, set as the vertical gravity while the board is in use.
    float Gravity = -12;
    engine::Ref<engine::SpriteRenderer> BlackCover;  // may be absent
    std::vector<GroupToggleNodeConfig> GroupToggleNodeConfigList;
    std::vector<MovingNodeConfig> MovingNodeConfigList;
    std::vector<engine::Ref<BaseNodeView>> NodeViewList;
    std::vector<MovingObstacleConfig> MovingObstacleConfigList;
    engine::Ref<engine::GameObject> MapBottomContainer;
    engine::Ref<engine::GameObject> OtherBottomContainer;  // may be absent
    // The mode the board was set up in.
    ::kvx::MapMode MapMode = ::kvx::MapMode::Normal;

    // Notices for observers (the developer scripts' shot log): a ball touched a bound building, a
    // building counted a hit towards its reward, and a ball's turn has ended on the board.
    engine::Event<int, engine::GameObject&> NodeHit;
    engine::Event<const CountedHit&> HitCounted;
    engine::Event<> TurnEnded;
    // A toggle group has been dealt (at set-up, or in the end of a turn, before TurnEnded).
    engine::Event<const GroupToggleNodeConfig&> GroupDealt;
    // A ball left the trigger of pocket `index` (1-based), raised by the pocket (SlotIndexZone) for map
    // and frenzy balls. The launcher of the loaded mode takes it (each subscribes in its Init through
    // SubscribeToPockets) and hands the pocket to its panel.
    using PocketHandler = std::function<void(int index, BallType ballType, engine::GameObject& ball)>;
    engine::Event<int, BallType, engine::GameObject&> BallPocketed;
    // The dungeon entrance counted a hit on the developer report's board (Report mode); the report
    // panel counts them.
    engine::Event<> DungeonHitInReport;

    // `targetNodeList`: the steal target's node rows in Steal mode; none otherwise.
    virtual void Init(::kvx::MapMode mapMode, const std::vector<std::shared_ptr<UserNode>>* targetNodeList);
    virtual void OnBallDespawned();
    virtual void InitHandleNodeAction(int nodeId, NodeActionType nodeActionType);
    // The next leg of element `nodeIndex` of a moving building group.
    virtual void MoveToNextWaypoint(MovingNodeConfig& movingNodeConfig, int nodeIndex);
    // The next leg of element `nodeIndex` of a moving obstacle group.
    void MoveToNextWaypoint(MovingObstacleConfig& movingObstacleConfig, int nodeIndex);

    // `duration`: seconds of game time of the cover's fade.
    void UpdateFrenzyMode(bool isFrenzy, float duration);
    void CheckUpdateGroupToggleNode();
    // Stops every moving group and starts again those without a damaged building.
    void CheckUpdateMovingNode();
    void InitMovingObstacle();

    // The tap on the dungeon entrance.
    void Update() override;

protected:
    // Puts every element of the group on its start waypoint, then starts its legs when `move`.
    void InitMovingNode(MovingNodeConfig& movingNodeConfig, bool move);
    // Kills and clears the running leg of every element of the group.
    static void StopMovingNode(MovingNodeConfig& movingNodeConfig);

private:
    engine::Task HandleNodeAction(int nodeId, NodeActionType nodeActionType, MovingNodeConfig* targetMovingNodeConfig);
    // The map of the board's buildings (that of the first view's node; 0 without one).
    int BoardMapId() const;
    // The upgrade/repair sequence on every view of `nodeId`, the star on the first one only.
    void PlayNodeActionAnimations(int nodeId, NodeActionType nodeActionType);
    // Binds `view` to `row`; a missing row is logged and the view left unbound and inactive.
    void Bind(BaseNodeView& view, const std::shared_ptr<UserNode>& row);
};

// `handler` on every ball that a pocket of the loaded mode's board (the view manager's MapView) takes,
// for as long as the answer is kept; without a board, nothing.
engine::Subscription SubscribeToPockets(ViewManager* views, MapView::PocketHandler handler);

}  // namespace kvx
