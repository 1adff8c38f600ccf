/*
 * Passes the building's reward to the coin multiplier on the first hit and ignores further hits
 * while _toggleOn is set. ResetToggleState or a level change clears the flag and makes the next
 * hit count again.
 */
#include "screens/map/buildings/MultiplierNodeView.h"

#include "data/entities/Entities.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "rules/UserService.h"

namespace kvx {

QV_DEFINE_COMPONENT(MultiplierNodeView) { QV_BASE(BaseNodeView); }

void MultiplierNodeView::OnNodeLevelChanged() {
    BaseNodeView::OnNodeLevelChanged();
    const int nodeId = UserNode->NodeId(), level = UserNode->Level();
    auto rules = UserService();
    const auto rows = rules ? rules->GetNodeRewardList(nodeId, level) : std::vector<std::shared_ptr<::kvx::NodeReward>>{};
    // Only the first row is used. A row of the wrong type is logged but still kept and passed on
    // at the hit.
    _nodeReward = rows.empty() ? nullptr : rows.front();
    if (!_nodeReward || _nodeReward->NodeRewardType != NodeRewardType::CoinMultiplier)
        engine::Log::Warning("node reward null/wrong type: node id - {}, level - {}", nodeId, level);
    _toggleOn = false;
    UpdateNodeAppearance();
}

void MultiplierNodeView::HandleNormalCollision(engine::GameObject&) {
    if (_toggleOn) return;
    _toggleOn = true;
    if (auto rules = UserService()) rules->UpdateNodeMultiplier(_nodeReward);
    UpdateNodeAppearance();
}

void MultiplierNodeView::ResetToggleState() {
    _toggleOn = false;
    UpdateNodeAppearance();
}

void MultiplierNodeView::UpdateNodeAppearance() {
    if (!NodeAnimator) return;
    if (UserNode && UserNode->NeedRepair()) {
        NodeAnimator->PlayAnimation(DamagedAnimation, true);
        return;
    }
    NodeAnimator->PlayAnimation(NodeAnimationType::State1, true);
    // Both states share "State1", so the colour alone tells them apart; white has to be set again
    // to remove the grey.
    NodeAnimator->SetColor(_toggleOn ? kToggleOnColor : engine::Color{1, 1, 1, 1});
}

}  // namespace kvx
