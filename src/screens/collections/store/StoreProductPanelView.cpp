#include "screens/collections/store/StoreProductPanelView.h"

#include "screens/collections/store/StoreOffer.h"
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(StoreProductPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(ProductNameText);
    QV_FIELD(PriceText);
    QV_FIELD(BuyButton);
    QV_METHOD(OnBuyButtonClick);
}

void StoreProductPanelView::Init(const std::string& storeType) {
    Show();
    LogCall("StoreProductPanelView.Init", storeType);
    _storeProductId = 0;
    int order = 0;
    if (auto rules = UserService())
        for (const auto& product : rules->StoreProductList())
            if (product->StoreType == storeType && product->PurchaseType == PurchaseType::IAP &&
                (_storeProductId == 0 || product->Order < order)) {
                _storeProductId = product->StoreProductId;
                order = product->Order;
            }
    ShowOffer(*this, _storeProductId, ProductNameText.Get(), PriceText.Get());
    if (BuyButton) BuyButton->SetActive(_storeProductId != 0);
}

void StoreProductPanelView::OnBuyButtonClick() {
    if (_storeProductId != 0) BuyOffer(*this, _storeProductId);
}

}  // namespace kvx
