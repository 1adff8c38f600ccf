#pragma once
// The offer of a follow-up pack, in the main scene (a stop-time panel). For now it shows the product's
// name and its price on the buy button, which starts the purchase (StoreOffer.h). Its close lets the
// map screen go on with its popups.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class FollowUpPackPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(FollowUpPackPanelView)

public:
    // Set in the scene.
    engine::Ref<engine::Text> ProductNameText;
    engine::Ref<engine::Text> PriceText;

    // Shows the panel.
    void Init(int storeProductId);
    void OnBuyButtonClick();
    void Close() override;

    int StoreProductId() const { return _storeProductId; }

private:
    int _storeProductId = 0;
};

}  // namespace kvx
