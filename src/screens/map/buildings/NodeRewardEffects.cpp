/*
 * Finds a building's reward for its level and shows coin amounts as text over the map.
 * ShowNodeCoinText works out the amount and leaves the spawning to ShowCoinText; neither pays
 * anything.
 */
#include "screens/map/buildings/NodeRewardEffects.h"

#include "data/entities/Entities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/effects/EarnCoinViews.h"
#include "ui/pool/SpawnPoolManager.h"

#include <utility>

namespace kvx {

// The view must have its UserNode bound. A missing rules service ends like an empty list, with the
// warning and null.
std::shared_ptr<NodeReward> LoadLevelReward(BaseNodeView& view, std::string_view warning) {
    const int nodeId = view.UserNode->NodeId();
    const int level = view.UserNode->Level();
    std::vector<std::shared_ptr<NodeReward>> rows;
    if (auto rules = view.UserService()) rows = rules->GetNodeRewardList(nodeId, level);
    if (rows.empty()) {
        engine::Log::Warning("{}: node id - {}, level - {}", warning, nodeId, level);
        return nullptr;
    }
    return rows.front();
}

bool ShowCoinText(BaseView& view, int coins, engine::Vec3 worldPosition, std::function<void()> callback) {
    auto* views = view.ViewManager();
    engine::GameObject* spawned = nullptr;
    if (views && views->ActiveUIPoolManager)
        spawned = views->ActiveUIPoolManager->SpawnWorldPos(EarnCoinTextView::kTemplateName, views->Depth3.Get(),
                                                            worldPosition);
    auto* text = spawned ? spawned->GetComponent<EarnCoinTextView>() : nullptr;
    // Without a text nothing would run the callback later, so it runs now and a caller waiting for
    // it still goes on; false tells that no coins are shown.
    if (!text) {
        if (callback) callback();
        return false;
    }
    text->Init(coins, std::move(callback));
    return true;
}

bool ShowNodeCoinText(BaseView& view, const std::shared_ptr<NodeReward>& reward, engine::Vec3 worldPosition,
                      std::function<void()> callback) {
    auto rules = view.UserService();
    // Each path either runs the callback here or hands it to ShowCoinText, never both, so it
    // cannot run twice.
    if (!reward || reward->NodeRewardType != NodeRewardType::Coin || !rules) {
        if (callback) callback();
        return false;
    }
    return ShowCoinText(view, rules->GetNodeCoinReward(TruncateToInt32(reward->RewardAmount)), worldPosition,
                        std::move(callback));
}

}  // namespace kvx
