#pragma once
// The offer of a starter pack, made once per product from its template (a stop-time panel): the animated
// pet, a row of up to four rewards of the product's own reward group (its first prize multiplier left to
// the template), the discount, the original and the real price, and the countdown of the pack's slot.
// The reward buttons of a pet, a chest or a multiplier open their detail; the others take no touches.
//
// Closed by its close button (then the map's entry chain goes on), by its countdown reaching exactly 0
// (no sound, no chain) or by the purchase (the rules end the slot's countdown). A product whose
// original_cost_sku names no product hides the original price; a "Chest" reward naming no chest leaves its
// icon empty and opens no detail; without a pet the pet button is hidden and does nothing (each warned).

#include "data/entities/Entities.h"
#include "data/entities/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <memory>
#include <vector>

namespace kvx {

class PetAnimator;

class StarterPackPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(StarterPackPanelView)

public:
    // The reward positions of the row (each list below holds one entry per position).
    static constexpr std::size_t kPositions = 4;

    // Set in the template.
    engine::Ref<engine::Text> BundlePackRemainTimeText;
    engine::Ref<::kvx::PetAnimator> PetAnimator;
    engine::Ref<engine::GameObject> PetButton;
    std::vector<engine::Ref<engine::GameObject>> RewardButtonList;
    std::vector<engine::Ref<engine::Image>> RewardBackgroundList;
    std::vector<engine::Ref<engine::Image>> RewardIconList;
    std::vector<engine::Ref<engine::GameObject>> RewardInfoIconList;
    std::vector<engine::Ref<engine::Text>> RewardAmountTextList;
    std::vector<engine::Ref<engine::Text>> RewardTimerTextList;
    engine::Ref<engine::Text> OriginalCostText;
    engine::Ref<engine::Text> CostDiscountText;
    engine::Ref<engine::Text> PurchaseButtonText;

    void Init(int storeProductId);
    // The countdown of pack slot `index` (1 or 2).
    void OnRemainTimeChanged(int index);
    void OnReward1ButtonClick();
    void OnReward2ButtonClick();
    void OnReward3ButtonClick();
    void OnReward4ButtonClick();
    void CheckOpenRewardDetail(int index);
    void OnPetButtonClick();
    void OnPurchaseButtonClick();
    // The close button's close, then the next popup of the map's entry chain.
    void OnCloseButtonClick() override;

    int StoreProductId() const { return _storeProduct ? _storeProduct->StoreProductId : 0; }
    const std::vector<std::shared_ptr<Reward>>& BottomRewards() const { return _bottomRewardList; }

private:
    std::shared_ptr<UserData> _userData;
    std::shared_ptr<Pet> _pet;
    std::shared_ptr<StoreProduct> _storeProduct;
    std::vector<std::shared_ptr<Reward>> _bottomRewardList;
    bool _inited = false;
};

}  // namespace kvx
