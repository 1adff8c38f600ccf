// The content that src/screens/collections addresses.
#include "devtools/addressed/AddressedContent.h"
#include "framework/Constants.h"
#include "screens/collections/cards/CardDetailPanelView.h"
#include "screens/collections/cards/CardSetElementView.h"
#include "screens/collections/cards/CardSetIndexMapElementView.h"
#include "screens/collections/cards/CardSetLook.h"
#include "screens/collections/cards/CardSetPanelView.h"
#include "screens/collections/pets/PetPanelView.h"
#include "screens/collections/pets/PetSkillLook.h"
#include "screens/collections/quests/QuestTaskElementView.h"
#include "screens/collections/chests/ChestDetailPanelView.h"
#include "screens/collections/chests/EarnChestElementView.h"
#include "screens/collections/chests/EarnChestPanelView.h"
#include "screens/collections/dailyspin/DailySpinMap.h"
#include "screens/collections/dailyspin/DailySpinMapControllerView.h"
#include "screens/collections/dailyspin/DailySpinNode.h"
#include "screens/collections/dailyspin/DailySpinPanelView.h"
#include "screens/collections/store/DailyDealElementView.h"
#include "screens/collections/store/StoreOffer.h"
#include "ui/reveal/RewardIcon.h"

#include <string>
#include <string_view>

namespace kvx {

namespace {

// The length expected of the card star lists here whose view offers no constant of its own.
// EarnChestElementView and CardSetElementView have a kStarCount, and their entries use that
// instead.
constexpr std::size_t kStars = 5;

}  // namespace

// The daily spin: its panel (every reference, the pockets' and glows' animations, the coin effect of its
// scene's UI pool), its board and launcher, the sprites of the bonus bumper (those of the multiplier
// bumpers are composed from the board's values and asked by the board check), the frame pictures and the
// ball. The two skeletons would fall back on the root generic silently, which has all four animations.
void AddAddressedByDailySpin(AddressedContent& content) {
    // The second string of an entry is the method that asks for the content, so a report can point
    // at the code behind a name. Keep it in step when the method is renamed, as the compiler does
    // not check it.
    Append(content.audio, {{std::string(DailySpinPanelView::kBannerSound), "DailySpinPanelView.BonusRewardAnimation"}});
    // The names come from DailySpinNode's own constants, so a renamed sprite is followed here
    // without an edit. The explicit std::string is needed because a string_view does not convert
    // to one implicitly.
    for (std::string_view sprite : {DailySpinNode::kBonusActive, DailySpinNode::kBonusInactive, DailySpinNode::kBonusText,
                                    DailySpinNode::kBonusTextGet})
        content.sprites.push_back({"ViewManager.MapAtlas", std::string(sprite), "DailySpinNode.ResetNode"});
    // Both backgrounds are listed, the normal and the premium one, because which of them is shown
    // depends on the state of the spin. Note the atlas: MapUIAtlas here, MapAtlas for the bumper
    // sprites above.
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
    // A fields entry reads in this order: the scene, the view class, its plain reference fields,
    // the fields with the animations played on them, the asking method, the fields with a named
    // component type, and the lists with their lengths. The field names are plain strings, so
    // renaming a member of the view means changing it here by hand. The two stars of the jackpot
    // appear both as plain references and with RotateObject, the component wanted on them.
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
          {"BonusCardStarList", kStars},
          {"MultiplierTextMeshList", 1}}});
    // The list length is taken from kBalancingGroups, so a change in the number of groups reaches
    // this entry by itself. Empty braces hold the places of the animations and typed fields, which
    // the map does not need.
    content.fields.push_back({"DailySpin",
                              "DailySpinMap",
                              {"MiddleFrame", "NodeContainer"},
                              {},
                              "DailySpinMap.Init",
                              {},
                              {{"BalancingContainerList", static_cast<std::size_t>(DailySpinMap::kBalancingGroups)}}});
    // Parts left out at the end of an entry are empty: no typed fields and no lists for this view.
    content.fields.push_back({"DailySpin", "DailySpinMapControllerView", {"ShootArrow"}, {}, "DailySpinMapControllerView.Init"});
    // Names the effect template together with the DailySpin scene, as its UI pool is the one that
    // has to hold it.
    content.uiPoolTemplates.push_back(
        {std::string(DailySpinPanelView::kEarnCoinEffect), "DailySpinPanelView.NormalRewardAnimation", {}, "DailySpin"});
}

// Lists what the collection screens need whatever the configuration says: sounds, fixed sprites
// and the fields their views expect to be filled in the scenes. Names that depend on ids in the
// database are left to AddConfiguredByCollections. The function only appends, so entries that
// other areas have added before stay as they are.
void AddAddressedByCollections(AddressedContent& content) {
    // The four opening sounds cover normal or premium chests, opened singly or several at once.
    // These are the same four cases as the animations OpenOne, OpenMultiple, OpenOnePremium and
    // OpenMultiplePremium listed for the chest skeletons.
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
    // The fields of a single tile, which the panel above makes from its ElementTemplate. Card and
    // currency fields are both listed, since one template serves either kind of reward.
    content.fields.push_back({"MainScene",
                              "EarnChestElementView",
                              {"CardContainer", "CardFront", "CardIcon", "CardFrame", "CardBack", "StarGrid",
                               "NewContainer", "CurrencyContainer", "CurrencyIcon", "CurrencyText"},
                              {},
                              "EarnChestElementView.Init",
                              {},
                              {{"StarList", EarnChestElementView::kStarCount}}});
    // The glow names its animations here, but the chest is asked only for a UISkeletonComponent. A
    // chest's skeleton depends on its icon id, so its animations are listed with the skeletons in
    // AddConfiguredByCollections.
    content.fields.push_back({"MainScene",
                              "EarnBonusChestPanelView",
                              {"BannerRect", "BannerText", "CollectRewardButton"},
                              {{"GlowAnimator", {"TransitionIn", "Loop"}}},
                              "EarnBonusChestPanelView.TransitionInAnimation",
                              {{"ChestAnimator", "UISkeletonComponent"}}});

    // The store's details and daily deals.
    for (std::string_view frame : {DailyDealElementView::kOfferFrame, DailyDealElementView::kTakenFrame})
        content.sprites.push_back({"ViewManager.UIAtlas", std::string(frame), "DailyDealElementView.OnPurchasedChanged"});
    // The top rarity has a frame of its own, so both names are listed for the same Init.
    for (std::string_view frame : {CardDetailPanelView::kFrameSprite, CardDetailPanelView::kTopRarityFrameSprite})
        content.sprites.push_back({"ViewManager.UIAtlas", std::string(frame), "CardDetailPanelView.Init"});
    // The prices of the store's products in coins or gems.
    for (std::string_view kind : {PurchaseType::Coin, PurchaseType::Gem})
        content.sprites.push_back({"ViewManager.UIAtlas", PriceIconSpriteName(kind), "ChestDetailPanelView.Init"});

    // ChestCardInfoList is a list of structures: each row has the two named fields and, inside it,
    // a list of five stars. Three shown rows would thus mean 3 containers, 3 count texts and 15
    // stars. The empty braces after the row count hold the place where LevelSpotlist above names
    // its inner list.
    content.fields.push_back({"MainScene",
                              "ChestDetailPanelView",
                              {"ChestAnimator", "ChestNameText", "MinCardContainerRect", "MinCardCountText",
                               "BonusContainer", "BonusCardCountText", "PurchaseButton", "PurchaseCurrencyIcon",
                               "PurchaseCostText", "IAPPurchaseButton", "IAPPurchaseCostText"},
                              {},
                              "ChestDetailPanelView.Init",
                              {},
                              {{"ChestCardInfoList",
                                ChestDetailPanelView::kShownRowCount,
                                {},
                                {"CardContainer", "CardCountText"},
                                {{"CardStarList", kStars}}}}});
    // The three templates appear twice, first among the plain references and then with the view
    // class that belongs on each. A renamed template has to be changed in both places. The
    // layouts, grids and buttons of all sections are listed together, because SelectStore moves
    // between the sections of one and the same panel.
    content.fields.push_back({"MainScene",
                              "StoreProductPanelView",
                              {"EnergyText",
                               "GemText",
                               "CoinText",
                               "EnergyButton",
                               "CoinButton",
                               "ChestButton",
                               "GemButton",
                               "EnergyButtonHighlight",
                               "CoinButtonHighlight",
                               "ChestButtonHighlight",
                               "GemButtonHighlight",
                               "EnergyLayout",
                               "EnergyElementGrid",
                               "DailySpinButton",
                               "DailySpinTextRect",
                               "DailySpinRemainTimeText",
                               "CoinLayout",
                               "CoinElementGrid",
                               "ChestSpecialLayout",
                               "ChestSpecialElementGrid",
                               "DailyDealLayout",
                               "DailyDealElementGrid",
                               "DailyDealRemainTimeText",
                               "ChestLayout",
                               "ChestLockedContainer",
                               "ChestElementGrid",
                               "GemLayout",
                               "GemElementGrid",
                               "StoreProductElementTemplate",
                               "StoreProductChestElementTemplate",
                               "DailyDealElementTemplate"},
                              {},
                              "StoreProductPanelView.SelectStore",
                              {{"StoreProductElementTemplate", "StoreProductElementView"},
                               {"StoreProductChestElementTemplate", "StoreProductChestElementView"},
                               {"DailyDealElementTemplate", "DailyDealElementView"}}});
    // Icon, amount and background exist in two numbered sets, and there is one button for store
    // purchases beside one for the game's currencies. All are listed, although a given product
    // need not show them all, because the same template is used for different products.
    content.fields.push_back({"MainScene",
                              "StoreProductElementView",
                              {"StoreProductNameText", "Background1", "StoreProductIcon1", "StoreProductAmountText1",
                               "Background2", "StoreProductIcon2", "StoreProductAmountText2", "MultiplierIcon",
                               "MultiplierDurationText", "DiscountContainer", "PercentageText", "OriginalCostText",
                               "IAPPurchaseButton", "IAPPurchaseCostText", "PurchaseButton", "PurchaseCurrencyIcon",
                               "PurchaseCostText"},
                              {},
                              "StoreProductElementView.Init"});
    // A separate entry from the product tile, as chests have their own template with a single icon
    // and no amount texts. It keeps the same pair of purchase buttons.
    content.fields.push_back({"MainScene",
                              "StoreProductChestElementView",
                              {"ChestIcon", "ChestNameText", "DiscountContainer", "PercentageText", "OriginalCostText",
                               "IAPPurchaseButton", "IAPPurchaseCostText", "PurchaseButton", "PurchaseCostText",
                               "PurchaseCurrencyIcon"},
                              {},
                              "StoreProductChestElementView.Init"});
    // The prize multipliers a product tile shows.
    for (std::string_view kind : {RewardType::TimesFive, RewardType::TimesFiveAndTen})
        content.sprites.push_back({"ViewManager.UIAtlas", RewardSpriteName(kind), "StoreProductElementView.Init"});
    // The asking method is OnPurchasedChanged rather than Init, matching the frames listed for
    // this tile above. The free, video and paid buttons are three separate references, and the
    // purchased state has its own container.
    content.fields.push_back({"MainScene",
                              "DailyDealElementView",
                              {"Background", "CardButton", "CardIcon", "CurrencyContainer", "CurrencyIcon",
                               "CurrencyAmountText", "FreeButton", "VideoButton", "PurchaseButton", "PurchaseCostText",
                               "PurchaseCurrencyIcon", "PurchasedContainer"},
                              {},
                              "DailyDealElementView.OnPurchasedChanged",
                              {},
                              {{"CardStarList", kStars}}});
    // The offers: the three pop-ups, the multiplier detail and the follow-up and event packs.
    content.fields.push_back({"MainScene", "PurchaseCurrencyPanelView",
                              {"TitleText", "ElementParent", "StoreProductElementTemplate"}, {},
                              "PurchaseCurrencyPanelView.Init",
                              {{"StoreProductElementTemplate", "StoreProductElementView"}}});
    // This panel and the next are in the Map scene, while the offers around them are in MainScene.
    // An entry must name the scene its view is placed in, so it has to follow when a panel is
    // moved.
    content.fields.push_back({"Map", "PurchaseEnergyPanelView",
                              {"StoreProductAmountText", "PurchaseCostText", "BottomText"}, {},
                              "PurchaseEnergyPanelView.Init"});
    content.fields.push_back({"Map", "PurchaseMapPiecePanelView", {"PurchaseAmountText", "PurchaseGemText"}, {},
                              "PurchaseMapPiecePanelView.Init"});
    // The icon and its outline are two references, so a multiplier picture needs both of them
    // filled.
    content.fields.push_back({"MainScene", "MultiplierDetailPanelView",
                              {"MultiplierIcon", "MultiplierIconOutline", "MultiplierDurationText", "BannerText",
                               "DescriptionText"},
                              {},
                              "MultiplierDetailPanelView.Init"});
    // The second reward has its own set of fields with the suffix 2, plus Reward2. They are listed
    // like the first set, whether or not a particular pack gives two rewards.
    content.fields.push_back({"MainScene", "FollowUpPackPanelView",
                              {"ChestButton", "ChestIconOutline", "ChestIcon", "RewardIconOutline", "RewardIcon",
                               "RewardText", "Reward2", "RewardIconOutline2", "RewardIcon2", "RewardText2",
                               "PurchaseCostText"},
                              {},
                              "FollowUpPackPanelView.Init"});
    // The template must carry an EventPackElementView, because CreateElementView makes the pack
    // elements from it. The fields of those elements are covered by the next entry.
    content.fields.push_back({"MainScene", "EventPackPanelView", {"ElementParent", "ElementTemplate"}, {},
                              "EventPackPanelView.CreateElementView",
                              {{"ElementTemplate", "EventPackElementView"}}});
    // The available and purchased states each have a container, and the lock icon and the button
    // area are separate references beside them.
    content.fields.push_back({"MainScene", "EventPackElementView",
                              {"AvailableContainer", "PurchaseLockedIcon", "PurchaseButtonDetect", "PurchasedContainer"},
                              {},
                              "EventPackElementView.Init"});
    // The view offers no constants for these two names in what is used here, so they are written
    // out and must be changed together with the sprites.
    for (std::string_view sprite : {"starter_pack_button_1", "starter_pack_button_2"})
        content.sprites.push_back({"ViewManager.UIAtlas", std::string(sprite), "StarterPackPanelView.Init"});
    // The card collection.
    for (std::string_view frame : {CardSetElementView::kFrameSprite, CardSetElementView::kTopRarityFrameSprite})
        content.sprites.push_back({"ViewManager.UIAtlas", std::string(frame), "CardSetElementView.Init"});
    // The index builds two grids from two templates, premium sets and map sets, each with its own
    // element class. The two entries that follow describe those classes.
    content.fields.push_back({"Map",
                              "CardSetIndexPanelView",
                              {"NormalContainer", "PremiumElementGrid", "PremiumElementTemplate", "MapElementGrid",
                               "MapElementTemplate", "EventContainer"},
                              {},
                              "CardSetIndexPanelView.Init",
                              {{"PremiumElementTemplate", "CardSetIndexPremiumElementView"},
                               {"MapElementTemplate", "CardSetIndexMapElementView"}}});
    // A premium element shows one card set, so its icon, banner, name and progress are single
    // references. The map element below holds several sets and needs lists for the same things.
    content.fields.push_back({"Map",
                              "CardSetIndexPremiumElementView",
                              {"CardSetIcon", "CardSetBanner", "CardSetNameText", "CardSetProgressText"},
                              {},
                              "CardSetIndexPremiumElementView.Init"});
    // Five parallel lists, all kSlotCount long, so that one slot index is valid in every one of
    // them. A list that came up short would leave a slot without its button, icon, banner, name or
    // progress text.
    content.fields.push_back({"Map",
                              "CardSetIndexMapElementView",
                              {"LockedContainer", "LockedText"},
                              {},
                              "CardSetIndexMapElementView.Init",
                              {},
                              {{"CardSetButtonList", CardSetIndexMapElementView::kSlotCount},
                               {"CardSetIconList", CardSetIndexMapElementView::kSlotCount},
                               {"CardSetBannerList", CardSetIndexMapElementView::kSlotCount},
                               {"CardSetNameTextList", CardSetIndexMapElementView::kSlotCount},
                               {"CardSetProgressTextList", CardSetIndexMapElementView::kSlotCount}}});
    // The three reward lists share kRewardCellCount, one entry per reward cell for the cell
    // itself, its icon and its text. The progress and the completed state have separate containers
    // and separate name texts.
    content.fields.push_back({"Map",
                              "CardSetPanelView",
                              {"RewardGridRect", "ProgressContainer", "CardSetNameText", "CardSetProgressText",
                               "CompleteContainer", "CompleteCardSetNameText", "ElementGrid", "ElementTemplate"},
                              {},
                              "CardSetPanelView.Init",
                              {{"ElementTemplate", "CardSetElementView"}},
                              {{"CardSetRewardList", CardSetPanelView::kRewardCellCount},
                               {"CardSetRewardIconList", CardSetPanelView::kRewardCellCount},
                               {"CardSetRewardTextList", CardSetPanelView::kRewardCellCount}}});
    // Background stars and filled stars are two lists of equal length, so that a star can be laid
    // over its background at the same index. The length comes from the view's own constant and not
    // from kStars.
    content.fields.push_back({"Map",
                              "CardSetElementView",
                              {"CardContainer", "NoCardContainer", "CardIcon", "CardFrame", "QuantityContainer",
                               "QuantityText", "StarBgGrid", "StarGrid"},
                              {},
                              "CardSetElementView.Init",
                              {},
                              {{"StarBgList", CardSetElementView::kStarCount}, {"StarList", CardSetElementView::kStarCount}}});

    // The pet screen and the pet detail.
    for (std::string_view button : {PetPanelView::kGreenButton, PetPanelView::kGreyButton})
        content.sprites.push_back({"ViewManager.UIAtlas", std::string(button), "PetPanelView.UpdateFeedButton"});
    // The passive and the active skill each have a container, an icon, a name and a description.
    // The active one adds a cooldown block, a remaining time, a cover and two frames. PetAnimator
    // is listed by component type only, with no animation names. The trees, the ground and the
    // foreground are plain references too, so a scene that lacks one of these decorations fails
    // this entry just as one without a button does.
    content.fields.push_back({"Map",
                              "PetPanelView",
                              {"TopBarCanvas", "TopBarRect", "LeftTreeRect", "RightTreeRect", "GroundRect",
                               "ForegroundRect", "PetNameBannerRect", "PetNameUnlockedContainer", "PetLevelText",
                               "PetNameText", "PetNameLockedContainer", "GlowCanvasGroup", "PetInfoButton",
                               "PetContainerRect", "PetFeedGlow", "EquipButton", "EquippedIcon", "PrevButton",
                               "NextButton", "BackgroundBottomRect", "ForegroundBottomRect", "LockedText",
                               "LockedCardSetIcon", "UnlockedContainer", "PassiveSkillContainer", "PassiveSkillIcon",
                               "PassiveSkillNameText", "PassiveSkillDescriptionText", "ActiveSkillContainer",
                               "ActiveSkillIcon", "ActiveSkillNameText", "ActiveSkillDescriptionText",
                               "ActiveSkillCooldownBlock", "NormalFrame", "ActiveFrame", "ActiveSkillRemainTimeText",
                               "ActiveSkillCover", "CurrentFoodText", "FeedButton", "FeedButtonBackground", "FeedIcon",
                               "FeedButtonText", "CooldownRemainTimeText", "PetInfoContainer", "PetInfoContent",
                               "PetInfoText1", "PetInfoText2", "PetInfoText3", "CardSetButton"},
                              {},
                              "PetPanelView.Init",
                              {{"PetAnimator", "UISkeletonComponent"}}});
    // Has the same two skill sets as the pet screen but no cooldown fields, and adds
    // NoPassiveSkillContainer for a pet without a passive skill. It stands in MainScene, unlike
    // the pet screen, so both scenes need a PetAnimator with a UISkeletonComponent.
    content.fields.push_back({"MainScene",
                              "PetDetailPanelView",
                              {"PetNameText", "NoPassiveSkillContainer", "PassiveSkillContainer", "PassiveSkillIcon",
                               "PassiveSkillNameText", "PassiveSkillDescriptionText", "ActiveSkillContainer",
                               "ActiveSkillIcon", "ActiveSkillNameText", "ActiveSkillDescriptionText"},
                              {},
                              "PetDetailPanelView.Init",
                              {{"PetAnimator", "UISkeletonComponent"}}});

    // The quest panel.
    for (std::string_view type : {"UpgradeRepair", "StealPerfect", "AttackSuccess", "SlotReward", "Shield", "Frenzy"})
        content.sprites.push_back(
            {"ViewManager.UIAtlas", QuestTaskElementView::TaskIconOf(type, 0).sprite, "QuestTaskElementView.Init"});
    // The task elements are made from ElementTemplate, and their own fields follow in the next
    // entry. The icons of the six fixed task types above are asked from TaskIconOf with map 0; the
    // dungeon task, whose icon depends on the map, is added in AddConfiguredByCollections.
    content.fields.push_back({"Map",
                              "QuestPanelView",
                              {"QuestCompleteContainer", "QuestExpContainer", "QuestExpProgress", "QuestExpText",
                               "RewardIcon", "RewardText", "CardRewardContainer", "ElementParent", "ElementTemplate"},
                              {},
                              "QuestPanelView.Init",
                              {{"ElementTemplate", "QuestTaskElementView"}},
                              {{"CardRewardStarList", kStars}}});
    // Task text, earned experience and experience icon each come in two numbered copies, and both
    // copies have to be filled in the template.
    content.fields.push_back({"Map",
                              "QuestTaskElementView",
                              {"QuestTaskIcon", "QuestTaskText1", "QuestTaskText2", "QuestTaskEarnExpText1",
                               "QuestTaskEarnExpText2", "QuestExpIcon1", "QuestExpIcon2", "BottomFrame"},
                              {},
                              "QuestTaskElementView.Init"});

    // Shares its name and star count with other card views but has its own StarList and frame. The
    // two possible frame sprites are listed with the store's details above.
    content.fields.push_back({"Map",
                              "CardDetailPanelView",
                              {"CardNameText", "QuantityText", "CardFrame", "CardIcon", "StarGrid"},
                              {},
                              "CardDetailPanelView.Init",
                              {},
                              {{"StarList", kStars}}});
}

// Turns ids from the configuration into names by the same naming functions the views use where
// such a function exists, so both sides build the same string. An empty list of ids adds nothing.
// Ids are not checked for repeats here, so an id given twice is entered twice. The skeleton paths
// below are joined by hand: chest icon 2 gives
// "Animations/SkeletonData/Chest/chest_2_SkeletonData".
void AddConfiguredByCollections(AddressedContent& content, const ConfiguredIds& ids) {
    // Every chest's skeleton, or the Chest folder's stand-in, with what the chest panels play on it.
    for (int icon : ids.chestIconIds)
        content.resources.push_back({"Animations/SkeletonData/Chest/chest_" + std::to_string(icon) + "_SkeletonData",
                                     ResourceKind::Skeleton,
                                     "ChestAnimator.Init",
                                     {"Loop", "OpenOne", "OpenMultiple", "OpenOnePremium", "OpenMultiplePremium"},
                                     true});
    // The kind of reward, not its amount, decides the icon, so one entry per kind covers all deals
    // that give it.
    for (const auto& kind : ids.dailyDealRewardKinds)
        content.sprites.push_back({"ViewManager.UIAtlas", IconSpriteName(kind), "DailyDealElementView.OnPurchasedChanged"});
    // Free and video deals have their own buttons on the tile and no price icon. Without this test
    // a sprite would be demanded for them that the tile does not ask for.
    for (const auto& kind : ids.dailyDealPriceKinds)
        if (kind != PurchaseType::Free && kind != PurchaseType::Video)
            content.sprites.push_back(
                {"ViewManager.UIAtlas", PriceIconSpriteName(kind), "DailyDealElementView.OnPurchasedChanged"});
    // Only the cards that the daily deals can offer. They can appear again in the next loop, under
    // a different asking method, so one missing picture may be traced to both views.
    for (int card : ids.dailyDealCardIds)
        content.sprites.push_back({"ViewManager.CardAtlas", CardSpriteName(card), "DailyDealElementView.OnPurchasedChanged"});
    // Covers every card id handed in, as the detail panel can be opened for cards that are in no
    // daily deal.
    for (int card : ids.cardIds)
        content.sprites.push_back({"ViewManager.CardAtlas", CardSpriteName(card), "CardDetailPanelView.Init"});
    // The store's tiles: the pictures of the product tiles' sections, the chests of the chest tiles and the
    // icons of their prices in the game's currencies.
    for (std::string_view section : {StoreType::Energy, StoreType::Coin, StoreType::Gem, StoreType::ChestSpecial})
        if (auto products = ids.storeProductIds.find(std::string(section)); products != ids.storeProductIds.end())
            for (int product : products->second)
                content.sprites.push_back({"ViewManager.IconAtlas", ShopSpriteName(product), "StoreProductElementView.Init"});
    // Pet 3 gives "reward_pet_3". The prefix is written out here, so it has to be changed together
    // with the name StarterPackPanelView builds.
    for (int pet : ids.petIds)
        content.sprites.push_back({"ViewManager.IconAtlas", "reward_pet_" + std::to_string(pet), "StarterPackPanelView.Init"});
    // These are the flat pictures of chests on store tiles, taken from the icon atlas. The
    // animated chests of the panels are the skeletons at the top of this function, and the two
    // lists of icon ids are separate.
    for (int icon : ids.storeChestIconIds)
        content.sprites.push_back({"ViewManager.IconAtlas", ChestSpriteName(icon), "StoreProductChestElementView.Init"});
    // Only prices in the game's own currencies have an icon; products bought for real money show a
    // cost text on another button.
    for (const auto& kind : ids.storeSoftPriceKinds)
        content.sprites.push_back({"ViewManager.UIAtlas", PriceIconSpriteName(kind), "StoreProductElementView.Init"});
    // The set's picture comes from the icon atlas, while its banner in the next loop comes from
    // the UI atlas. Banners have ids of their own, so several sets can share one.
    for (int cardSet : ids.cardSetIds)
        content.sprites.push_back({"ViewManager.IconAtlas", CardSetSpriteName(cardSet), "CardSetIndexMapElementView.Init"});
    for (int banner : ids.cardSetBannerIds)
        content.sprites.push_back(
            {"ViewManager.UIAtlas", CardSetBannerSpriteName(banner), "CardSetIndexMapElementView.Init"});
    // Uses the same naming function as the daily deal rewards. A kind found in both places gives
    // the same sprite name twice, with a different asking method each time.
    for (const auto& kind : ids.cardSetRewardKinds)
        content.sprites.push_back({"ViewManager.UIAtlas", IconSpriteName(kind), "CardSetPanelView.Init"});
    // Passive and active skills are not told apart here: one list of skill ids supplies the icons
    // of both.
    for (int skill : ids.petSkillIds)
        content.sprites.push_back({"ViewManager.IconAtlas", SkillSpriteName(skill), "PetPanelView.Init"});
    // A dungeon task of the quest panel shows the start icon of the map the player is on.
    for (int map : ids.normalMapIds)
        content.sprites.push_back(
            {"ViewManager.IconAtlas", QuestTaskElementView::TaskIconOf("Dungeon3Star", map).sprite, "QuestTaskElementView.Init"});
}

}  // namespace kvx
