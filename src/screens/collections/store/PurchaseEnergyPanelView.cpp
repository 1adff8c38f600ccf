#include "screens/collections/store/PurchaseEnergyPanelView.h"

#include "screens/collections/store/StoreOffer.h"
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(PurchaseEnergyPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(ProductNameText);
    QV_FIELD(PriceText);
    QV_METHOD(OnBuyButtonClick);
}

void PurchaseEnergyPanelView::Init() {
    Show();
    LogCall("PurchaseEnergyPanelView.Init");
    _storeProductId = 0;
    if (auto rules = UserService())
        for (const auto& product : rules->StoreProductList())
            if (product->StoreType == StoreType::NoEnergy) {
                _storeProductId = product->StoreProductId;
                break;
            }
    ShowOffer(*this, _storeProductId, ProductNameText.Get(), PriceText.Get());
}

void PurchaseEnergyPanelView::OnBuyButtonClick() {
    if (_storeProductId != 0) BuyOffer(*this, _storeProductId);
}

}  // namespace kvx
