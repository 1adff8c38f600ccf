#pragma once
// A duellist of map 3, standing opposite its AttackTarget. A map-ball hit on a standing duellist A whose
// opponent B is free locks B and makes A aim ("State1ToAttack"); at the animation's "attack" event A
// holds "Attack" and fires the pooled bullet "Map3Bullet" from FireSpot to B (0.1 s), and B falls
// ("State1ToInactive"), drops DropCount coins paying its level's reward and rests for the rest of the
// turn and ActiveTurnCount more turn ends. Then both are free again, B stands up ("InactiveToState1")
// and A lowers its gun ("AttackToState1"). A damaged B drops nothing and is free at the next turn end.
// While B is locked, hits on A and B only bounce. The countdown runs on the own and report boards only.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "screens/map/buildings/DropRewardNodeView.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvx {

struct NodeReward;

class Map3Duel : public BaseNodeView {
    QV_COMPONENT(Map3Duel)

public:
    static constexpr std::string_view kBulletTemplate = "Map3Bullet";
    static constexpr std::string_view kAttackEvent = "attack";
    static constexpr float kBulletSeconds = 0.1f;

    // Set in the scene.
    engine::Ref<engine::Transform> FireSpot;
    engine::Ref<Map3Duel> AttackTarget;
    std::vector<engine::Ref<engine::Transform>> DropSpotList;
    int DropCount = 3;
    int ActiveTurnCount = 2;

    // Being shot at or resting: hits start no duel.
    bool DisableReact = false;
    // Knocked down with its coins out.
    bool IsDropActive = false;

    void Init(::kvx::MapView& mapView, std::shared_ptr<::kvx::UserNode> userNode) override;
    void OnNodeLevelChanged() override;
    void HandleNormalCollision(engine::GameObject& other) override;
    void DisableNode() override;
    void UpdateNodeAppearance(bool animate) override;
    // One more turn end.
    virtual void UpdateRemainTurnCount();
    // Hit by the opponent's bullet.
    void CheckApplyDropCoin();

    int RemainTurnCount() const { return _remainTurnCount; }
    const std::vector<engine::Ref<DropCoinView>>& DropCoins() const { return _dropCoinViewList; }

private:
    void OnNodeAnimatorEvent(const std::string& eventName);

    std::shared_ptr<::kvx::NodeReward> _nodeReward;
    std::vector<engine::Ref<DropCoinView>> _dropCoinViewList;
    int _remainTurnCount = 0;
};

}  // namespace kvx
