#pragma once
// The spawn building and its collectibles. A map-ball hit while every collectible is at home sends each
// collectible (SpawnNodeChildView, a child of the board, hidden at home) from the building to its spot
// (SpawnSpotList, one per collectible by position) in 0.5 s of real time; once arrived, any collider
// that enters its trigger collects it: it pays the building's reward of the level it was sent out at,
// shows the coins it paid and goes home when the text has gone (at once when no text shows: a gem,
// energy or food reward, or none). The building itself never counts hits with the rules.
//
// A hit while a collectible is out still bounces; a hit while the building plays a transition or a
// collect animation (a name with "To" or "Collect") is lost: no spawn, no bounce.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "ui/Animators.h"
#include "ui/base/BaseView.h"

#include <memory>
#include <vector>

namespace kvx {

struct NodeReward;

enum class SpawnNodeChildState { Idle = 1, Transition = 2, CanCollect = 3 };

class SpawnNodeChildView : public BaseView {
    QV_COMPONENT(SpawnNodeChildView)

public:
    // Seconds of real time of the way out.
    static constexpr float kTransitionInSeconds = 0.5f;

    // Set in the scene; nothing drives it.
    engine::Ref<::kvx::NodeAnimator> NodeAnimator;
    SpawnNodeChildState SpawnState = SpawnNodeChildState::Idle;

    // Sent out: shown at `fromPosition`, travelling to `toPosition` (world positions), collectable on arrival.
    void ChildTransitionIn(std::shared_ptr<::kvx::NodeReward> nodeReward, engine::Vec3 fromPosition,
                           engine::Vec3 toPosition);
    // Collected (only once arrived): pays, shows the coins, goes home.
    void ChildTransitionOut();

    void OnTriggerEnter2D(engine::GameObject& other) override;

private:
    void GoHome();

    std::shared_ptr<::kvx::NodeReward> _nodeReward;
};

class SpawnNodeView : public BaseNodeView {
    QV_COMPONENT(SpawnNodeView)

public:
    // Set in the scene: the spot of each collectible, by position in the lists.
    std::vector<engine::Ref<engine::GameObject>> SpawnSpotList;
    std::vector<engine::Ref<SpawnNodeChildView>> SpawnNodeChildList;

    // The base's, then the reward of the new level (a warning when it has none), then the look.
    void OnNodeLevelChanged() override;
    void HandleNormalCollision(engine::GameObject& other) override;
    // In steal runs "State1", looping; nothing in the other modes.
    void UpdateNodeAppearance(bool animate) override;
    // Sends every collectible out when all of them are at home.
    void CheckSpawnChild();

    const std::shared_ptr<::kvx::NodeReward>& NodeReward() const { return _nodeReward; }

private:
    std::shared_ptr<::kvx::NodeReward> _nodeReward;
};

// Whether the animator shows a transition or a collect animation (its name holds "To" or "Collect"):
// the buildings that ignore hits meanwhile.
bool PlaysTransition(const BaseAnimator* animator);

}  // namespace kvx
