/*
 * Holds the price texts and the purchase steps that the store's panels and tiles share. The
 * functions keep no state: each takes the view it works for, gets the user service, view manager
 * and sounds from it, and copes with any of them being null. Soft-currency buys go through the
 * currency gate and grant the product here, while real-money buys only start a purchase at the
 * view manager. Pack panels call OpenBundlePack first, which binds the panel to slot 1 or 2, and
 * the other pack functions then serve its countdown, prices and buy button.
 */
#include "screens/collections/store/StoreOffer.h"

#include "data/entities/Entities.h"
#include "data/entities/Records.h"
#include "framework/Constants.h"
#include "engine/core/Log.h"
#include "framework/Converters.h"
#include "framework/Numeric.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/StatsType.h"
#include "framework/TextFormat.h"
#include "screens/map/MapPanelView.h"
#include "rules/CurrencyMoves.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/BaseView.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <utility>

namespace kvx {

std::string UsdPriceLabel(float cost) { return "$" + FormatGeneral(cost) + " USD"; }

std::string PriceLabel(const StoreProduct& product) {
    // Real-money costs are labelled in dollars; otherwise the purchase type itself is the unit
    // after the number.
    if (product.PurchaseType == PurchaseType::IAP) return UsdPriceLabel(product.PurchaseCost);
    return FormatGeneral(product.PurchaseCost) + " " + product.PurchaseType;
}

std::string ShopSpriteName(int storeProductId) { return "shop_" + std::to_string(storeProductId); }

int SoftPrice(const StoreProduct& product) { return TruncateToInt32(product.PurchaseCost); }

void ShowSoftPrice(BaseView& view, engine::Image* icon, engine::Text* amountText, std::string_view kind,
                   std::int64_t amount) {
    if (auto* views = view.ViewManager()) ShowAtlasSprite(icon, views->UIAtlas, PriceIconSpriteName(kind));
    if (amountText) amountText->SetText(FormatGrouped(amount));
}

void ShowOffer(BaseView& panel, int storeProductId, engine::Text* nameText, engine::Text* priceText) {
    auto rules = panel.UserService();
    // A product can only be found through the service, so a non-null product below also means that
    // rules is not null.
    std::shared_ptr<StoreProduct> product = rules ? rules->GetStoreProduct(storeProductId) : nullptr;
    if (nameText)
        nameText->SetText(product ? rules->GetOtherText(OtherTextType::StoreProductName, storeProductId) : std::string());
    if (priceText) priceText->SetText(product ? PriceLabel(*product) : std::string());
}

void BuyOffer(BaseView& panel, int storeProductId) {
    if (auto* views = panel.ViewManager()) views->StartPurchase(storeProductId);
}

void ShowTilePrice(BaseView& tile, const StoreProduct& product, const TilePriceFields& fields) {
    if (fields.discountContainer) fields.discountContainer->SetActive(false);
    if (fields.percentageText) fields.percentageText->SetText(product.CostDiscount);
    auto rules = tile.UserService();
    if (std::shared_ptr<StoreProduct> original = rules ? rules->GetStoreProductBySku(product.OriginalCostSku) : nullptr;
        original && fields.originalCostText)
        fields.originalCostText->SetText(UsdPriceLabel(original->PurchaseCost));
    const bool realMoney = product.PurchaseType == PurchaseType::IAP;
    // The two buttons get opposite states, so a tile filled again with another kind of product
    // does not keep the old button.
    if (fields.iapPurchaseButton) fields.iapPurchaseButton->SetActive(realMoney);
    if (fields.purchaseButton) fields.purchaseButton->SetActive(!realMoney);
    if (!realMoney)
        ShowSoftPrice(tile, fields.purchaseCurrencyIcon, fields.purchaseCostText, product.PurchaseType, SoftPrice(product));
}

void ShowRealMoneyPrice(engine::Text* label, const std::shared_ptr<StoreProduct>& product) {
    if (label && product && product->PurchaseType == PurchaseType::IAP) label->SetText(PriceLabel(*product));
}

void BuySoftProduct(BaseView& tile, std::shared_ptr<StoreProduct> product, std::function<void(UserService&)> alsoGrant) {
    if (auto* sound = tile.SoundManager()) sound->PlayButtonGeneral();
    auto* views = tile.ViewManager();
    auto rules = tile.UserService();
    if (!views || !rules || !product) return;
    // Worked out once, so the amount the gate checks is the amount spent: a cost of 250.75 is
    // checked and spent as 250.
    const int price = SoftPrice(*product);
    // The continuation holds the service, the product and the price but not the tile, so the
    // purchase does not need the tile to be alive any more.
    views->CheckCanSpendCurrency(product->PurchaseType, price, [rules, product, price, alsoGrant = std::move(alsoGrant)] {
        // Must stay alive to the end of the continuation, so that the spending, the reward group
        // and alsoGrant are all recorded under the store source.
        auto asStore = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Store);
        // The spending can still be refused after the gate; leaving here keeps the purchase
        // uncounted and grants nothing.
        if (!rules->SpendCurrency(product->PurchaseType, price)) return;
        rules->UpdatePurchaseCount(product->StoreProductId);
        rules->EarnRewardGroup(rules->GetStoreProductRewardGroup(product));
        if (alsoGrant) alsoGrant(*rules);
    });
}

void BuyRealMoneyProduct(BaseView& tile, const StoreProduct& product) {
    if (auto* sound = tile.SoundManager()) sound->PlayButtonGeneral();
    if (auto* views = tile.ViewManager()) views->StartPurchase(product.Sku);
}

void TrackBundlePackEvent(BaseView& panel, bool impression) {
    auto rules = panel.UserService();
    auto* views = panel.ViewManager();
    if (!rules || !views) return;
    const bool isAuto = views->IsBundlePackAuto;
    // Two flags pick one of four events: an automatic opening that is shown gives
    // IAPBundleAutoImpression, a buy press in a pack opened by hand gives IAPBundleManualTry.
    const std::string_view event = impression ? (isAuto ? StatsType::IAPBundleAutoImpression : StatsType::IAPBundleManualImpression)
                                              : (isAuto ? StatsType::IAPBundleAutoTry : StatsType::IAPBundleManualTry);
    rules->TrackStats(event, rules->UserStats() ? rules->UserStats()->ShootCount() : 0);
}

bool OpenBundlePack(BaseView& panel, std::string_view panelName, int storeProductId, bool& inited,
                    std::shared_ptr<UserData>& userData, std::shared_ptr<StoreProduct>& product,
                    std::function<void(int)> onRemainTime) {
    if (auto* sound = panel.SoundManager()) sound->PlayPanelOpen();
    auto rules = panel.UserService();
    if (!inited && rules) {
        // Set only once the service is there, so an opening without it leaves the next one free to
        // fetch the player's data.
        inited = true;
        userData = rules->UserData();
    }
    product = rules ? rules->GetStoreProduct(storeProductId) : nullptr;
    if (!rules || !panel.ViewManager() || !product || !userData) {
        engine::Log::Warning("{}: no store product {}", panelName, storeProductId);
        return false;
    }
    // Tracked before the countdown callback runs, since that callback may close the panel.
    TrackBundlePackEvent(panel, true);
    const int slot = BundlePackSlot(*userData, storeProductId);
    // The subscription is handed to the panel's disposables and watches only the property of this
    // slot. The callback is copied into it because it is needed once more just below.
    panel.AddDisposable(tavro::PropertyWeakSubscription::Subscribe(
        userData, slot == 1 ? UserData::Pack1RemainTimeProperty : UserData::Pack2RemainTimeProperty,
        [onRemainTime, slot] { onRemainTime(slot); }));
    // Shows the time at once without waiting for a change. The result is true even if this call
    // closed the panel, so the caller has to test whether it is still showing.
    onRemainTime(slot);
    return true;
}

int BundlePackSlot(const UserData& userData, int storeProductId) {
    // Only the first slot's product is compared, so an id that matches neither slot also counts as
    // slot 2.
    return storeProductId == userData.Pack1StoreProductId() ? 1 : 2;
}

int BundlePackRemainTime(const UserData& userData, int slot) {
    return slot == 1 ? userData.Pack1RemainTime() : userData.Pack2RemainTime();
}

void ShowBundlePackRemainTime(engine::Text* label, int seconds) {
    if (label) label->SetText("Ends in " + Converters::UnitTimerText(seconds, true, 2));
}

void ShowBundlePackPrices(BaseView& panel, const StoreProduct& product, engine::Text* discount, engine::Text* price,
                          engine::Text* original) {
    if (discount) discount->SetText(product.CostDiscount);
    if (price) price->SetText(UsdPriceLabel(product.PurchaseCost));
    auto rules = panel.UserService();
    std::shared_ptr<StoreProduct> before = rules ? rules->GetStoreProductBySku(product.OriginalCostSku) : nullptr;
    if (!before)
        engine::Log::Warning("store product {}: original_cost_sku \"{}\" names no product; its original price is hidden",
                             product.StoreProductId, product.OriginalCostSku);
    if (original) {
        // Set both ways, so a label hidden for one product comes back for the next one that has an
        // original price.
        original->GetGameObject().SetActive(before != nullptr);
        if (before) original->SetText(UsdPriceLabel(before->PurchaseCost));
    }
}

void BuyBundlePack(BaseView& panel, const StoreProduct& product) {
    if (auto* sound = panel.SoundManager()) sound->PlayButtonGeneral();
    auto* views = panel.ViewManager();
    // Checked here as well as by the purchase itself, so a press during another purchase makes its
    // sound but goes no further.
    if (!views || views->IsPurchasing) return;
    // The try event is recorded only when the purchase was really started.
    if (views->StartPurchase(product.Sku)) TrackBundlePackEvent(panel, false);
}

void ContinueMapPopupChain(BaseView& panel) {
    if (auto* views = panel.ViewManager(); views && views->MapPanelView) views->MapPanelView->CheckShowNormalPopup();
}

}  // namespace kvx
