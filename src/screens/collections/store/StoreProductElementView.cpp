/*
 * Fills a product tile from its reward group and passes its buys on to the shared store offer
 * functions. Init sorts the group into a multiplier and a main reward, lets the multiplier decide
 * which of two layouts is written, then sets picture, amount, name and price and ends with
 * Resubscribe for the real-money label. The click handlers act on the product that Init stored, so
 * a tile needs Init before it can sell anything.
 */
#include "screens/collections/store/StoreProductElementView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"
#include "screens/collections/store/StoreOffer.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/reveal/RewardIcon.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(StoreProductElementView) {
    QV_BASE(BaseElementView);
    QV_FIELD(StoreProductNameText);
    QV_FIELD(Background1);
    QV_FIELD(StoreProductIcon1);
    QV_FIELD(StoreProductAmountText1);
    QV_FIELD(Background2);
    QV_FIELD(StoreProductIcon2);
    QV_FIELD(StoreProductAmountText2);
    QV_FIELD(MultiplierIconOutline);
    QV_FIELD(MultiplierIcon);
    QV_FIELD(MultiplierDurationText);
    QV_FIELD(DiscountContainer);
    QV_FIELD(PercentageText);
    QV_FIELD(OriginalCostText);
    QV_FIELD(IAPPurchaseButton);
    QV_FIELD(IAPPurchaseCostText);
    QV_FIELD(PurchaseButton);
    QV_FIELD(PurchaseCurrencyIcon);
    QV_FIELD(PurchaseCostText);
    QV_METHOD(OnPurchaseButtonClick);
    QV_METHOD(OnIAPPurchaseButtonClick);
}

namespace {

bool IsMultiplier(const Reward& reward) {
    return reward.RewardType == RewardType::TimesFive || reward.RewardType == RewardType::TimesFiveAndTen;
}

}  // namespace

void StoreProductElementView::Init(std::shared_ptr<StoreProduct> storeProduct) {
    _storeProduct = std::move(storeProduct);
    auto rules = UserService();
    auto* views = ViewManager();
    if (!_storeProduct || !rules || !views) return;
    const int productId = _storeProduct->StoreProductId;
    std::shared_ptr<Reward> multiplier, main;
    // One pass keeps the first reward of each kind and ignores later ones: for a group of coins,
    // TimesFive and gems the tile shows the coins in the multiplier layout, and the gems appear
    // nowhere on it.
    for (const auto& reward : rules->GetRewardList(rules->GetStoreProductRewardGroup(_storeProduct))) {
        if (IsMultiplier(*reward)) {
            if (!multiplier) multiplier = reward;
        } else if (!main) {
            main = reward;
        }
    }

    // Background, icon and amount must follow the same test, or the picture and amount would be
    // written into the layout that is hidden.
    SetShown(Background1, !multiplier);
    SetShown(Background2, multiplier != nullptr);
    engine::Image* icon = multiplier ? StoreProductIcon2.Get() : StoreProductIcon1.Get();
    engine::Text* amount = multiplier ? StoreProductAmountText2.Get() : StoreProductAmountText1.Get();
    if (multiplier) {
        ShowAtlasSprite(MultiplierIcon.Get(), views->UIAtlas, RewardSpriteName(multiplier->RewardType));
        // A multiplier's RewardAmount is a duration, so it is written as a timer text; any
        // fraction is cut off first.
        if (MultiplierDurationText)
            MultiplierDurationText->SetText(
                Converters::UnitTimerText(TruncateToInt64(multiplier->RewardAmount), false, 2));
    }
    ShowAtlasSprite(icon, views->IconAtlas, ShopSpriteName(productId));
    if (icon) icon->SetNativeSize();
    if (amount) {
        if (main)
            views->UpdateRewardText(*amount, main->RewardType, TruncateToInt64(main->RewardAmount), true);
        else
            amount->SetText("");
    }
    if (!main)
        engine::Log::Warning("store product {}: its reward group {} holds no reward other than a prize multiplier; "
                             "the tile shows no amount",
                             productId, rules->GetStoreProductRewardGroup(_storeProduct));
    if (StoreProductNameText)
        StoreProductNameText->SetText(rules->GetOtherText(OtherTextType::StoreProductName, productId));

    ShowTilePrice(*this, *_storeProduct,
                  {DiscountContainer.Get(), PercentageText.Get(), OriginalCostText.Get(), IAPPurchaseButton.Get(),
                   PurchaseButton.Get(), PurchaseCurrencyIcon.Get(), PurchaseCostText.Get()});
    Resubscribe();
}

void StoreProductElementView::OnPurchaseButtonClick() { BuySoftProduct(*this, _storeProduct); }

// The product goes on by reference here, so it has to be checked before it is dereferenced; a
// click on a tile without a product does nothing.
void StoreProductElementView::OnIAPPurchaseButtonClick() {
    if (_storeProduct) BuyRealMoneyProduct(*this, *_storeProduct);
}

void StoreProductElementView::Resubscribe() {
    ShowRealMoneyPrice(IAPPurchaseCostText.Get(), _storeProduct);
}

}  // namespace kvx
