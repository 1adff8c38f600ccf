#pragma once
// The out-of-energy offer of the map scene (a stop-time panel). For now it offers the store's energy
// product (the first "NoEnergy" product): its name, and its price on the buy button, which starts the
// purchase (StoreOffer.h).

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class PurchaseEnergyPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(PurchaseEnergyPanelView)

public:
    // Set in the scene.
    engine::Ref<engine::Text> ProductNameText;
    engine::Ref<engine::Text> PriceText;

    // Shows the panel.
    void Init();
    void OnBuyButtonClick();

    // The product offered; 0 for none.
    int StoreProductId() const { return _storeProductId; }

private:
    int _storeProductId = 0;
};

}  // namespace kvx
