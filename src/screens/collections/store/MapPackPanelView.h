#pragma once
// The offer of a map pack, made once per product from its template (a stop-time panel): pet, chest,
// currency reward and prize multiplier at fixed places (the chest at (-135, 129) turned 8 degrees, the
// reward at (0, 167), whatever the template had), the discount, both prices and the slot's countdown.
// A later reward of a kind takes the place of an earlier one (a warning names each reward not shown).
// Closed like a starter pack: close button (then the chain), countdown at 0 (quietly) or the purchase.
// Without a pet the pet button is hidden and does nothing; a chest naming no chest leaves its icon empty
// and opens no detail; an original_cost_sku naming no product hides the original price.

#include "data/entities/Entities.h"
#include "data/entities/Records.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/base/BasePanelView.h"

#include <memory>

namespace kvx {

class PetAnimator;

class MapPackPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(MapPackPanelView)

public:
    // Set in the template.
    engine::Ref<engine::Text> MapPackRemainTimeText;
    engine::Ref<::kvx::PetAnimator> PetAnimator;
    engine::Ref<engine::RectTransform> ChestButtonRect;
    engine::Ref<engine::Image> ChestIconOutline;
    engine::Ref<engine::Image> ChestIcon;
    engine::Ref<engine::RectTransform> RewardRect;
    engine::Ref<engine::Image> RewardIconOutline;
    engine::Ref<engine::Image> RewardIcon;
    engine::Ref<engine::Text> RewardText;
    engine::Ref<engine::RectTransform> TimesRect;
    engine::Ref<engine::Image> TimesIconOutline;
    engine::Ref<engine::Image> TimesIcon;
    engine::Ref<engine::Text> TimesText;
    engine::Ref<engine::RectTransform> PetButtonRect;
    engine::Ref<engine::Image> PetIconOutline;
    engine::Ref<engine::Image> PetIcon;
    engine::Ref<engine::Text> OriginalCostText;
    engine::Ref<engine::Text> CostDiscountText;
    engine::Ref<engine::Text> PurchaseButtonText;

    void Init(int storeProductId);
    void OnRemainTimeChanged(int index);
    void OnPetButtonClick();
    void OnChestButtonClick();
    void OnPurchaseButtonClick();
    // The close button's close, then the next popup of the map's entry chain.
    void OnCloseButtonClick() override;

    int StoreProductId() const { return _storeProduct ? _storeProduct->StoreProductId : 0; }

private:
    std::shared_ptr<UserData> _userData;
    std::shared_ptr<Pet> _pet;
    std::shared_ptr<Chest> _chest;
    std::shared_ptr<StoreProduct> _storeProduct;
    bool _inited = false;
};

}  // namespace kvx
