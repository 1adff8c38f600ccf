/*
 * Shows one chest product as a store tile and sells it. Init finds the chest through the product's
 * current reward group and keeps it in _chest, which then governs the rest: the picture and name,
 * the detail panel, and through CanBuy both buy buttons. Prices and purchases are left to the
 * shared store functions. A soft-currency buy also earns the chest and opens its panel, while a
 * real-money buy only starts the purchase.
 */
#include "screens/collections/store/StoreProductChestElementView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "rules/UserService.h"
#include "screens/collections/chests/ChestDetailPanelView.h"
#include "screens/collections/chests/EarnChestPanelView.h"
#include "screens/collections/store/StoreOffer.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(StoreProductChestElementView) {
    QV_BASE(BaseElementView);
    QV_FIELD(ChestIcon);
    QV_FIELD(ChestNameText);
    QV_FIELD(DiscountContainer);
    QV_FIELD(PercentageText);
    QV_FIELD(OriginalCostText);
    QV_FIELD(IAPPurchaseButton);
    QV_FIELD(IAPPurchaseCostText);
    QV_FIELD(PurchaseButton);
    QV_FIELD(PurchaseCostText);
    QV_FIELD(PurchaseCurrencyIcon);
    QV_METHOD(OnChestButtonClick);
    QV_METHOD(OnPurchaseButtonClick);
    QV_METHOD(OnIAPPurchaseButtonClick);
}

void StoreProductChestElementView::Init(std::shared_ptr<StoreProduct> storeProduct) {
    _storeProduct = std::move(storeProduct);
    // Cleared before the early return, so a tile filled again cannot keep the chest of its
    // previous product.
    _chest = nullptr;
    auto rules = UserService();
    auto* views = ViewManager();
    if (!_storeProduct || !rules || !views) return;
    const int productId = _storeProduct->StoreProductId;
    const int group = rules->GetStoreProductRewardGroup(_storeProduct);
    const auto rewards = rules->GetRewardList(group);
    // Only the first reward counts: a group that lists coins first and a chest second is treated
    // as having no chest.
    if (!rewards.empty() && rewards.front()->RewardType == RewardType::Chest)
        _chest = rules->GetChest(rewards.front()->RewardReferenceId);

    if (_chest) {
        ShowAtlasSprite(ChestIcon.Get(), views->IconAtlas, ChestSpriteName(_chest->IconId));
        // Comes after the sprite is set, because the native size is taken from the sprite.
        if (ChestIcon) ChestIcon->SetNativeSize();
    } else {
        engine::Log::Warning("store product {}: its reward group {} names no chest first; the chest tile shows no "
                             "chest and sells nothing",
                             productId, group);
        SetShown(ChestIcon, false);
    }
    if (ChestNameText)
        ChestNameText->SetText(_chest ? rules->GetOtherText(OtherTextType::ChestName, _chest->ChestId)
                                      : rules->GetOtherText(OtherTextType::StoreProductName, productId));

    ShowTilePrice(*this, *_storeProduct,
                  {DiscountContainer.Get(), PercentageText.Get(), OriginalCostText.Get(), IAPPurchaseButton.Get(),
                   PurchaseButton.Get(), PurchaseCurrencyIcon.Get(), PurchaseCostText.Get()});
    Resubscribe();
}

void StoreProductChestElementView::OnChestButtonClick() {
    auto* views = ViewManager();
    if (!_chest || !views || !views->ChestDetailPanelView) return;
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    views->ChestDetailPanelView->Init(_storeProduct, _chest, true);
}

bool StoreProductChestElementView::CanBuy() {
    if (!_storeProduct) return false;
    if (_chest) return true;
    engine::Log::Warning("store product {}: its chest tile names no chest; nothing is bought",
                         _storeProduct->StoreProductId);
    return false;
}

void StoreProductChestElementView::OnPurchaseButtonClick() {
    if (!CanBuy()) {
        // The shared buy functions play this sound themselves, so it is played here only when the
        // press stops early.
        if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
        return;
    }
    // CanBuy returned true, so _chest is set. The id is copied because the grant may run after the
    // tile has changed or gone.
    const int chestId = _chest->ChestId;
    engine::Ref<StoreProductChestElementView> self(this);
    // Runs after the price is spent and the reward group granted, still under the store's ledger
    // source. The chest is earned even if the tile is gone; only the panel that shows it is then
    // skipped.
    BuySoftProduct(*this, _storeProduct, [self, chestId](::kvx::UserService& rules) {
        std::shared_ptr<ChestInfo> chestInfo = rules.EarnChest(chestId, 0);
        auto* views = self ? self->ViewManager() : nullptr;
        if (chestInfo && views && views->EarnChestPanelView) views->EarnChestPanelView->Init(chestInfo, 0, false, nullptr);
    });
}

void StoreProductChestElementView::OnIAPPurchaseButtonClick() {
    if (!CanBuy()) {
        if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
        return;
    }
    BuyRealMoneyProduct(*this, *_storeProduct);
}

void StoreProductChestElementView::Resubscribe() {
    // Has no effect on a product priced in coins or gems, whose price ShowTilePrice has already
    // written.
    ShowRealMoneyPrice(IAPPurchaseCostText.Get(), _storeProduct);
}

}  // namespace kvx
