// The content that src/screens/collections addresses.
#include "devtools/addressed/AddressedContent.h"
#include "screens/collections/chests/EarnChestElementView.h"
#include "screens/collections/chests/EarnChestPanelView.h"

#include <string>

namespace kvx {

void AddAddressedByCollections(AddressedContent& content) {
    Append(content.audio, {
                              {"SFX_chest_open_normal_single", "EarnChestPanelView.OpenChestAnimation"},
                              {"SFX_chest_open_normal_multiple", "EarnChestPanelView.OpenChestAnimation"},
                              {"SFX_chest_open_premium_single", "EarnChestPanelView.OpenChestAnimation"},
                              {"SFX_chest_open_premium_multiple", "EarnChestPanelView.OpenChestAnimation"},
                              {"SFX_card_drop", "EarnChestPanelView.OpenChestAnimation"},
                              {"SFX_card_reveal", "EarnChestPanelView.OpenChestAnimation"},
                              {"SFX_banner_appear", "EarnBonusChestPanelView.TransitionInAnimation"},
                              {"SFX_bonus_chest_appear", "EarnBonusChestPanelView.TransitionInAnimation"},
                          });
    // The chest panel: the chest, the nine tiles made from the template, a layout for each tile count.
    content.fields.push_back({"MainScene",
                              "EarnChestPanelView",
                              {"ElementParent", "ConfirmButton"},
                              {},
                              "EarnChestPanelView.Init",
                              {{"ChestAnimator", "UISkeletonComponent"}, {"ElementTemplate", "EarnChestElementView"}},
                              {{"LevelSpotlist", EarnChestPanelView::kTileCount, "SpotList"}}});
    content.fields.push_back({"MainScene",
                              "EarnChestElementView",
                              {"CardContainer", "CardFront", "CardIcon", "CardFrame", "CardBack", "StarGrid",
                               "NewContainer", "CurrencyContainer", "CurrencyIcon", "CurrencyText"},
                              {},
                              "EarnChestElementView.Init",
                              {},
                              {{"StarList", EarnChestElementView::kStarCount}}});
    content.fields.push_back({"MainScene",
                              "EarnBonusChestPanelView",
                              {"BannerRect", "BannerText", "CollectRewardButton"},
                              {{"GlowAnimator", {"TransitionIn", "Loop"}}},
                              "EarnBonusChestPanelView.TransitionInAnimation",
                              {{"ChestAnimator", "UISkeletonComponent"}}});
}

void AddConfiguredByCollections(AddressedContent& content, const ConfiguredIds& ids) {
    // Every chest's skeleton, or the Chest folder's stand-in, with what the chest panels play on it.
    for (int icon : ids.chestIconIds)
        content.resources.push_back({"Animations/SkeletonData/Chest/chest_" + std::to_string(icon) + "_SkeletonData",
                                     ResourceKind::Skeleton,
                                     "ChestAnimator.Init",
                                     {"Loop", "OpenOne", "OpenMultiple", "OpenOnePremium", "OpenMultiplePremium"},
                                     true});
}

}  // namespace kvx
