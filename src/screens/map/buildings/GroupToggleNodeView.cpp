/*
 * Runs a toggle building through one deal: the first hit switches it on, pays and starts the
 * animation, and later hits reach only the base handler until ResetToggleState arms it again.
 * Payment and display are separate steps. _paidCoins carries the amount from the hit to the end of
 * the animation, and it is emptied when shown, at the next paying round and at a new deal, so an
 * old amount cannot appear later.
 */
#include "screens/map/buildings/GroupToggleNodeView.h"

#include "data/entities/Entities.h"
#include "screens/map/buildings/BuildingLooks.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "screens/map/buildings/NodeRewardEffects.h"
#include "rules/UserService.h"

namespace kvx {

QV_DEFINE_COMPONENT(GroupToggleNodeView) { QV_BASE(BaseNodeView); }

void GroupToggleNodeView::OnNodeLevelChanged() {
    BaseNodeView::OnNodeLevelChanged();
    _nodeReward = LoadLevelReward(*this, "node reward null");
}

void GroupToggleNodeView::HandleNormalCollision(engine::GameObject& other) {
    BaseNodeView::HandleNormalCollision(other);
    if (ToggleOn) return;
    ToggleOn = true;
    _paidCoins.reset();
    if (HasReward) {
        // The coins as the payment computes them, kept for the text shown when the animation has played.
        auto rules = UserService();
        // Read before EarnNodeReward, so nothing the payment changes can alter the amount shown.
        // Other reward types leave _paidCoins empty, and the animation then ends without a text.
        if (rules && _nodeReward && _nodeReward->NodeRewardType == NodeRewardType::Coin)
            _paidCoins = rules->GetNodeCoinReward(TruncateToInt32(_nodeReward->RewardAmount));
        if (rules) rules->EarnNodeReward(_nodeReward, MoveSource::Toggles);
    }
    UpdateNodeAppearance(false);
}

void GroupToggleNodeView::ShowPaidCoins() {
    if (!_paidCoins) return;
    const int coins = *_paidCoins;
    // Cleared before the text is spawned, so a repeated call finds nothing to show.
    _paidCoins.reset();
    ShowCoinText(*this, coins, EarnEffectSpot ? EarnEffectSpot->Position() : GetTransform().Position());
}

void GroupToggleNodeView::UpdateNodeAppearance(bool) {
    if (!NodeAnimator) return;
    // Damage outranks the toggle: a hit on a damaged building still switches it on and pays, but
    // the damaged look plays and no coin text follows.
    if (UserNode && UserNode->NeedRepair()) {
        NodeAnimator->PlayAnimation(DamagedAnimation, true);
    } else if (ToggleOn && HasReward) {
        NodeAnimator->PlayAnimation(NodeAnimationType::State1To2, false, [this] {
            ShowPaidCoins();
            // Played anew (not queued), so the held callback is replaced and the text shows only once.
            NodeAnimator->PlayAnimation(NodeAnimationType::State2, true);
        });
    } else if (ToggleOn) {
        PlayThen(*NodeAnimator, NodeAnimationType::State1To3, NodeAnimationType::State3);
    } else {
        NodeAnimator->PlayAnimation(NodeAnimationType::State1, true);
    }
}

// Only a building resting in "State2" or "State3" has a result to collect. One still in its
// switching-on animation goes straight to the look for ToggleOn false, which is why the flags are
// set before the look is chosen.
void GroupToggleNodeView::ResetToggleState(bool hasReward) {
    ToggleOn = false;
    HasReward = hasReward;
    _paidCoins.reset();
    const std::string current = NodeAnimator ? NodeAnimator->CurrentAnimation.value_or("") : "";
    if (current == NodeAnimationType::State2) {
        PlayThen(*NodeAnimator, NodeAnimationType::State2Collect, NodeAnimationType::State1);
    } else if (current == NodeAnimationType::State3) {
        PlayThen(*NodeAnimator, NodeAnimationType::State3Collect, NodeAnimationType::State1);
    } else {
        UpdateNodeAppearance(false);
    }
}

}  // namespace kvx
