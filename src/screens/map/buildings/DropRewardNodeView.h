#pragma once
// The coin-dropping walker. It walks the path of its level (PathList entry level - 1, a closed loop of
// straight legs at MovementSpeed world units per second of game time), facing its direction, "MoveBack"
// on a climbing leg and "Move" otherwise. A map-ball hit while it walks stops it (the leg is paused),
// drops DropCount coins (DropCoinView) onto as many spots of DropSpotList, chosen in a random order, and
// rests for the rest of the ball's turn and ActiveTurnCount more turns; then the coins still lying fade
// away and the paused leg goes on. Hits while it rests only bounce.
//
// A dropped coin hops from the building to its spot (0.2 s up and over, 0.25 s down, game time); once
// landed, the first ball to touch it collects GetNodeCoinReward(reward amount) coins, whatever the
// reward's type: into the coins and the building's coin record, not into the shot's coins.
//
// A damaged walker stands without a leg; repair, a level change or the end of the upgrade/repair
// sequence start it again from the first waypoint. Without a path for its level it stands where it is
// (a warning names the node and the level); hits still drop coins and the rest still counts turns.

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "screens/map/board/WaypointPath.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "ui/Animators.h"
#include "ui/base/BaseView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvx {

struct NodeReward;

class DropCoinView : public BaseView {
    QV_COMPONENT(DropCoinView)

public:
    static constexpr std::string_view kTemplateName = "DropCoinView";
    static constexpr float kHopSeconds = 0.2f;     // game time, up and over
    static constexpr float kHopHeight = 0.4f;      // world units above the midpoint
    static constexpr float kLandSeconds = 0.25f;   // game time, down onto the spot
    static constexpr float kRemoveSeconds = 0.3f;  // real time, the fade

    // Set on the template.
    engine::Ref<::kvx::TransitionAnimator> TransitionAnimator;

    // Dropped from `parentPos` onto `selfPos` (world positions), paying `nodeReward`'s amount in coins.
    void Init(std::shared_ptr<::kvx::NodeReward> nodeReward, engine::Vec3 parentPos, engine::Vec3 selfPos);
    // Fades away, then goes back to the pool.
    void PlayRemoveAnimation();
    // Landed and not collected yet.
    bool CanEarn() const { return _canEarn; }

    void OnTriggerEnter2D(engine::GameObject& other) override;

private:
    void StopHop();
    void Despawn();

    std::shared_ptr<::kvx::NodeReward> _nodeReward;
    bool _canEarn = false;
    // The hop's tweens (a pooled coin starts its next drop without the last one's).
    std::vector<std::shared_ptr<engine::Tweener>> _hop;
};

// Drops up to `count` coins paying `reward` from `from` (its position, under its parent) onto as many
// spots of `spots` in a random order; appends them to `coins`.
void DropCoinsOnSpots(BaseView& from, const std::vector<engine::Ref<engine::Transform>>& spots, int count,
                      const std::shared_ptr<::kvx::NodeReward>& reward, std::vector<engine::Ref<DropCoinView>>& coins);
// The coins of `coins` still out fade away; the list is emptied.
void RemoveDroppedCoins(std::vector<engine::Ref<DropCoinView>>& coins);
// The level change every coin-dropping building shares: the building's own (BaseNodeView), then the first
// reward of the new level (the warning "node reward cannot be null" without one); a damaged building only
// takes its look, any other is put to rest (DisableNode) and `restart`s. Answers the reward.
std::shared_ptr<::kvx::NodeReward> ChangeDropperLevel(BaseNodeView& view, const std::function<void()>& restart);

class DropRewardNodeView : public BaseNodeView {
    QV_COMPONENT(DropRewardNodeView)

public:
    // Set in the scene.
    std::vector<engine::Ref<engine::Transform>> DropSpotList;
    std::vector<engine::Ref<WaypointPath>> PathList;  // one per level, entry level - 1
    float MovementSpeed = 0.5f;                      // world units per second of game time
    int DropCount = 3;
    int ActiveTurnCount = 2;

    void OnNodeLevelChanged() override;
    void OnNeedRepairChanged(bool changeState) override;
    void HandleNormalCollision(engine::GameObject& other) override;
    void DisableNode() override;
    void UpdateNodeAppearance(bool animate) override;

    // Starts the current level's path from its first waypoint.
    virtual void InitMovePath();
    // The waypoints of the current level's path; none when the level has no path.
    virtual std::vector<engine::Vec3> GetWaypointList();
    // One more ball's turn has ended.
    virtual void UpdateRemainTurnCount();

    bool IsDropActive() const { return isDropActive; }
    int RemainTurnCount() const { return remainTurnCount; }
    int CurrentWaypointIndex() const { return currentWaypointIndex; }
    const std::shared_ptr<engine::Tweener>& MoveTweener() const { return moveTweener; }
    const std::vector<engine::Ref<DropCoinView>>& DropCoins() const { return dropCoinViewList; }

protected:
    std::shared_ptr<::kvx::NodeReward> nodeReward;
    std::vector<engine::Ref<DropCoinView>> dropCoinViewList;
    std::shared_ptr<engine::Tweener> moveTweener;
    int currentWaypointIndex = 0;
    bool isDropActive = false;
    int remainTurnCount = 0;
    std::string currentMoveAnimation{NodeAnimationType::Move};

private:
    void MoveToNextWaypoint();
    void StopMoving();
    void ResumeMoving();
};

}  // namespace kvx
