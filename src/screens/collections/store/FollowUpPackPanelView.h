#pragma once
// The one-time offer of a follow-up pack, in the main scene (a stop-time panel): a chest button (hidden
// without a "Chest" reward) and up to two reward lines of the product's own reward group, the real-money
// price and a buy button. A purchase of the product (its purchase count changing) closes the panel; the
// close lets the map screen go on with its popups (nothing when no map screen is up). Declining asks "Are
// you sure? This offer won't be available afterwards." first; no keeps the offer open.
//
// A "Chest" reward naming no chest leaves the chest button hidden (a warning). A group with more lines
// than the panel shows writes a later one over the second line; one warning names each reward not shown.

#include "data/entities/Entities.h"
#include "data/entities/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <memory>

namespace kvx {

class FollowUpPackPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(FollowUpPackPanelView)

public:
    // Set in the scene.
    engine::Ref<engine::GameObject> ChestButton;
    engine::Ref<engine::Image> ChestIconOutline;
    engine::Ref<engine::Image> ChestIcon;
    engine::Ref<engine::Image> RewardIconOutline;
    engine::Ref<engine::Image> RewardIcon;
    engine::Ref<engine::Text> RewardText;
    engine::Ref<engine::GameObject> Reward2;
    engine::Ref<engine::Image> RewardIconOutline2;
    engine::Ref<engine::Image> RewardIcon2;
    engine::Ref<engine::Text> RewardText2;
    engine::Ref<engine::Text> PurchaseCostText;

    void Init(int storeProductId);
    void OnPurchaseCountChanged();
    void OnChestButtonClick();
    void OnPurchaseButtonClick();
    // Asks before the offer goes.
    void OnCloseButtonClick() override;
    // The stop-time close, then the next popup of the map's entry chain.
    void Close() override;

    int StoreProductId() const { return _storeProduct ? _storeProduct->StoreProductId : 0; }

private:
    std::shared_ptr<UserData> _userData;
    std::shared_ptr<Chest> _chest;
    std::shared_ptr<StoreProduct> _storeProduct;
    std::shared_ptr<UserStoreProduct> _userStoreProduct;
    bool _inited = false;
    int _rewardIndex = 0;
};

}  // namespace kvx
