#include "screens/collections/store/MapPackPanelView.h"

#include "screens/collections/store/StoreOffer.h"
#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(MapPackPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(ProductNameText);
    QV_FIELD(PriceText);
    QV_METHOD(OnBuyButtonClick);
}

void MapPackPanelView::Init(int storeProductId) {
    Show();
    LogCall("MapPackPanelView.Init", storeProductId);
    _storeProductId = storeProductId;
    ShowOffer(*this, storeProductId, ProductNameText.Get(), PriceText.Get());
}

void MapPackPanelView::OnBuyButtonClick() { BuyOffer(*this, _storeProductId); }

void MapPackPanelView::OnCloseButtonClick() {
    BaseStopTimePanelView::OnCloseButtonClick();
    ContinueMapPopupChain(*this);
}

}  // namespace kvx
