/*
 * Describes the chest of a store product and starts its purchase. Init keeps the product and
 * chest, lets RefreshChestCardInfo work out the card rows and totals, and shows the soft-currency
 * button, the real-money button or neither. A soft purchase passes through the view manager's
 * currency check, whose callback spends the price, grants the chest and opens the earn panel. A
 * real-money purchase is handed to StartPurchase. Both click handlers do nothing until Init has
 * stored a product.
 */
#include "screens/collections/chests/ChestDetailPanelView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "rules/CurrencyMoves.h"
#include "rules/UserService.h"
#include "screens/collections/chests/EarnChestPanelView.h"
#include "screens/collections/store/StoreOffer.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_RECORD(ChestCardInfo) {
    QV_FIELD(CardContainer);
    QV_FIELD(CardCountText);
    QV_FIELD(CardStarList);
}

QV_DEFINE_COMPONENT(ChestDetailPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(ChestAnimator);
    QV_FIELD(ChestNameText);
    QV_FIELD(MinCardContainerRect);
    QV_FIELD(MinCardCountText);
    QV_FIELD(BonusContainer);
    QV_FIELD(BonusCardCountText);
    QV_FIELD(ChestCardInfoList);
    QV_FIELD(PurchaseButton);
    QV_FIELD(PurchaseCurrencyIcon);
    QV_FIELD(PurchaseCostText);
    QV_FIELD(IAPPurchaseButton);
    QV_FIELD(IAPPurchaseCostText);
    QV_METHOD(OnPurchaseButtonClick);
    QV_METHOD(OnIAPPurchaseButtonClick);
}

namespace {

std::string Counted(int count) { return "x" + std::to_string(count); }

// The chest of a product's current reward group when that group is exactly one chest reward; 0 otherwise.
int OneChestOf(UserService& rules, const std::shared_ptr<StoreProduct>& product) {
    const auto rewards = rules.GetRewardList(rules.GetStoreProductRewardGroup(product));
    if (rewards.size() != 1 || rewards.front()->RewardType != RewardType::Chest) return 0;
    const int chestId = rewards.front()->RewardReferenceId;
    // An id the rules do not know also gives 0, so callers have a single value to test for "no
    // chest".
    return rules.GetChest(chestId) ? chestId : 0;
}

}  // namespace

void ChestDetailPanelView::Init(std::shared_ptr<StoreProduct> storeProduct, std::shared_ptr<Chest> chest,
                                bool showPurchaseButton) {
    // Read before the checks so that the warning can name the product; 0 stands for a missing one.
    const int productId = storeProduct ? storeProduct->StoreProductId : 0;
    // Refused before Show and before the members change, so a failed call leaves the panel as it
    // was.
    if (!chest || !storeProduct) {
        engine::Log::Warning("ChestDetailPanelView: store product {} has {}; the chest detail is not shown", productId,
                             storeProduct ? "no chest to describe" : "no row");
        return;
    }
    Show();
    _storeProduct = std::move(storeProduct);
    _chest = std::move(chest);
    auto rules = UserService();
    if (ChestNameText && rules) ChestNameText->SetText(rules->GetOtherText(OtherTextType::ChestName, _chest->ChestId));
    if (ChestAnimator) {
        ChestAnimator->Init(_chest->IconId);
        // The chest's own picture, seen through its skeleton.
        if (auto* views = ViewManager())
            ShowAtlasSprite(ChestAnimator->GetComponent<engine::Image>(), views->IconAtlas, ChestSpriteName(_chest->IconId));
    }
    RefreshChestCardInfo();
    // Both buttons are hidden explicitly, since an earlier opening may have left one of them
    // showing.
    if (!showPurchaseButton) {
        SetShown(PurchaseButton, false);
        SetShown(IAPPurchaseButton, false);
        return;
    }
    // The purchase type picks exactly one button, and only that button's price is written.
    const bool realMoney = _storeProduct->PurchaseType == PurchaseType::IAP;
    SetShown(IAPPurchaseButton, realMoney);
    SetShown(PurchaseButton, !realMoney);
    if (realMoney)
        Resubscribe();
    else
        ShowSoftPrice(*this, PurchaseCurrencyIcon.Get(), PurchaseCostText.Get(), _storeProduct->PurchaseType,
                      SoftPrice(*_storeProduct));
}

void ChestDetailPanelView::RefreshChestCardInfo() {
    // All rows start hidden, so rows of the chest shown before do not linger when this one needs
    // fewer.
    for (const auto& row : ChestCardInfoList) SetShown(row.CardContainer, false);
    if (!_chest) return;
    const Chest& c = *_chest;
    // Rarities 5 and 4 have one fixed count per kind, which are summed here; rarities 1 to 3 have
    // a minimum and a maximum instead.
    const int topCount = c.M5Count + c.A5Count + c.P5Count;
    const int highCount = c.M4Count + c.A4Count + c.P4Count;
    int index = 0;
    // Higher rarities first; rarities 1 and 2 only while a row is free. The total counts them all.
    if (topCount > 0) UpdateChestCardInfo(index++, 5, topCount);
    if (highCount > 0) UpdateChestCardInfo(index++, 4, highCount);
    if (c.M3MinCount > 0) UpdateChestCardInfo(index++, 3, c.M3MinCount);
    if (c.M2MinCount > 0 && index < kShownRowCount) UpdateChestCardInfo(index++, 2, c.M2MinCount);
    if (c.M1MinCount > 0 && index < kShownRowCount) UpdateChestCardInfo(index++, 1, c.M1MinCount);

    // The minimum total includes rarities that found no free row above, so it can exceed the sum
    // of the rows shown.
    const int minCards = c.M1MinCount + c.M2MinCount + c.M3MinCount;
    if (MinCardCountText) MinCardCountText->SetText(Counted(topCount + highCount + minCards));
    // The extra cards are the gap between the summed maxima and minima. Minima of 6, 2 and 1 with
    // maxima of 8, 3 and 1 give 12 - 9 = 3, shown as "1 - 3"; a gap of 1 shows "1", and 0 hides
    // the bonus.
    const int extra = c.M1MaxCount + c.M2MaxCount + c.M3MaxCount - minCards;
    SetShown(BonusContainer, extra > 0);
    if (extra > 0 && BonusCardCountText)
        BonusCardCountText->SetText(extra == 1 ? std::to_string(extra) : "1 - " + std::to_string(extra));
    if (MinCardContainerRect)
        MinCardContainerRect->SetAnchoredPosition(extra > 0 ? kMinCardPositionWithBonus : kMinCardPosition);
}

void ChestDetailPanelView::UpdateChestCardInfo(int index, int rarity, int count) {
    // Rows beyond the list (more than the popup has room for) are left out.
    if (index < 0 || index >= static_cast<int>(ChestCardInfoList.size())) return;
    const ChestCardInfo& row = ChestCardInfoList[static_cast<std::size_t>(index)];
    SetShown(row.CardContainer, true);
    if (row.CardCountText) row.CardCountText->SetText(Counted(count));
    // Star k is lit while k is below the rarity: rarity 3 shows stars 0 to 2 and hides the rest.
    for (std::size_t k = 0; k < row.CardStarList.size(); ++k) SetShown(row.CardStarList[k], static_cast<int>(k) < rarity);
}

// Writes the real-money price label. Init calls it only for a product bought with real money.
void ChestDetailPanelView::Resubscribe() {
    if (IAPPurchaseCostText && _storeProduct) IAPPurchaseCostText->SetText(PriceLabel(*_storeProduct));
}

void ChestDetailPanelView::OnPurchaseButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    auto* views = ViewManager();
    auto rules = UserService();
    if (!views || !rules || !_storeProduct) return;
    // What the buy grants is the chest of the product's group now; without one nothing is taken.
    if (OneChestOf(*rules, _storeProduct) == 0) {
        engine::Log::Warning(
            "store product {}: its reward group {} is not one chest; nothing is bought from the chest detail",
            _storeProduct->StoreProductId, rules->GetStoreProductRewardGroup(_storeProduct));
        return;
    }
    // Product and price are copied into locals for the callback, so it buys what was checked here
    // even if the panel has since been given another product.
    const std::shared_ptr<StoreProduct> product = _storeProduct;
    const int price = SoftPrice(*product);
    engine::Ref<ChestDetailPanelView> self(this);
    views->CheckCanSpendCurrency(product->PurchaseType, price, [self, product, price, rules] {
        // The popup closes before anything is spent. The callback needs the panel only for this
        // and for reaching the view manager at the end.
        if (self) self->Close();
        // Looked up again because the callback may run later than the check above, and the
        // product's reward group is read as it stands at that moment.
        const int chestId = OneChestOf(*rules, product);
        std::shared_ptr<ChestInfo> chestInfo;
        {
            // Lives until the end of this block, so the spending and the grant are both made under
            // the store source, and the reveal opens after it has ended.
            auto asStore = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::Store);
            // A failed spend leaves before the purchase is counted or a chest is granted.
            if (!rules->SpendCurrency(product->PurchaseType, price)) return;
            rules->UpdatePurchaseCount(product->StoreProductId);
            chestInfo = rules->EarnChest(chestId, 0);
        }
        // If the panel no longer exists, the chest has still been granted; only its reveal is
        // skipped.
        auto* manager = self ? self->ViewManager() : nullptr;
        if (chestInfo && manager && manager->EarnChestPanelView)
            manager->EarnChestPanelView->Init(chestInfo, 0, false, nullptr);
    });
}

void ChestDetailPanelView::OnIAPPurchaseButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    auto* views = ViewManager();
    if (!views || !_storeProduct) return;
    // Closes only when the purchase was started; otherwise the popup stays open and the player can
    // tap again.
    if (views->StartPurchase(_storeProduct->StoreProductId)) Close();
}

}  // namespace kvx
