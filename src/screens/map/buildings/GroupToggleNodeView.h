#pragma once
// A member of a toggle group (the board's GroupToggleNodeConfig): the board deals rewards to RewardCount
// members of each group at random; a map-ball hit switches a member on and, when it holds a reward,
// pays it once. A used-up group is dealt again at the end of the ball's turn (MapView).
//
// The payment is made at the contact, so it is never lost when the switching-on animation is cut short
// (a new deal, a repair-state change, a level change). The coins it paid show once, over the building,
// when "State1To2" has played; "State2" then loops without showing them again. Cut short, no text. A
// gem, energy or food reward shows no coins.

#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/BaseNodeView.h"

#include <memory>
#include <optional>

namespace kvx {

struct NodeReward;

class GroupToggleNodeView : public BaseNodeView {
    QV_COMPONENT(GroupToggleNodeView)

public:
    // Switched on by a hit in the current deal; read and written by the board.
    bool ToggleOn = false;
    // Holds a reward in the current deal.
    bool HasReward = false;

    // The base's, then the reward of the new level (a warning when it has none). The look follows the
    // board's deal.
    void OnNodeLevelChanged() override;
    // The bounce always; switched on and paid at the first hit of a deal.
    void HandleNormalCollision(engine::GameObject& other) override;
    void UpdateNodeAppearance(bool animate) override;
    // Re-armed for a new deal: switched off, holding a reward or not; a shown reward is collected
    // ("State2Collect" or "State3Collect", then "State1").
    virtual void ResetToggleState(bool hasReward);

    const std::shared_ptr<::kvx::NodeReward>& NodeReward() const { return _nodeReward; }

private:
    // The coin text of the payment of this toggle, once "State1To2" has played.
    void ShowPaidCoins();

    std::shared_ptr<::kvx::NodeReward> _nodeReward;
    std::optional<int> _paidCoins;  // the coins the current toggle paid, until they are shown
};

}  // namespace kvx
