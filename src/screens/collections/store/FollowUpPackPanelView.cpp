/*
 * Presents one store product as an offer and closes itself when the product is bought. Init looks
 * up the product, sorts its rewards into a chest button and two reward lines, then subscribes to
 * the player's purchase count. The buy button only starts the purchase; the count change is what
 * reaches Close. The close button goes through a yes/no question first. Both paths end in the
 * Close defined here, so the map's popup chain goes on after either.
 */
#include "screens/collections/store/FollowUpPackPanelView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Converters.h"
#include "framework/Numeric.h"
#include "framework/PropertyWeakSubscription.h"
#include "rules/UserService.h"
#include "screens/collections/chests/ChestDetailPanelView.h"
#include "screens/collections/store/StoreOffer.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/base/SetShown.h"
#include "ui/panels/AlertYesNoPanelView.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <fmt/ranges.h>

#include <string>
#include <vector>

namespace kvx {

QV_DEFINE_COMPONENT(FollowUpPackPanelView) {
    QV_BASE(BaseStopTimePanelView);
    QV_FIELD(ChestButton);
    QV_FIELD(ChestIconOutline);
    QV_FIELD(ChestIcon);
    QV_FIELD(RewardIconOutline);
    QV_FIELD(RewardIcon);
    QV_FIELD(RewardText);
    QV_FIELD(Reward2);
    QV_FIELD(RewardIconOutline2);
    QV_FIELD(RewardIcon2);
    QV_FIELD(RewardText2);
    QV_FIELD(PurchaseCostText);
    QV_METHOD(OnChestButtonClick);
    QV_METHOD(OnPurchaseButtonClick);
}

void FollowUpPackPanelView::Init(int storeProductId) {
    Show();
    LogCall("FollowUpPackPanelView.Init", storeProductId);
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    // The panel can be opened again with another product, so the line counter starts over with
    // each Init.
    _rewardIndex = 0;
    auto rules = UserService();
    auto* views = ViewManager();
    // Fetched once. _inited is set only when the rules exist, so an opening without them leaves
    // the fetch to a later one.
    if (!_inited && rules) {
        _inited = true;
        _userData = rules->UserData();
    }
    _storeProduct = rules ? rules->GetStoreProduct(storeProductId) : nullptr;
    _chest = nullptr;
    // Both optional parts are hidden before the early return below, so a product that is not found
    // shows neither a chest nor a second line left from an earlier opening.
    SetShown(ChestButton, false);
    SetShown(Reward2, false);
    if (!rules || !views || !_storeProduct) {
        engine::Log::Warning("FollowUpPackPanelView: no store product {}", storeProductId);
        return;
    }
    std::vector<std::string> hidden;
    std::shared_ptr<Reward> secondLine;
    for (const auto& r : rules->GetRewardList(_storeProduct->RewardGroup)) {
        if (!r) continue;
        // A chest goes to its own button and leaves by `continue` before the counter moves, so it
        // takes up no reward line wherever it stands in the list.
        if (r->RewardType == RewardType::Chest) {
            _chest = rules->GetChest(r->RewardReferenceId);
            if (!_chest) {
                engine::Log::Warning("FollowUpPackPanelView: store product {} names chest {}, which does not exist",
                                     storeProductId, r->RewardReferenceId);
                continue;
            }
            ShowAtlasSprite(ChestIcon.Get(), views->IconAtlas, ChestSpriteName(_chest->IconId));
            ShowAtlasSprite(ChestIconOutline.Get(), views->IconAtlas, ChestSpriteName(_chest->IconId));
            SetShown(ChestButton, true);
            continue;
        }
        // Index 0 writes the first line, a higher index the second. With a chest and then rewards
        // A, B and C, A gets line one and B line two; then C overwrites B, and B's type goes into
        // `hidden`.
        const bool first = _rewardIndex == 0;
        engine::Image* icon = first ? RewardIcon.Get() : RewardIcon2.Get();
        engine::Image* outline = first ? RewardIconOutline.Get() : RewardIconOutline2.Get();
        engine::Text* text = first ? RewardText.Get() : RewardText2.Get();
        ShowAtlasSprite(icon, views->UIAtlas, RewardSpriteName(r->RewardType));
        ShowAtlasSprite(outline, views->UIAtlas, RewardSpriteName(r->RewardType));
        const auto amount = static_cast<std::int64_t>(r->RewardAmount);
        if (text) {
            views->UpdateRewardText(*text, r->RewardType, amount, true);
            // Set after UpdateRewardText, so the shortened number is the text that stays.
            text->SetText(Converters::ShortenNumberText(amount));
        }
        if (!first) {
            SetShown(Reward2, true);
            if (secondLine) hidden.push_back(secondLine->RewardType);
            secondLine = r;
        }
        ++_rewardIndex;
    }
    if (!hidden.empty())
        engine::Log::Warning("FollowUpPackPanelView: store product {} does not show its reward(s) {}", storeProductId,
                             fmt::join(hidden, ", "));
    if (PurchaseCostText) PurchaseCostText->SetText(UsdPriceLabel(_storeProduct->PurchaseCost));
    _userStoreProduct = rules->GetUserStoreProduct(storeProductId);
    // Without a player row there is no purchase count to watch, and a purchase then does not close
    // the panel through this handler.
    if (_userStoreProduct)
        AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userStoreProduct, UserStoreProduct::PurchaseCountProperty,
                                                                 [this] { OnPurchaseCountChanged(); }));
}

void FollowUpPackPanelView::OnPurchaseCountChanged() { Close(); }

void FollowUpPackPanelView::OnChestButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    auto* views = ViewManager();
    if (!views || !views->ChestDetailPanelView || !_chest) return;
    views->ChestDetailPanelView->Init(_storeProduct, _chest, false);
}

void FollowUpPackPanelView::OnPurchaseButtonClick() {
    if (_storeProduct) BuyRealMoneyProduct(*this, *_storeProduct);
}

void FollowUpPackPanelView::OnCloseButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayPanelOpen();
    auto* views = ViewManager();
    // Without the question panel the close goes ahead unasked, so the player can still leave the
    // offer.
    if (!views || !views->AlertYesNoPanelView) {
        Close();
        return;
    }
    // The answer comes later, when the panel may be gone, so the lambda holds a Ref and tests it
    // before use instead of capturing `this`.
    engine::Ref<FollowUpPackPanelView> self(this);
    views->AlertYesNoPanelView->Init("Are you sure? This offer won't be available afterwards.", false,
                                     [self] {
                                         if (!self) return;
                                         if (auto* sound = self->SoundManager()) sound->PlayButtonClose();
                                         self->Close();
                                     },
                                     nullptr);
}

// The base close runs first, so the map is told to go on only after this panel has done its own
// closing.
void FollowUpPackPanelView::Close() {
    BaseStopTimePanelView::Close();
    ContinueMapPopupChain(*this);
}

}  // namespace kvx
