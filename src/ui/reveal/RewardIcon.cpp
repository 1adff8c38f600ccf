/*
 * Builds sprite names from reward kinds and ids and puts the matching atlas sprites on images. The
 * names are atlas lookup keys, so a change in prefix or case must be matched in the atlas.
 */
#include "ui/reveal/RewardIcon.h"

#include "framework/Constants.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"

#include <cctype>

namespace kvx {

namespace {

std::string LowerCased(std::string_view prefix, std::string_view kind, std::string_view suffix = {}) {
    std::string name(prefix);
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char c : kind) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.append(suffix);
}

}  // namespace

std::string RewardSpriteName(std::string_view rewardType) { return LowerCased("reward_", rewardType); }

std::string IconSpriteName(std::string_view kind) { return LowerCased("icon_", kind); }

std::string PriceIconSpriteName(std::string_view kind) { return LowerCased("icon_", kind, "_outline"); }

std::string ChestSpriteName(int iconId) { return "chest_" + std::to_string(iconId); }

std::string CardSpriteName(int cardId) { return "card_" + std::to_string(cardId); }

void ShowAtlasSprite(engine::Image* image, const engine::Ref<engine::Atlas>& atlas, std::string_view name) {
    if (!image) return;
    // Without an atlas the sprite is cleared, so a reused image does not keep its previous
    // picture.
    image->SetSprite(atlas ? atlas->GetSprite(name) : nullptr);
}

void ShowRewardIcon(ViewManager& views, std::string_view rewardType, int rewardReferenceId, engine::Image* icon,
                    engine::Image* outline) {
    std::shared_ptr<Chest> chest;
    // Stays null for other kinds and for an unknown chest, which then falls back to the general
    // sprite of its kind.
    if (rewardType == RewardType::Chest) chest = views.UserService()->GetChest(rewardReferenceId);
    for (engine::Image* image : {icon, outline}) {
        if (chest)
            ShowAtlasSprite(image, views.IconAtlas, ChestSpriteName(chest->IconId));
        else
            ShowAtlasSprite(image, views.UIAtlas, RewardSpriteName(rewardType));
    }
}

}  // namespace kvx
