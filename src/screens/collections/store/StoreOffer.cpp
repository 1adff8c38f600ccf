#include "screens/collections/store/StoreOffer.h"

#include "data/entities/Records.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "framework/TextFormat.h"
#include "screens/map/MapPanelView.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/BaseView.h"
#include "ui/reveal/RewardIcon.h"

#include <fmt/format.h>

namespace kvx {

std::string PriceLabel(const StoreProduct& product) {
    if (product.PurchaseType == PurchaseType::IAP) return fmt::format("${:.2f}", product.PurchaseCost);
    return FormatGeneral(product.PurchaseCost) + " " + product.PurchaseType;
}

int SoftPrice(const StoreProduct& product) { return TruncateToInt32(product.PurchaseCost); }

void ShowSoftPrice(BaseView& view, engine::Image* icon, engine::Text* amountText, std::string_view kind,
                   std::int64_t amount) {
    if (auto* views = view.ViewManager()) ShowAtlasSprite(icon, views->UIAtlas, PriceIconSpriteName(kind));
    if (amountText) amountText->SetText(FormatGrouped(amount));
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
