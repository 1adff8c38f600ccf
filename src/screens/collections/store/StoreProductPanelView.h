#pragma once
// The store, in the main scene (a stop-time panel), opened on a tab ("Coin", "Gem", "ChestSpecial", ...).
// For now a tab offers its first real-money product (by its order): its name, and its price on the buy
// button, which starts the purchase (StoreOffer.h). A tab without one hides the buy button.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

#include <string>

namespace kvx {

class StoreProductPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(StoreProductPanelView)

public:
    // Set in the scene.
    engine::Ref<engine::Text> ProductNameText;
    engine::Ref<engine::Text> PriceText;
    engine::Ref<engine::GameObject> BuyButton;

    // Shows the panel on the tab of `storeType`.
    void Init(const std::string& storeType);
    void OnBuyButtonClick();

    // The product offered; 0 for none.
    int StoreProductId() const { return _storeProductId; }

private:
    int _storeProductId = 0;
};

}  // namespace kvx
