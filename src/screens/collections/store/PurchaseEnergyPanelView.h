#pragma once
// The out-of-energy offer of the map scene (a stop-time panel): the real-money energy product (the first
// "NoEnergy" product), "+100 Balls" and its price, taken at the first opening of the run and kept, and the
// wait for the next recharge, which follows the recharge timer while the pop-up is open. The buy button
// starts the purchase (ignored while one is under way) and closes the pop-up either way.
//
// Without a "NoEnergy" product (a warning) the template's amount and price texts stay, the waiting text
// still runs and the buy button only closes.

#include "data/entities/Entities.h"
#include "data/entities/Records.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <memory>

namespace kvx {

class PurchaseEnergyPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(PurchaseEnergyPanelView)

public:
    // Set in the scene.
    engine::Ref<engine::Text> StoreProductAmountText;
    engine::Ref<engine::Text> PurchaseCostText;
    engine::Ref<engine::Text> BottomText;

    // Shows the panel.
    void Init();
    void OnNextEnergyRemainTimeChanged();
    void OnPurchaseButtonClick();

    // The product offered; 0 for none.
    int StoreProductId() const { return _storeProduct ? _storeProduct->StoreProductId : 0; }

private:
    std::shared_ptr<StoreProduct> _storeProduct;
    std::shared_ptr<Reward> _reward;
    std::shared_ptr<UserData> _userData;
    bool _inited = false;
};

}  // namespace kvx
