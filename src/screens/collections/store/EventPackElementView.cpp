/*
 * Shows an event pack as available, bought or locked behind another pack. Init binds up to two
 * products and gives each its own handler: one switches between the available and bought
 * containers, the other sets the lock. Both handlers also run directly from Init, so the row is
 * right before any count changes.
 */
#include "screens/collections/store/EventPackElementView.h"

#include "framework/PropertyWeakSubscription.h"
#include "ui/base/SetShown.h"
#include "ui/sound/SoundManager.h"

#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(EventPackElementView) {
    QV_BASE(BaseElementView);
    QV_FIELD(AvailableContainer);
    QV_FIELD(RewardIconOutlineList);
    QV_FIELD(RewardIconList);
    QV_FIELD(RewardAmountText);
    QV_FIELD(PurchaseLockedIcon);
    QV_FIELD(PurchaseButtonDetect);
    QV_FIELD(PurchasedContainer);
    QV_METHOD(OnPurchaseButtonClick);
}

void EventPackElementView::Init(std::shared_ptr<UserStoreProduct> userStoreProduct,
                                std::shared_ptr<UserStoreProduct> requireStoreProduct) {
    // Drops the subscriptions of an earlier Init first, so a reused row no longer reacts to its
    // former products.
    ClearDisposables();
    _userStoreProduct = std::move(userStoreProduct);
    _requireStoreProduct = std::move(requireStoreProduct);
    if (_userStoreProduct)
        AddDisposable(tavro::PropertyWeakSubscription::Subscribe(
            _userStoreProduct, UserStoreProduct::EventPurchaseCountProperty, [this] { OnEventPurchaseCountChanged(); }));
    // Runs even without a product, which then counts as not bought.
    OnEventPurchaseCountChanged();
    if (_requireStoreProduct) {
        AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_requireStoreProduct,
                                                                 UserStoreProduct::EventPurchaseCountProperty,
                                                                 [this] { OnRequireEventPurchaseCountChanged(); }));
    }
    // Stays outside the condition so that a row initialised again without a required pack loses
    // its old lock.
    OnRequireEventPurchaseCountChanged();
}

void EventPackElementView::OnEventPurchaseCountChanged() {
    const int count = _userStoreProduct ? _userStoreProduct->EventPurchaseCount() : 0;
    SetShown(AvailableContainer, count == 0);
    SetShown(PurchasedContainer, count > 0);
}

void EventPackElementView::OnRequireEventPurchaseCountChanged() {
    // A required pack with count 0 locks the row; at count 1, or with no required pack, it is
    // open.
    const bool locked = _requireStoreProduct && _requireStoreProduct->EventPurchaseCount() == 0;
    SetShown(PurchaseLockedIcon, locked);
    // Touch handling changes together with the lock icon, so the button is never shown locked
    // while still taking presses.
    if (PurchaseButtonDetect) PurchaseButtonDetect->SetRaycastTarget(!locked);
}

void EventPackElementView::OnPurchaseButtonClick() {
    if (auto* sound = SoundManager()) sound->PlayButtonGeneral();
}

}  // namespace kvx
