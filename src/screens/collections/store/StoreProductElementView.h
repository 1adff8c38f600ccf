#pragma once
// One product tile of the store (and of the top-up offer, which shows a tile alone): the product's name,
// its picture ("shop_" + id, icon atlas, at its native size), what its reward group gives now (the first
// reward that is not a prize multiplier, its amount in the reward's colour) and its price. A group with a
// prize multiplier ("TimesFive", "TimesFiveAndTen") takes the second layout, which adds the multiplier's
// icon and duration. The texts are written when the tile is built and kept.
//
// A coin or gem price is paid through the view manager's currency gate and grants the product's reward
// group of the moment of the buy at once, with no reveal (StoreOffer.h); a real-money price starts the
// purchase through the store (ignored while one is under way) and the view manager's grant step grants it.
//
// A group without a reward other than a multiplier leaves the amount empty (one warning naming the
// product); a buy still grants the group.

#include "data/entities/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BaseElementView.h"

#include <memory>

namespace kvx {

class StoreProductElementView : public BaseElementView {
    QV_COMPONENT(StoreProductElementView)

public:
    // Set in the tile template.
    engine::Ref<engine::Text> StoreProductNameText;
    engine::Ref<engine::GameObject> Background1;
    engine::Ref<engine::Image> StoreProductIcon1;
    engine::Ref<engine::Text> StoreProductAmountText1;
    engine::Ref<engine::GameObject> Background2;
    engine::Ref<engine::Image> StoreProductIcon2;
    engine::Ref<engine::Text> StoreProductAmountText2;
    engine::Ref<engine::Image> MultiplierIconOutline;
    engine::Ref<engine::Image> MultiplierIcon;
    engine::Ref<engine::Text> MultiplierDurationText;
    engine::Ref<engine::GameObject> DiscountContainer;
    engine::Ref<engine::Text> PercentageText;
    engine::Ref<engine::Text> OriginalCostText;
    engine::Ref<engine::GameObject> IAPPurchaseButton;
    engine::Ref<engine::Text> IAPPurchaseCostText;
    engine::Ref<engine::GameObject> PurchaseButton;
    engine::Ref<engine::Image> PurchaseCurrencyIcon;
    engine::Ref<engine::Text> PurchaseCostText;

    void Init(std::shared_ptr<StoreProduct> storeProduct);
    void OnPurchaseButtonClick();
    void OnIAPPurchaseButtonClick();
    // The real-money price label; nothing for a product priced in coins or gems.
    void Resubscribe();

    const std::shared_ptr<StoreProduct>& Product() const { return _storeProduct; }

private:
    std::shared_ptr<StoreProduct> _storeProduct;
};

}  // namespace kvx
