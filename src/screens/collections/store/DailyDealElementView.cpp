/*
 * Draws a daily deal and carries a button press through to taking it. OnPurchasedChanged redraws
 * the whole row from the deal, both when the row is bound and when the Purchased flag changes. The
 * free, video and priced buttons differ only in what comes before the purchase: nothing, a watched
 * video or the currency check. All three then meet in PurchaseUserDailyDeal, which asks the rules
 * and shows the reward only after they accept.
 */
#include "screens/collections/store/DailyDealElementView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/TextFormat.h"
#include "rules/CurrencyMoves.h"
#include "rules/UserService.h"
#include "screens/collections/cards/CardDetailPanelView.h"
#include "screens/collections/store/StoreOffer.h"
#include "screens/map/RewardedVideo.h"
#include "ui/ViewManager.h"
#include "ui/base/SetShown.h"
#include "ui/reveal/EarnRewardPanelView.h"
#include "ui/reveal/RewardIcon.h"
#include "ui/sound/SoundManager.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(DailyDealElementView) {
    QV_BASE(BaseElementView);
    QV_FIELD(Background);
    QV_FIELD(CardButton);
    QV_FIELD(CardIcon);
    QV_FIELD(CardStarList);
    QV_FIELD(CurrencyContainer);
    QV_FIELD(CurrencyIcon);
    QV_FIELD(CurrencyAmountText);
    QV_FIELD(FreeButton);
    QV_FIELD(VideoButton);
    QV_FIELD(PurchaseButton);
    QV_FIELD(PurchaseCostText);
    QV_FIELD(PurchaseCurrencyIcon);
    QV_FIELD(PurchasedContainer);
    QV_METHOD(OnFreeButtonClick);
    QV_METHOD(OnVideoButtonClick);
    QV_METHOD(OnPurchaseButtonClick);
    QV_METHOD(OnCardButtonClick);
}

void DailyDealElementView::Init(std::shared_ptr<UserDailyDeal> userDailyDeal) {
    _userDailyDeal = std::move(userDailyDeal);
    Resubscribe();
}

void DailyDealElementView::Resubscribe() {
    if (!_userDailyDeal) return;
    // The row follows the deal it shows now, once.
    ClearDisposables();
    AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userDailyDeal, UserDailyDeal::PurchasedProperty,
                                                             [this] { OnPurchasedChanged(); }));
    // Draws the current state at once instead of waiting for the flag to change.
    OnPurchasedChanged();
}

void DailyDealElementView::OnPurchasedChanged() {
    if (!_userDailyDeal) return;
    const UserDailyDeal& deal = *_userDailyDeal;
    auto* views = ViewManager();
    auto rules = UserService();
    const bool cardDeal = deal.CurrentRewardType() == RewardType::Card;
    // Cleared at each draw, so a slot that moves from a card to a currency deal does not keep the
    // old card for OnCardButtonClick.
    _userCard = nullptr;
    if (cardDeal && rules) {
        _userCard = rules->GetUserCard(deal.CurrentRewardReferenceId());
        // A user card without its card record counts as no card, because the rarity below is read
        // through that record.
        if (_userCard && !_userCard->Card()) _userCard = nullptr;
    }
    // A card deal whose card could not be drawn offers nothing.
    const bool cardless = cardDeal && !_userCard;
    if (cardless)
        engine::Log::Warning("daily deal slot {}: no card {} to offer; the deal shows no card and no button", deal.Slot(),
                             deal.CurrentRewardReferenceId());
    // Rarity 3 shows the first three stars. A currency deal or a missing card gives 0, which hides
    // them all.
    const int rarity = _userCard ? _userCard->Card()->Rarity : 0;
    for (std::size_t i = 0; i < CardStarList.size(); ++i) SetShown(CardStarList[i], static_cast<int>(i) < rarity);

    SetShown(CardButton, cardDeal && !cardless);
    SetShown(CurrencyContainer, !cardDeal);
    if (views) {
        if (cardDeal && !cardless) ShowAtlasSprite(CardIcon.Get(), views->CardAtlas, CardSpriteName(deal.CurrentRewardReferenceId()));
        if (!cardDeal) ShowAtlasSprite(CurrencyIcon.Get(), views->UIAtlas, IconSpriteName(deal.CurrentRewardType()));
    }
    if (!cardDeal && CurrencyAmountText) CurrencyAmountText->SetText(FormatGrouped(deal.CurrentRewardAmount()));

    const std::string& price = deal.CurrentPurchaseType();
    // Gates all three buttons below. An untaken deal priced as Video shows only the video button;
    // once it is taken, none of them shows.
    const bool onOffer = !deal.Purchased() && !cardless;
    SetShown(FreeButton, onOffer && price == PurchaseType::Free);
    SetShown(VideoButton, onOffer && price == PurchaseType::Video);
    // Every price kind other than free and video counts as a currency price and gets the purchase
    // button with its cost.
    const bool priced = onOffer && price != PurchaseType::Free && price != PurchaseType::Video;
    SetShown(PurchaseButton, priced);
    if (priced) ShowSoftPrice(*this, PurchaseCurrencyIcon.Get(), PurchaseCostText.Get(), price, deal.CurrentPurchaseCost());
    SetShown(PurchasedContainer, deal.Purchased());
    if (views) ShowAtlasSprite(Background.Get(), views->UIAtlas, deal.Purchased() ? kTakenFrame : kOfferFrame);
}

void DailyDealElementView::OnFreeButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    PurchaseUserDailyDeal();
}

// Copies the deal's present terms into a value that later changes to the deal cannot alter. The
// deal is dereferenced without a check, so callers test it first.
DailyDealElementView::Offer DailyDealElementView::OfferNow() {
    auto rules = UserService();
    const UserDailyDeal& deal = *_userDailyDeal;
    // The deal index is part of the comparison, so a later deal with the same reward and price
    // still differs once the index has moved. Without user data it is 0.
    return {rules && rules->UserData() ? rules->UserData()->DailyDealIndex() : 0,
            deal.CurrentRewardType(),
            deal.CurrentRewardReferenceId(),
            deal.CurrentRewardAmount(),
            deal.CurrentPurchaseType(),
            deal.CurrentPurchaseCost()};
}

bool DailyDealElementView::StillOffers(const Offer& pressed) {
    // The order matters: OfferNow may run only after the null check.
    return _userDailyDeal && !_userDailyDeal->Purchased() && OfferNow() == pressed;
}

void DailyDealElementView::OnVideoButtonClick() {
    auto* views = ViewManager();
    auto rules = UserService();
    // A second press while a video is under way ends here, before another one can be asked for.
    if (_isWatching || !views || !rules || !_userDailyDeal) return;
    _isWatching = true;
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    // The callbacks can run after this method has returned, so they hold a reference that can be
    // tested instead of a bare this.
    engine::Ref<DailyDealElementView> self(this);
    // The offer and the slot are taken now, at the press. Reading them when the video ends would
    // compare the deal with itself, and the slot number is still needed for the warning when the
    // row is gone.
    auto grant = [self, rules, pressed = OfferNow(), slot = _userDailyDeal->Slot()] {
        // Comes before the check, so the early return below does not leave the watched video
        // uncounted.
        rules->WatchVideo();
        // The slot may have its next deal by now (a day ended while the video played): that one was not
        // what the player watched for.
        if (!self || !self->StillOffers(pressed)) {
            engine::Log::Warning("daily deal slot {} no longer offers the video deal that was watched; nothing is granted",
                                 slot);
            return;
        }
        self->PurchaseUserDailyDeal();
    };
    // The last callback clears the watching flag whatever its result, which lets the player press
    // again after a video that was not completed.
    PlayRewardedVideo(*views, engine::Ref<BaseView>(this), std::move(grant), [self](bool) { self->_isWatching = false; });
}

void DailyDealElementView::OnPurchaseButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    auto* views = ViewManager();
    if (!views || !_userDailyDeal) return;
    engine::Ref<DailyDealElementView> self(this);
    // The gate receives the price as it stands at the press and runs the purchase through its
    // callback, so nothing is taken in this method itself.
    views->CheckCanSpendCurrency(_userDailyDeal->CurrentPurchaseType(), _userDailyDeal->CurrentPurchaseCost(),
                                 [self] {
                                     if (self) self->PurchaseUserDailyDeal();
                                 });
}

void DailyDealElementView::OnCardButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
    // Uses the card found by the last draw; a currency deal leaves it null, and the press then
    // only sounds.
    auto* views = ViewManager();
    // The detail is a panel of the map scene: without it the button does nothing.
    if (views && views->CardDetailPanelView && _userCard) views->CardDetailPanelView->Init(_userCard);
}

bool DailyDealElementView::PurchaseUserDailyDeal() {
    auto rules = UserService();
    if (!rules || !_userDailyDeal) return false;
    bool taken = false;
    {
        // This object lives only until the end of the inner block, which limits the daily deal
        // source to the purchase. The reveal and the card-set check run after it is gone.
        auto asDailyDeal = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::DailyDeal);
        taken = rules->PurchaseUserDailyDeal(_userDailyDeal);
    }
    if (!taken) return false;
    // The reward is read after the purchase, so this relies on the rules leaving the taken deal's
    // reward in place when they mark it.
    const UserDailyDeal& deal = *_userDailyDeal;
    // Without the reveal panel the deal is still taken and the method still answers true.
    if (auto* views = ViewManager(); views && views->EarnRewardPanelView)
        views->EarnRewardPanelView->Init(deal, false, nullptr);
    if (deal.CurrentRewardType() == RewardType::Card)
        if (auto card = rules->GetCard(deal.CurrentRewardReferenceId()))
            rules->CheckUpdateUserCardSetCompleteByCard({card});
    return true;
}

}  // namespace kvx
