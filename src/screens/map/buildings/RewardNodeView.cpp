/*
 * Turns ball hits into counted progress and a payment. A level change caches the reward row in
 * _nodeReward; an accepted hit then goes through CheckEarnReward, which lets the rules count it,
 * pays from that cached row once the trigger count is reached, shows coins if there are any and
 * reports the hit to the board's listeners. The base's collision handling follows, so the count
 * and the payment are settled before it runs.
 */
#include "screens/map/buildings/RewardNodeView.h"

#include "data/entities/Entities.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "screens/map/board/MapView.h"
#include "screens/map/buildings/NodeRewardEffects.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/effects/EarnCoinViews.h"

#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(RewardNodeView) { QV_BASE(BaseNodeView); }

namespace {

// A transition ("State1To2") or a collect animation ("State2Collect") is playing.
bool InTransitionOrCollect(const NodeAnimator* animator) {
    if (!animator || !animator->CurrentAnimation) return false;
    const std::string& name = *animator->CurrentAnimation;
    // The search is case-sensitive and matches anywhere in the name: "State1To2" and
    // "State2Collect" count, "State1" does not.
    return name.find("To") != std::string::npos || name.find("Collect") != std::string::npos;
}

// The coin amount over the building: the text of the spawned effect, empty when none could be spawned.
template <class Effect, class... Args>
std::string ShowCoins(BaseNodeView& view, engine::Transform* parent, Args... args) {
    engine::GameObject* spawned = view.SpawnEarnEffect(Effect::kTemplateName, parent);
    auto* effect = spawned ? spawned->GetComponent<Effect>() : nullptr;
    if (!effect) return {};
    effect->Init(args...);
    return effect->CoinText ? effect->CoinText->GetText() : std::string();
}

}  // namespace

std::string ShowEarnCoinText(BaseNodeView& view, int coins, bool severalHits) {
    auto* views = view.ViewManager();
    engine::Transform* depth3 = views ? views->Depth3.Get() : nullptr;
    return severalHits ? ShowCoins<EarnCoinText2View>(view, depth3, coins)
                       : ShowCoins<EarnCoinTextView>(view, depth3, coins, std::function<void()>());
}

void RewardNodeView::OnNodeLevelChanged() {
    BaseNodeView::OnNodeLevelChanged();
    _nodeReward = LoadLevelReward(*this, "node reward cannot be null");
    UpdateNodeAppearance(false);
}

void RewardNodeView::HandleNormalCollision(engine::GameObject& other) {
    if (InTransitionOrCollect(NodeAnimator.Get())) return;
    CheckEarnReward();
    BaseNodeView::HandleNormalCollision(other);
}

void RewardNodeView::CheckEarnReward() {
    // Away from the own map the hit is neither counted nor reported, yet the base's handling in
    // the caller still runs.
    if (!OnOwnMap()) return;
    std::shared_ptr<::kvx::UserService> rules = UserService();
    rules->HitUserNode(UserNode, 1);
    const auto& node = UserNode->Node();
    // Taken after HitUserNode and before the reset, so listeners see the count that this hit
    // reached. With a trigger count of 3, the third hit reports 3 here and 0 in CountAfter.
    CountedHit hit{UserNode->NodeId(), UserNode->CurrentHitCount(), node ? node->TriggerHitCount : 0};
    if (node && UserNode->CurrentHitCount() >= node->TriggerHitCount) {
        // The reset comes before the reward check, so a level without a reward row starts a new
        // round too.
        UserNode->SetCurrentHitCount(0);  // stored with the row's next save
        if (!_nodeReward) {
            engine::Log::Warning("node reward is null, nodeId " + std::to_string(UserNode->NodeId()) + ", node level " +
                                 std::to_string(UserNode->Level()));
        } else {
            rules->EarnNodeReward(_nodeReward);
            hit.Paid = _nodeReward;
            // Only coins are shown: a gem, energy or food reward pays no coins.
            if (_nodeReward->NodeRewardType == NodeRewardType::Coin) {
                // The payment above took the whole row; this figure feeds the text alone.
                const int coins = rules->GetNodeCoinReward(TruncateToInt32(_nodeReward->RewardAmount));
                hit.CoinTextShown = ShowEarnCoinText(*this, coins, node->TriggerHitCount > 1);
            }
        }
    }
    hit.CountAfter = UserNode->CurrentHitCount();
    if (MapView) MapView->HitCounted.Invoke(hit);
    UpdateNodeAppearance(true);
}

void RewardNodeView::UpdateNodeAppearance(bool) {
    if (InMode(::kvx::MapMode::Steal) && NodeAnimator) NodeAnimator->PlayAnimation(NodeAnimationType::State1, true);
}

}  // namespace kvx
