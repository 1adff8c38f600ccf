#pragma once
// One chest tile of the store's "Chest" tab: the chest its product gives (the first reward of the
// product's reward group when the tile is built, a "Chest" reward), its icon ("chest_" + IconId, icon
// atlas, at its native size), its name and its price. The picture opens the chest detail with its buy
// button. A coin or gem price is paid through the currency gate and opens the tile's chest at once in the
// chest-opening panel (StoreOffer.h: spent, counted and the group granted under the ledger source
// "store"); a real-money price starts the purchase, and the grant step opens the chest.
//
// A product whose group is empty or whose first reward names no chest shows its product name and price
// without an icon (one warning naming the product); its buys are refused with a warning (nothing spent or
// counted) and its picture opens nothing.

#include "data/entities/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BaseElementView.h"

#include <memory>

namespace kvx {

class StoreProductChestElementView : public BaseElementView {
    QV_COMPONENT(StoreProductChestElementView)

public:
    // Set in the tile template.
    engine::Ref<engine::Image> ChestIcon;
    engine::Ref<engine::Text> ChestNameText;
    engine::Ref<engine::GameObject> DiscountContainer;
    engine::Ref<engine::Text> PercentageText;
    engine::Ref<engine::Text> OriginalCostText;
    engine::Ref<engine::GameObject> IAPPurchaseButton;
    engine::Ref<engine::Text> IAPPurchaseCostText;
    engine::Ref<engine::GameObject> PurchaseButton;
    engine::Ref<engine::Text> PurchaseCostText;
    engine::Ref<engine::Image> PurchaseCurrencyIcon;

    void Init(std::shared_ptr<StoreProduct> storeProduct);
    void OnChestButtonClick();
    void OnPurchaseButtonClick();
    void OnIAPPurchaseButtonClick();
    // The real-money price label; nothing for a product priced in coins or gems.
    void Resubscribe();

    const std::shared_ptr<StoreProduct>& Product() const { return _storeProduct; }
    // The chest of the tile (from its build); null when the product's group names none.
    const std::shared_ptr<Chest>& ShownChest() const { return _chest; }

private:
    // True with a chest; otherwise warns that the buy is refused.
    bool CanBuy();

    std::shared_ptr<StoreProduct> _storeProduct;
    std::shared_ptr<Chest> _chest;
};

}  // namespace kvx
