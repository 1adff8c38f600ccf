#pragma once
// What a chest offer holds, a popup of the main scene: the chest's name and skeleton, one row per card
// rarity the chest guarantees (its count in stars and "x" + count, at most three rows, higher rarities
// first), the total of guaranteed cards, the extra cards it may add, and for a store tile the buy button
// (a pack describing the chest inside it opens the popup without one).
//
// The soft-currency buy goes through the view manager's currency gate; once paid the popup closes, the
// price is spent, the purchase counted and the chest of the product's current reward group opened in
// the chest-opening panel. A product whose current group is not exactly one chest is refused with a
// warning before anything is spent (the popup stays). The real-money buy starts the store's purchase
// through the view manager (a press while one is under way only sounds); the popup closes once it has
// started, and the grant step opens the chest when the store has completed it.

#include "data/entities/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/Animators.h"
#include "ui/base/BasePanelView.h"

#include <memory>
#include <vector>

namespace kvx {

// One rarity row of the popup, set in the scene.
struct ChestCardInfo {
    engine::Ref<engine::GameObject> CardContainer;
    engine::Ref<engine::Text> CardCountText;
    std::vector<engine::Ref<engine::GameObject>> CardStarList;  // five stars

    QV_RECORD(ChestCardInfo)
};

class ChestDetailPanelView : public BasePanelView {
    QV_COMPONENT(ChestDetailPanelView)

public:
    static constexpr int kShownRowCount = 3;
    // Where the total box stands, with and without the extra-card box beside it.
    static constexpr engine::Vec2 kMinCardPosition{0, -150};
    static constexpr engine::Vec2 kMinCardPositionWithBonus{0, -120};

    // Set in the scene.
    engine::Ref<::kvx::ChestAnimator> ChestAnimator;
    engine::Ref<engine::Text> ChestNameText;
    engine::Ref<engine::RectTransform> MinCardContainerRect;
    engine::Ref<engine::Text> MinCardCountText;
    engine::Ref<engine::GameObject> BonusContainer;
    engine::Ref<engine::Text> BonusCardCountText;
    std::vector<ChestCardInfo> ChestCardInfoList;
    engine::Ref<engine::GameObject> PurchaseButton;
    engine::Ref<engine::Image> PurchaseCurrencyIcon;
    engine::Ref<engine::Text> PurchaseCostText;
    engine::Ref<engine::GameObject> IAPPurchaseButton;
    engine::Ref<engine::Text> IAPPurchaseCostText;

    // Shows the popup for `chest`, offered by `storeProduct`; with `showPurchaseButton` its buy button.
    // Without a chest or a product it warns, naming the product, and stays closed.
    void Init(std::shared_ptr<StoreProduct> storeProduct, std::shared_ptr<Chest> chest, bool showPurchaseButton);
    void RefreshChestCardInfo();
    // Row `index` shown with `rarity` stars and "x" + count.
    void UpdateChestCardInfo(int index, int rarity, int count);
    // The real-money price label.
    void Resubscribe();
    void OnPurchaseButtonClick();
    void OnIAPPurchaseButtonClick();

    const std::shared_ptr<StoreProduct>& Product() const { return _storeProduct; }
    const std::shared_ptr<Chest>& ShownChest() const { return _chest; }

private:
    std::shared_ptr<StoreProduct> _storeProduct;
    std::shared_ptr<Chest> _chest;
};

}  // namespace kvx
