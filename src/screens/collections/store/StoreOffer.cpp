#include "screens/collections/store/StoreOffer.h"

#include "data/entities/Records.h"
#include "framework/Constants.h"
#include "framework/TextFormat.h"
#include "screens/map/MapPanelView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/BaseView.h"

#include <fmt/format.h>

namespace kvx {

std::string PriceLabel(const StoreProduct& product) {
    if (product.PurchaseType == PurchaseType::IAP) return fmt::format("${:.2f}", product.PurchaseCost);
    return FormatGeneral(product.PurchaseCost) + " " + product.PurchaseType;
}

void ShowOffer(BaseView& panel, int storeProductId, engine::Text* nameText, engine::Text* priceText) {
    auto rules = panel.UserService();
    std::shared_ptr<StoreProduct> product = rules ? rules->GetStoreProduct(storeProductId) : nullptr;
    if (nameText)
        nameText->SetText(product ? rules->GetOtherText(OtherTextType::StoreProductName, storeProductId) : std::string());
    if (priceText) priceText->SetText(product ? PriceLabel(*product) : std::string());
}

void BuyOffer(BaseView& panel, int storeProductId) {
    if (auto* views = panel.ViewManager()) views->StartPurchase(storeProductId);
}

void ContinueMapPopupChain(BaseView& panel) {
    if (auto* views = panel.ViewManager(); views && views->MapPanelView) views->MapPanelView->CheckShowNormalPopup();
}

}  // namespace kvx
