#pragma once
// The pictures of rewards, as the reveal panels show them: a reward kind is the sprite "reward_" + the
// kind in lower case ("reward_timesfive") of the view manager's UI atlas; a chest is "chest_" + its
// IconId of the icon atlas; a card is "card_" + its CardId of the card atlas. The store's offers show a
// kind by its smaller icon.

#include "engine/core/Ref.h"
#include "engine/render/Atlas.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>

namespace kvx {

class ViewManager;

std::string RewardSpriteName(std::string_view rewardType);
std::string ChestSpriteName(int iconId);
std::string CardSpriteName(int cardId);
// The small icon of a currency or reward kind, "icon_" + the kind in lower case ("icon_food"), and the
// outlined form a price shows beside its amount ("icon_gem_outline"); both of the UI atlas.
std::string IconSpriteName(std::string_view kind);
std::string PriceIconSpriteName(std::string_view kind);

// `image` (may be null) shows the sprite `name` of `atlas`; a missing atlas shows none.
void ShowAtlasSprite(engine::Image* image, const engine::Ref<engine::Atlas>& atlas, std::string_view name);

// The icon and its outline show the reward kind's sprite, or for a chest (a kind "Chest" whose chest the
// rules know) the chest's icon.
void ShowRewardIcon(ViewManager& views, std::string_view rewardType, int rewardReferenceId, engine::Image* icon,
                    engine::Image* outline);

}  // namespace kvx
