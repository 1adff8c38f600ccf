#pragma once
// Map 5's flame statue: a building whose Flame swings its local z rotation from FlameMaxAngle to
// FlameMinAngle and back, one swing per FlamePeriod seconds of real time (it keeps swinging while game
// time stands), with "TransitionIn" then "Loop" on its animator. A map-ball hit puts the flame out
// ("TransitionOut", then the flame object goes inactive), drops DropCount coins (DropCoinView) onto
// spots of DropSpotList in a random order and knocks the statue down ("Inactive") for DownTurnCount
// turn ends, the one of the hit included; then the coins still lying fade away, it gets up and the
// flame is lit again from FlameMaxAngle. A damaged statue has no flame; once repaired it lights again.

#include "engine/anim/Sequence.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "screens/map/buildings/DropRewardNodeView.h"
#include "ui/Animators.h"

#include <memory>
#include <vector>

namespace kvx {

struct NodeReward;

class Map5FlameStatue : public BaseNodeView {
    QV_COMPONENT(Map5FlameStatue)

public:
    // Set in the scene.
    float FlameMaxAngle = 30;  // degrees
    float FlameMinAngle = -30;
    float FlamePeriod = 1;     // seconds of real time, there and back
    int DropCount = 3;
    int DownTurnCount = 2;
    engine::Ref<engine::GameObject> Flame;
    engine::Ref<TransitionAnimator> FlameAnimator;
    std::vector<engine::Ref<engine::Transform>> DropSpotList;

    bool IsDropActive = false;

    void OnNeedRepairChanged(bool changeState) override;
    void OnNodeLevelChanged() override;
    void HandleNormalCollision(engine::GameObject& other) override;
    void DisableNode() override;
    void UpdateNodeAppearance(bool animate) override;

    virtual void UpdateRemainTurnCount();

    int RemainTurnCount() const { return _remainTurnCount; }
    bool FlameSwinging() const { return _flameSequence != nullptr; }
    const std::vector<engine::Ref<DropCoinView>>& DropCoins() const { return _dropCoinViewList; }

private:
    void EnableFlame();
    void DisableFlame();

    std::shared_ptr<::kvx::NodeReward> _nodeReward;
    std::vector<engine::Ref<DropCoinView>> _dropCoinViewList;
    int _remainTurnCount = 0;
    std::shared_ptr<engine::Sequence> _flameSequence;
};

}  // namespace kvx
