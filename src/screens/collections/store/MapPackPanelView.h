#pragma once
// The offer of a map pack, made once per product from its template (a stop-time panel). For now it shows
// the product's name and its price on the buy button, which starts the purchase (StoreOffer.h).

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class MapPackPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(MapPackPanelView)

public:
    // Set in the template.
    engine::Ref<engine::Text> ProductNameText;
    engine::Ref<engine::Text> PriceText;

    // Shows the panel.
    void Init(int storeProductId);
    void OnBuyButtonClick();
    // The close button's close, then the next popup of the map's entry chain.
    void OnCloseButtonClick() override;

    int StoreProductId() const { return _storeProductId; }

private:
    int _storeProductId = 0;
};

}  // namespace kvx
