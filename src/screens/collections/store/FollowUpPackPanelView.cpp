#include "screens/collections/store/FollowUpPackPanelView.h"

#include "screens/collections/store/StoreOffer.h"
#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(FollowUpPackPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(ProductNameText);
    QV_FIELD(PriceText);
    QV_METHOD(OnBuyButtonClick);
}

void FollowUpPackPanelView::Init(int storeProductId) {
    Show();
    LogCall("FollowUpPackPanelView.Init", storeProductId);
    _storeProductId = storeProductId;
    ShowOffer(*this, storeProductId, ProductNameText.Get(), PriceText.Get());
}

void FollowUpPackPanelView::OnBuyButtonClick() { BuyOffer(*this, _storeProductId); }

void FollowUpPackPanelView::Close() {
    BaseStopTimePanelView::Close();
    ContinueMapPopupChain(*this);
}

}  // namespace kvx
