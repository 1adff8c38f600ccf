// The content that src/screens/collections addresses.
#include "devtools/addressed/AddressedContent.h"
#include "screens/collections/chests/EarnChestElementView.h"
#include "screens/collections/chests/EarnChestPanelView.h"
#include "screens/collections/dailyspin/DailySpinMap.h"
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "screens/collections/dailyspin/DailySpinNode.h"
#include "screens/collections/dailyspin/DailySpinPanelView.h"

#include <string>

namespace kvx {

// The daily spin: its panel (every reference, the pockets' and glows' animations, the coin effect of its
// scene's UI pool), its board and launcher, the sprites of the bonus bumper (those of the multiplier
// bumpers are composed from the board's values and asked by the board check), the frame pictures and the
// ball. The two skeletons would fall back on the root generic silently, which has all four animations.
void AddAddressedByDailySpin(AddressedContent& content) {
    Append(content.audio, {{std::string(DailySpinPanelView::kBannerSound), "DailySpinPanelView.BonusRewardAnimation"}});
    for (std::string_view sprite : {DailySpinNode::kBonusActive, DailySpinNode::kBonusInactive, DailySpinNode::kBonusText,
                                    DailySpinNode::kBonusTextGet})
        content.sprites.push_back({"ViewManager.MapAtlas", std::string(sprite), "DailySpinNode.ResetNode"});
    for (std::string_view sprite : {DailySpinPanelView::kBackground, DailySpinPanelView::kPremiumBackground})
        content.sprites.push_back({"ViewManager.MapUIAtlas", std::string(sprite), "DailySpinPanelView.UpdateIsIAP"});
    Append(content.resources,
           {{std::string(DailySpinMap::kFramePicture), ResourceKind::Picture, "DailySpinMap.UpdateLayout"},
            {std::string(DailySpinMap::kPremiumFramePicture), ResourceKind::Picture, "DailySpinMap.UpdateLayout"},
            {std::string(DailySpinMapControllerView::kMapBallPath), ResourceKind::Prefab, "DailySpinMapControllerView.Init"},
            {"Animations/SkeletonData/UI/Slot_SkeletonData", ResourceKind::Skeleton, "DailySpinPanelView.BallReachSlotIndexZone",
             {"Idle", "TransitionIn", "TransitionOut"}, false},
            {"Animations/SkeletonData/UI/RewardGlow_SkeletonData", ResourceKind::Skeleton,
             "DailySpinPanelView.JackpotRewardAnimation", {"TransitionIn", "Loop"}, false}});
    content.fields.push_back(
        {"DailySpin",
         "DailySpinPanelView",
         {"TopRect", "JackpotCoinText", "CoinText", "BottomRect", "Background", "LaunchButtonContainer", "LaunchUp",
          "LaunchDown", "DailySpinIAPButton", "DailySpinBottomText", "Depth5", "SlotEarnEffectParent", "EarnRewardOverlay",
          "NormalCoinOverlay", "JackpotCoinOverlay", "JackpotTextContainer", "JackpotText", "JackpotLeftStar",
          "JackpotRightStar", "BonusRewardOverlay", "BonusRewardGlowContainer", "BonusRewardBannerRect",
          "BonusRewardBannerText", "BonusRewardContainer", "BonusRewardIcon", "BonusRewardAmountText",
          "BonusIAPEnergyTextMesh", "BonusCardContainer", "BonusCardIcon", "BonusCardFrame", "BonusCardStarGrid",
          "BonusCardNewContainer", "BonusRewardConfirmButton", "MultiplierRect", "MultiplierOverlay"},
         {{"NormalCoinGlow", {"Loop"}}, {"JackpotCoinGlow", {"TransitionIn", "Loop"}}, {"BonusRewardGlow", {"Loop"}}},
         "DailySpinPanelView.Init",
         {{"JackpotLeftStar", "RotateObject"}, {"JackpotRightStar", "RotateObject"}},
         {{"ShieldIconList", 3},
          {"SlotAnimatorList", static_cast<std::size_t>(DailySpinPanelView::kSlotCount)},
          {"SlotTextList", static_cast<std::size_t>(DailySpinPanelView::kSlotCount)},
          {"NormalCoinTextMeshList", 1},
          {"JackpotCoinTextMeshList", 1},
          {"BonusCardStarList", 5},
          {"MultiplierTextMeshList", 1}}});
    content.fields.push_back({"DailySpin",
                              "DailySpinMap",
                              {"MiddleFrame", "NodeContainer"},
                              {},
                              "DailySpinMap.Init",
                              {},
                              {{"BalancingContainerList", static_cast<std::size_t>(DailySpinMap::kBalancingGroups)}}});
    content.fields.push_back({"DailySpin", "DailySpinMapControllerView", {"ShootArrow"}, {}, "DailySpinMapControllerView.Init"});
    content.uiPoolTemplates.push_back(
        {std::string(DailySpinPanelView::kEarnCoinEffect), "DailySpinPanelView.NormalRewardAnimation", {}, "DailySpin"});
}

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
