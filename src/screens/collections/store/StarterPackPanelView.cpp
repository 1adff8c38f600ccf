#include "screens/collections/store/StarterPackPanelView.h"

#include "screens/collections/store/StoreOffer.h"
#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(StarterPackPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(ProductNameText);
    QV_FIELD(PriceText);
    QV_METHOD(OnBuyButtonClick);
}

void StarterPackPanelView::Init(int storeProductId) {
    Show();
    LogCall("StarterPackPanelView.Init", storeProductId);
    _storeProductId = storeProductId;
    ShowOffer(*this, storeProductId, ProductNameText.Get(), PriceText.Get());
}

void StarterPackPanelView::OnBuyButtonClick() { BuyOffer(*this, _storeProductId); }

void StarterPackPanelView::OnCloseButtonClick() {
    BaseStopTimePanelView::OnCloseButtonClick();
    ContinueMapPopupChain(*this);
}

}  // namespace kvx
