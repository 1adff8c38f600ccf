// The content that src/screens/collections addresses.
#include "devtools/addressed/AddressedContent.h"
#include "framework/Constants.h"
#include "screens/collections/cards/CardDetailPanelView.h"
#include "screens/collections/chests/ChestDetailPanelView.h"
#include "screens/collections/store/DailyDealElementView.h"
#include "ui/reveal/RewardIcon.h"

#include <string>
#include <string_view>

namespace kvx {

namespace {

constexpr std::size_t kStars = 5;

}  // namespace

void AddAddressedByCollections(AddressedContent& content) {
    for (std::string_view frame : {DailyDealElementView::kOfferFrame, DailyDealElementView::kTakenFrame})
        content.sprites.push_back({"ViewManager.UIAtlas", std::string(frame), "DailyDealElementView.OnPurchasedChanged"});
    for (std::string_view frame : {CardDetailPanelView::kFrameSprite, CardDetailPanelView::kTopRarityFrameSprite})
        content.sprites.push_back({"ViewManager.UIAtlas", std::string(frame), "CardDetailPanelView.Init"});
    // The prices of the store's products in coins or gems.
    for (std::string_view kind : {PurchaseType::Coin, PurchaseType::Gem})
        content.sprites.push_back({"ViewManager.UIAtlas", PriceIconSpriteName(kind), "ChestDetailPanelView.Init"});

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
                                {"CardContainer", "CardCountText"},
                                {{"CardStarList", kStars}}}}});
    content.fields.push_back({"MainScene",
                              "StoreProductPanelView",
                              {"DailyDealLayout", "DailyDealElementGrid", "DailyDealRemainTimeText",
                               "DailyDealElementTemplate"},
                              {},
                              "StoreProductPanelView.CreateDailyDealElementView",
                              {{"DailyDealElementTemplate", "DailyDealElementView"}}});
    content.fields.push_back({"MainScene",
                              "DailyDealElementView",
                              {"Background", "CardButton", "CardIcon", "CurrencyContainer", "CurrencyIcon",
                               "CurrencyAmountText", "FreeButton", "VideoButton", "PurchaseButton", "PurchaseCostText",
                               "PurchaseCurrencyIcon", "PurchasedContainer"},
                              {},
                              "DailyDealElementView.OnPurchasedChanged",
                              {},
                              {{"CardStarList", kStars}}});
    content.fields.push_back({"Map",
                              "CardDetailPanelView",
                              {"CardNameText", "QuantityText", "CardFrame", "CardIcon", "StarGrid"},
                              {},
                              "CardDetailPanelView.Init",
                              {},
                              {{"StarList", kStars}}});
}

void AddConfiguredByCollections(AddressedContent& content, const ConfiguredIds& ids) {
    for (const auto& kind : ids.dailyDealRewardKinds)
        content.sprites.push_back({"ViewManager.UIAtlas", IconSpriteName(kind), "DailyDealElementView.OnPurchasedChanged"});
    for (const auto& kind : ids.dailyDealPriceKinds)
        if (kind != PurchaseType::Free && kind != PurchaseType::Video)
            content.sprites.push_back(
                {"ViewManager.UIAtlas", PriceIconSpriteName(kind), "DailyDealElementView.OnPurchasedChanged"});
    for (int card : ids.dailyDealCardIds)
        content.sprites.push_back({"ViewManager.CardAtlas", CardSpriteName(card), "DailyDealElementView.OnPurchasedChanged"});
    for (int card : ids.cardIds)
        content.sprites.push_back({"ViewManager.CardAtlas", CardSpriteName(card), "CardDetailPanelView.Init"});
    // The chest's skeleton of the chest detail, the chests' generic stand-in where a chest has none of its own.
    for (int icon : ids.chestIconIds)
        content.resources.push_back({"Animations/SkeletonData/Chest/chest_" + std::to_string(icon) + "_SkeletonData",
                                     ResourceKind::Skeleton, "ChestAnimator.Init (ChestDetailPanelView.Init)", {}, true});
}

}  // namespace kvx
