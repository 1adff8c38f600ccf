/*
 * Runs one map's board: it binds building views to node rows, keeps buildings and obstacles
 * walking along waypoint paths, deals rewards to toggle groups and stages upgrades and repairs.
 * Movement is a chain of tweens: MoveToNextWaypoint starts a leg whose completion calls
 * MoveToNextWaypoint again, until StopLeg kills it. Init has to run first, since the damage check,
 * the turn end and the action animations read the rows it binds. An upgrade or repair enters
 * through InitHandleNodeAction, which halts the building's group and hands over to the
 * HandleNodeAction coroutine, which sets the group moving again.
 */
#include "screens/map/board/MapView.h"

#include "data/entities/Entities.h"
#include "engine/Platform.h"
#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "framework/Constants.h"
#include "framework/SecureRandom.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "screens/map/buildings/DropRewardNodeView.h"
#include "screens/map/buildings/GroupToggleNodeView.h"
#include "screens/map/buildings/MultiplierNodeView.h"
#include "screens/map/buildings/ObstacleView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/overlay/GameOverlayView.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace kvx {

// CurrentWaypointIndex and MovingTweener are not registered here because they are running state:
// set-up derives the index from InitWaypoint, and each new leg replaces the tweener.
QV_DEFINE_RECORD(MovingNodeElement) {
    QV_FIELD(NodeView);
    QV_FIELD(InitWaypoint);
}
// NodeMoveDuration covers the whole round and is divided by the number of waypoints to time one
// leg. A ResetIndexWaitTime above 0 replaces the walk from the last waypoint back to the first
// with a pause and a jump.
QV_DEFINE_RECORD(MovingNodeConfig) {
    QV_FIELD(NodeList);
    QV_FIELD(NodePath);
    QV_FIELD(NodeMoveDuration);
    QV_FIELD(ResetIndexWaitTime);
}
QV_DEFINE_RECORD(MovingObstacleElement) {
    QV_FIELD(ObstacleView);
    QV_FIELD(InitWaypoint);
}
QV_DEFINE_RECORD(MovingObstacleConfig) {
    QV_FIELD(ObstacleList);
    QV_FIELD(MovePath);
    QV_FIELD(MoveDuration);
}
// RewardCount is how many views of the group receive a reward per deal; a count at or above the
// number of views rewards them all.
QV_DEFINE_RECORD(GroupToggleNodeConfig) {
    QV_FIELD(NodeViewList);
    QV_FIELD(RewardCount);
}

QV_DEFINE_COMPONENT(MapView) {
    QV_BASE(BaseView);
    QV_FIELD(Gravity);
    QV_FIELD(BlackCover);
    QV_FIELD(GroupToggleNodeConfigList);
    QV_FIELD(MovingNodeConfigList);
    QV_FIELD(NodeViewList);
    QV_FIELD(MovingObstacleConfigList);
    QV_FIELD(MapBottomContainer);
    QV_FIELD(OtherBottomContainer);
}

namespace {

// The opacity of the dark cover during frenzy.
constexpr float kFrenzyCoverAlpha = 0.5f;
// The upgrade/repair sequence of a building lasts this long; the board waits for it.
constexpr double kNodeActionSeconds = BaseNodeView::kActionEffectSeconds + BaseNodeView::kActionSettleSeconds;

// A missing path gives an empty list, which callers treat as "this group does not move".
std::vector<engine::Vec3> WaypointsOf(const engine::Ref<WaypointPath>& path) {
    return path ? path->Waypoints() : std::vector<engine::Vec3>{};
}

// The 0-based start waypoint of an element, within the path.
int StartWaypoint(int initWaypoint, std::size_t count) {
    // InitWaypoint is 1-based and clamped into the path: with 5 waypoints, 3 gives index 2, 0
    // gives 0 and 9 gives 4. The count must be at least 1, or the upper bound drops below the
    // lower one; callers return or skip on an empty path first.
    return std::clamp(initWaypoint - 1, 0, static_cast<int>(count) - 1);
}

// Moves `current` on to the next waypoint (0 after the last); answers where it came from.
int AdvanceWaypoint(int& current, std::size_t count) {
    const int old = current;
    // With 4 waypoints, 2 moves on to 3, and 3 wraps round to 0.
    current = old + 1 >= static_cast<int>(count) ? 0 : old + 1;
    return old;
}

// One leg: a linear move of `target` to `end` in `seconds` of game time, then `done`, while the board lives.
std::shared_ptr<engine::Tweener> Leg(engine::Transform& target, engine::Vec3 end, float seconds,
                                     const engine::Ref<MapView>& board, std::function<void(MapView&)> done) {
    return engine::TweenMove(target, end, seconds)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([board, done = std::move(done)] {
            // The tween may outlive the board, so the reference is tested before the callback
            // reaches into it.
            if (board) done(*board);
        });
}

template <class Element>
void StopLeg(Element& element) {
    if (element.MovingTweener) element.MovingTweener->Kill();
    element.MovingTweener.reset();
}

bool HoldsNode(const MovingNodeConfig& group, int nodeId) {
    // Unbound views have no row to compare and never match.
    return std::any_of(group.NodeList.begin(), group.NodeList.end(), [nodeId](const MovingNodeElement& e) {
        return e.NodeView && e.NodeView->UserNode && e.NodeView->UserNode->NodeId() == nodeId;
    });
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------------

void MapView::Init(::kvx::MapMode mapMode, const std::vector<std::shared_ptr<UserNode>>* targetNodeList) {
    // Gravity belongs to the platform's physics world, not to this board, so each board sets its
    // own value when it is set up.
    engine::PhysicsWorld::Of(GetPlatform()).SetGravity({0, Gravity});
    MapMode = mapMode;
    if (mapMode == ::kvx::MapMode::Normal || mapMode == ::kvx::MapMode::Report) {
        // Binding comes before CheckUpdateMovingNode, which reads NeedRepair from the bound rows;
        // a building still unbound there would pass as undamaged and its group would start
        // walking.
        for (const auto& view : NodeViewList)
            if (view) Bind(*view, UserService()->GetUserNode(view->NodeId));
        InitMovingObstacle();
        CheckUpdateMovingNode();
        CheckUpdateGroupToggleNode();
        // Duration 0 puts the normal look on without a visible fade.
        UpdateFrenzyMode(false, 0);
    } else if (mapMode == ::kvx::MapMode::Steal) {
        for (const auto& view : NodeViewList) {
            if (!view) continue;
            std::shared_ptr<UserNode> row;
            // The first row with a matching id wins. Without a list, or without a match, the row
            // stays null and Bind deactivates the view.
            if (targetNodeList)
                for (const auto& candidate : *targetNodeList)
                    if (candidate && candidate->NodeId() == view->NodeId) {
                        row = candidate;
                        break;
                    }
            Bind(*view, row);
        }
        // Steal mode shows the same bottom part as frenzy, but leaves the dark cover alone.
        if (MapBottomContainer) MapBottomContainer->SetActive(false);
        if (OtherBottomContainer) OtherBottomContainer->SetActive(true);
        InitMovingObstacle();
        CheckUpdateMovingNode();
    }
}

void MapView::Bind(BaseNodeView& view, const std::shared_ptr<UserNode>& row) {
    if (!row) {
        engine::Log::Error("board \"{}\": no node row for node {}; its view is left unbound and inactive",
                           GetGameObject().Name(), view.NodeId);
        view.GetGameObject().SetActive(false);
        return;
    }
    view.Init(*this, row);
}

// ---- moving obstacles ---------------------------------------------------------------------------------

void MapView::InitMovingObstacle() {
    for (auto& group : MovingObstacleConfigList) {
        const auto waypoints = WaypointsOf(group.MovePath);
        if (waypoints.empty()) continue;
        for (std::size_t i = 0; i < group.ObstacleList.size(); ++i) {
            MovingObstacleElement& element = group.ObstacleList[i];
            // The old leg is killed before a new one starts, so calling this again cannot leave
            // two tweens pulling at one obstacle.
            StopLeg(element);
            if (!element.ObstacleView) continue;
            element.CurrentWaypointIndex = StartWaypoint(element.InitWaypoint, waypoints.size());
            element.ObstacleView->GetTransform().SetPosition(waypoints[element.CurrentWaypointIndex]);
            MoveToNextWaypoint(group, static_cast<int>(i));
        }
    }
}

// Chains itself: the leg's completion calls this again for the same element, so the obstacle
// circles the path until its leg is stopped.
void MapView::MoveToNextWaypoint(MovingObstacleConfig& movingObstacleConfig, int nodeIndex) {
    MovingObstacleElement& element = movingObstacleConfig.ObstacleList.at(nodeIndex);
    const auto waypoints = WaypointsOf(movingObstacleConfig.MovePath);
    if (!element.ObstacleView || waypoints.empty()) return;
    // The index is advanced before the leg starts, so while an obstacle travels
    // CurrentWaypointIndex names its destination, not the waypoint it left.
    const int old = AdvanceWaypoint(element.CurrentWaypointIndex, waypoints.size());
    const engine::Vec3 from = waypoints[old], to = waypoints[element.CurrentWaypointIndex];
    ObstacleView& obstacle = *element.ObstacleView;
    // A strictly vertical leg passes false, the same as a leg to the left.
    obstacle.FlipAnimation(to.x > from.x);
    if (obstacle.ObstacleAnimator)
        obstacle.ObstacleAnimator->PlayAnimation(to.y > from.y ? ObstacleAnimationType::MoveBack
                                                               : ObstacleAnimationType::Move,
                                                 true);
    // The callback keeps a pointer to the group and an element index, so the config list must not
    // be reallocated, nor the element removed, while legs run.
    MovingObstacleConfig* group = &movingObstacleConfig;
    // Legs take equal time whatever their length: a MoveDuration of 8 over 4 waypoints gives 2
    // seconds each, the closing leg back to the first included. A longer leg is therefore covered
    // faster.
    element.MovingTweener =
        Leg(obstacle.GetTransform(), to, movingObstacleConfig.MoveDuration / static_cast<float>(waypoints.size()),
            this, [group, nodeIndex](MapView& board) { board.MoveToNextWaypoint(*group, nodeIndex); });
}

// ---- moving buildings ---------------------------------------------------------------------------------

void MapView::StopMovingNode(MovingNodeConfig& movingNodeConfig) {
    for (auto& element : movingNodeConfig.NodeList) StopLeg(element);
}

// A group with a damaged building stays where its legs were stopped; the others jump back to their
// start waypoints and set off afresh.
void MapView::CheckUpdateMovingNode() {
    for (auto& group : MovingNodeConfigList) {
        StopMovingNode(group);
        const bool damaged = std::any_of(group.NodeList.begin(), group.NodeList.end(), [](const MovingNodeElement& e) {
            return e.NodeView && e.NodeView->UserNode && e.NodeView->UserNode->NeedRepair();
        });
        if (!damaged) InitMovingNode(group, true);
    }
}

void MapView::InitMovingNode(MovingNodeConfig& movingNodeConfig, bool move) {
    const auto waypoints = WaypointsOf(movingNodeConfig.NodePath);
    if (waypoints.empty()) return;
    for (std::size_t i = 0; i < movingNodeConfig.NodeList.size(); ++i) {
        MovingNodeElement& element = movingNodeConfig.NodeList[i];
        if (!element.NodeView) continue;
        element.CurrentWaypointIndex = StartWaypoint(element.InitWaypoint, waypoints.size());
        element.NodeView->GetTransform().SetPosition(waypoints[element.CurrentWaypointIndex]);
        // With `move` false the elements just stand on their start waypoints, as
        // InitHandleNodeAction needs while the action plays.
        if (move) MoveToNextWaypoint(movingNodeConfig, static_cast<int>(i));
    }
}

void MapView::MoveToNextWaypoint(MovingNodeConfig& movingNodeConfig, int nodeIndex) {
    MovingNodeElement& element = movingNodeConfig.NodeList.at(nodeIndex);
    const auto waypoints = WaypointsOf(movingNodeConfig.NodePath);
    if (!element.NodeView || waypoints.empty()) return;
    const int old = AdvanceWaypoint(element.CurrentWaypointIndex, waypoints.size());
    const engine::Vec3 from = waypoints[old], to = waypoints[element.CurrentWaypointIndex];
    BaseNodeView& view = *element.NodeView;
    view.FlipAnimation(to.x > from.x);
    view.PlayMoveAnimation(to.y > from.y);
    engine::Transform& target = view.GetTransform();
    MovingNodeConfig* group = &movingNodeConfig;
    // Index 0 here means the element stands on the last waypoint. With 4 waypoints, 3 has just
    // wrapped to 0: the element waits, jumps to waypoint 0, and the next call walks it to 1. The
    // leg time still divides by 4, so a NodeMoveDuration of 12 gives three walked legs of 3
    // seconds, then the wait.
    if (movingNodeConfig.ResetIndexWaitTime > 0 && element.CurrentWaypointIndex == 0) {
        // The wait at the last waypoint: a leg that stays where it is, then a jump to the first waypoint.
        const engine::Vec3 first = waypoints.front();
        element.MovingTweener =
            Leg(target, target.Position(), movingNodeConfig.ResetIndexWaitTime, this,
                [group, nodeIndex, first](MapView& board) {
                    // The element is looked up again after the wait, and its view tested, because
                    // the view may have gone in the meantime.
                    MovingNodeElement& waited = group->NodeList.at(nodeIndex);
                    if (waited.NodeView) waited.NodeView->GetTransform().SetPosition(first);
                    board.MoveToNextWaypoint(*group, nodeIndex);
                });
        return;
    }
    element.MovingTweener =
        Leg(target, to, movingNodeConfig.NodeMoveDuration / static_cast<float>(waypoints.size()), this,
            [group, nodeIndex](MapView& board) { board.MoveToNextWaypoint(*group, nodeIndex); });
}

// ---- toggle groups --------------------------------------------------------------------------------------

void MapView::CheckUpdateGroupToggleNode() {
    // Deals a group again once none of its views holds a reward that is still to be switched on.
    // Until then the group is left untouched, so a reward already dealt stays where it is from
    // turn to turn.
    for (auto& group : GroupToggleNodeConfigList) {
        const bool rewardWaits =
            std::any_of(group.NodeViewList.begin(), group.NodeViewList.end(),
                        [](const engine::Ref<GroupToggleNodeView>& v) { return v && v->HasReward && !v->ToggleOn; });
        if (rewardWaits) continue;
        engine::Log::Info("=== reset groupToggleNodeConfig ===");
        std::vector<std::pair<float, GroupToggleNodeView*>> order;
        for (const auto& view : group.NodeViewList)
            if (view) order.emplace_back(tavro::SecureRandom::value(), view.Get());
        // Sorting by a random key shuffles the views, and the first RewardCount of them get the
        // rewards. Keys 0.7, 0.2 and 0.5 with a RewardCount of 1 reward the second view. Equal
        // keys keep list order.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < order.size(); ++i) {
            const bool hasReward = static_cast<int>(i) < group.RewardCount;
            order[i].second->ResetToggleState(hasReward);
            engine::Log::Info("{} has reward: {}", order[i].second->GetGameObject().Name(), hasReward ? "True" : "False");
        }
        // Raised after the whole group has been reset, so observers see the finished deal.
        GroupDealt.Invoke(group);
    }
}

// ---- the end of a turn ------------------------------------------------------------------------------------

void MapView::OnBallDespawned() {
    if (MapMode != ::kvx::MapMode::Normal && MapMode != ::kvx::MapMode::Report) return;
    for (const auto& view : NodeViewList) {
        // Unbound views are inactive and take no part in the turn.
        if (!view || !view->UserNode) continue;
        if (auto* multiplier = view->As<MultiplierNodeView>())
            multiplier->ResetToggleState();
        else if (auto* drop = view->As<DropRewardNodeView>())
            drop->UpdateRemainTurnCount();
    }
    CheckUpdateGroupToggleNode();
    UserService()->ResetMultiplier();
    // Comes last, so observers find the toggles, turn counts, deals and coin multiplier already
    // settled for the next ball.
    TurnEnded.Invoke();
}

// ---- frenzy look ------------------------------------------------------------------------------------------

void MapView::UpdateFrenzyMode(bool isFrenzy, float duration) {
    // The cover fades over `duration`, while the bottom parts below swap at once.
    if (BlackCover) engine::TweenAlpha(*BlackCover, isFrenzy ? kFrenzyCoverAlpha : 0.0f, duration);
    if (MapBottomContainer) MapBottomContainer->SetActive(!isFrenzy);
    if (OtherBottomContainer) OtherBottomContainer->SetActive(isFrenzy);
}

// ---- upgrade and repair -------------------------------------------------------------------------------------

void MapView::InitHandleNodeAction(int nodeId, NodeActionType nodeActionType) {
    auto* views = ViewManager();
    // Shown before the task starts, so input is blocked from the outset; HandleNodeAction hides it
    // once the animations are over.
    if (views && views->GameOverlayView) views->GameOverlayView->ShowUIBlocker();
    // Stays null when the building belongs to no moving group, and the task then has nothing to
    // restart.
    MovingNodeConfig* target = nullptr;
    for (auto& group : MovingNodeConfigList) {
        if (!HoldsNode(group, nodeId)) continue;
        StopMovingNode(group);
        InitMovingNode(group, false);
        target = &group;
    }
    StartTask(HandleNodeAction(nodeId, nodeActionType, target));
}

void MapView::PlayNodeActionAnimations(int nodeId, NodeActionType nodeActionType) {
    // Several views may show the same node; they all play the sequence, but the flag is true for
    // the first match alone.
    bool first = true;
    for (const auto& view : NodeViewList) {
        if (!view || !view->UserNode || view->UserNode->NodeId() != nodeId) continue;
        view->PlayNodeActionAnimation(nodeActionType, first);
        first = false;
    }
}

// Changes the data first, then plays the animations and waits. The group pointer is used after the
// waits, so MovingNodeConfigList must keep its storage until the task ends.
engine::Task MapView::HandleNodeAction(int nodeId, NodeActionType nodeActionType,
                                       MovingNodeConfig* targetMovingNodeConfig) {
    std::shared_ptr<::kvx::UserService> rules = UserService();
    bool dungeonUpgraded = false;
    // Without a row the flag stays false, yet the sequence runs on, so the blocker is still hidden
    // and the group restarted.
    if (std::shared_ptr<UserNode> row = rules->GetUserNode(nodeId))
        dungeonUpgraded = nodeActionType == NodeActionType::Repair ? rules->RepairUserNode(row)
                                                                   : rules->UpgradeUserNode(row);
    else
        engine::Log::Warning("board \"{}\": node {} has no row to upgrade or repair", GetGameObject().Name(), nodeId);
    rules->UpdateCanUpgradeCount();
    PlayNodeActionAnimations(nodeId, nodeActionType);
    // Real time keeps the wait going even while game time is stopped.
    co_await engine::WaitRealtime(kNodeActionSeconds);

    if (dungeonUpgraded) {
        // The dungeon entrance went up along with the building, so its own sequence follows and
        // the wait doubles.
        if (std::shared_ptr<UserNode> dungeon = rules->GetDungeonNode(BoardMapId()))
            PlayNodeActionAnimations(dungeon->NodeId(), NodeActionType::Upgrade);
        co_await engine::WaitRealtime(kNodeActionSeconds);
        rules->CheckStartTutorial(TutorialId::DungeonReadyDialog);
    }
    // Restarts the group from its start waypoints without looking at damage to its other members.
    if (targetMovingNodeConfig) InitMovingNode(*targetMovingNodeConfig, true);
    // Fetched after the waits instead of being held across them.
    auto* views = ViewManager();
    if (views && views->GameOverlayView) views->GameOverlayView->HideUIBlocker();
    rules->CheckStartTutorial(TutorialId::LaunchDialog);
    if (views) views->CheckProgressNextMap(BoardMapId());
}

int MapView::BoardMapId() const {
    // Only the first view is consulted: if it is unbound the answer is 0, even when later views
    // have rows.
    if (!NodeViewList.empty() && NodeViewList.front() && NodeViewList.front()->UserNode &&
        NodeViewList.front()->UserNode->Node())
        return NodeViewList.front()->UserNode->Node()->MapId;
    return 0;
}

// ---- the dungeon entrance ---------------------------------------------------------------------------------

void MapView::Update() {
    engine::Platform& platform = GetPlatform();
    const engine::Input& input = engine::Input::Of(platform);
    if (!input.PointerDownThisFrame()) return;
    // A press on an interface element belongs to that element and must not also reach the board
    // beneath it.
    if (const engine::EventSystem* events = engine::EventSystem::Current(platform);
        events && events->IsPointerOverGameObject())
        return;
    const engine::Camera* camera = engine::Camera::Main(platform);
    if (!camera) return;
    const engine::Vec2 screen = input.PointerDownPosition();
    const engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    // All colliders under the point are tried, so one lying over the entrance does not hide it.
    // The return after the first match keeps a tap to one request.
    for (engine::Collider2D* hit : engine::PhysicsWorld::Of(platform).OverlapPointAll({world.x, world.y})) {
        if (hit->GetGameObject().Name().find("DungeonNode") == std::string::npos) continue;
        auto* views = ViewManager();
        if (views && views->MapPanelView) views->MapPanelView->ShowDungeonHitCount();
        return;
    }
}

engine::Subscription SubscribeToPockets(ViewManager* views, MapView::PocketHandler handler) {
    // The subscription is tied to the board loaded now; a board loaded later needs a new one.
    MapView* board = views ? views->MapView.Get() : nullptr;
    return board ? board->BallPocketed.Subscribe(std::move(handler)) : engine::Subscription();
}

}  // namespace kvx
