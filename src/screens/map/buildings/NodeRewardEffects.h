#pragma once
// What the building kinds share around the reward of their node's current level: loading the row, and
// showing the coins a coin reward paid as the floating "EarnCoinTextView" over the building.
//
// A coin text shows only for a "Coin" reward: a "Gem", "Energy" or "Food" reward pays its own currency,
// not coins, and a level without a reward row pays nothing, so neither shows coins.

#include "data/entities/Records.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string_view>

namespace kvx {

class BaseNodeView;
class BaseView;

// The first reward row of the bound node's current level, or none with the warning
// `warning` + ": node id - " + node id + ", level - " + level.
std::shared_ptr<NodeReward> LoadLevelReward(BaseNodeView& view, std::string_view warning);

// For a "Coin" reward: spawns "EarnCoinTextView" from the active UI pool where `worldPosition` shows on
// screen, under ViewManager.Depth3, with GetNodeCoinReward(RewardAmount cut to an integer) coins and
// `callback` for when the text has gone; answers true. Any other reward, none, or no pool: no text, and
// `callback` runs at once; answers false.
bool ShowNodeCoinText(BaseView& view, const std::shared_ptr<NodeReward>& reward, engine::Vec3 worldPosition,
                      std::function<void()> callback = nullptr);
// The same text of `coins` coins, whatever paid them; no pool: no text, `callback` at once, false.
bool ShowCoinText(BaseView& view, int coins, engine::Vec3 worldPosition, std::function<void()> callback = nullptr);

}  // namespace kvx
