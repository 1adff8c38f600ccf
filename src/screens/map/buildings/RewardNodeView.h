#pragma once
// The ordinary paying building. Every counted hit of the map ball adds one to its node row's hit count;
// each time the count reaches the node's TriggerHitCount the count starts again at 0 and the building
// pays the reward of its current level (UserService.EarnNodeReward: coins scaled by launch energy,
// coin multiplier and the coin pet skill; gems, energy and food as they stand).
//
// A coin reward shows its coins over the building (under ViewManager.Depth3 at EarnEffectSpot): the
// floating "EarnCoinTextView" for a building that pays on every hit, "EarnCoinText2View" when the reward
// needs several hits. A gem, energy or food reward shows no coin text: it pays no coins.
//
// A hit while the building plays a transition or a collect animation (a name containing "To" or
// "Collect") is lost: no count, no bounce. Frenzy and steal contacts are the base's.

#include "data/entities/Records.h"
#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/BaseNodeView.h"

#include <memory>
#include <string>

namespace kvx {

class RewardNodeView : public BaseNodeView {
    QV_COMPONENT(RewardNodeView)

public:
    // The base's, then the reward of the new level (a warning when the level has none), then the look.
    void OnNodeLevelChanged() override;
    void HandleNormalCollision(engine::GameObject& other) override;
    // In steal runs "State1", looping; nothing in the other modes.
    void UpdateNodeAppearance(bool animate) override;
    // Counts the hit and pays at the trigger count (own map only).
    virtual void CheckEarnReward();

    const std::shared_ptr<::kvx::NodeReward>& NodeReward() const { return _nodeReward; }

protected:
    std::shared_ptr<::kvx::NodeReward> _nodeReward;
};

// Shows `coins` over the building under ViewManager.Depth3: "EarnCoinText2View" when `severalHits`,
// else "EarnCoinTextView". Answers the text shown; empty when no effect could be spawned.
std::string ShowEarnCoinText(BaseNodeView& view, int coins, bool severalHits);

}  // namespace kvx
