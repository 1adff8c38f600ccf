/*
 * Offers a single store product when the player lacks a currency, and closes once it is bought.
 * Init clears the old tile, asks the rules for a product that fits the amount, builds its tile
 * through CreateElementView and watches the purchase count. It may run again while the panel is
 * open, even from the tile it replaces, so each run rebuilds the content. The buy button belongs
 * to the tile; the panel learns of a purchase only through the count.
 */
#include "screens/collections/store/PurchaseCurrencyPanelView.h"

#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/PropertyWeakSubscription.h"
#include "framework/StatsType.h"
#include "rules/UserService.h"
#include "screens/collections/store/StoreProductElementView.h"
#include "screens/collections/store/StoreProductPanelView.h"
#include "screens/map/panels/UpgradeNodePanelView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"
#include "ui/overlay/GameOverlayView.h"

#include <cctype>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(PurchaseCurrencyPanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(TitleText);
    QV_FIELD(ElementParent);
    QV_FIELD(StoreProductElementTemplate);
}

namespace {

std::string Lower(std::string text) {
    // The cast is needed because tolower is undefined for negative values other than EOF, and a
    // plain char may be signed. "Gem" becomes "gem", which the title turns into "Not enough
    // gems!".
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void PurchaseCurrencyPanelView::Init(const std::string& currencyType, int currencyAmount) {
    Show();
    LogCall("PurchaseCurrencyPanelView.Init", currencyType, currencyAmount);
    auto* views = ViewManager();
    auto rules = UserService();
    if (views && views->GameOverlayView && !(views->StoreProductPanelView && views->StoreProductPanelView->IsShowing()))
        views->GameOverlayView->ShowTopCurrencyBar(false);
    if (rules && currencyType == CurrencyType::Coin)
        rules->TrackStats(StatsType::NotEnoughCoinPopup, rules->UserStats()->SessionCount());
    // Counting upwards relies on the children staying in place until the loop is over. If each
    // went at once, the next child would move to the index just done and be skipped.
    if (ElementParent) {
        // Deferred: the tile pressed may be the one whose handler runs this Init.
        for (std::size_t i = 0; i < ElementParent->ChildCount(); ++i)
            engine::GameObject::Destroy(&ElementParent->GetChild(i).GetGameObject());
    }
    if (TitleText) TitleText->SetText("Not enough " + Lower(currencyType) + "s!");
    // Assigned even when nothing is found, so Product() does not go on returning the offer of an
    // earlier run.
    _storeProduct = rules ? rules->GetNotEnoughCurrencyStoreProduct(currencyType, currencyAmount) : nullptr;
    if (!_storeProduct) {
        engine::Log::Warning("PurchaseCurrencyPanelView: no product to offer for {} {}", currencyType, currencyAmount);
        return;
    }
    _userStoreProduct = rules->GetUserStoreProduct(_storeProduct->StoreProductId);
    CreateElementView(_storeProduct);
    // Set up whether or not a tile could be made; without a player row there is no count to watch.
    if (_userStoreProduct)
        AddDisposable(tavro::PropertyWeakSubscription::Subscribe(_userStoreProduct, UserStoreProduct::PurchaseCountProperty,
                                                                 [this] { OnPurchaseCountChanged(); }));
}

StoreProductElementView* PurchaseCurrencyPanelView::CreateElementView(std::shared_ptr<StoreProduct> storeProduct) {
    if (!storeProduct || !StoreProductElementTemplate) return nullptr;
    engine::GameObject& tile = engine::GameObject::Instantiate(*StoreProductElementTemplate, ElementParent.Get());
    tile.SetName("Tile" + std::to_string(storeProduct->StoreProductId));
    tile.SetActive(true);
    auto* view = tile.GetComponent<StoreProductElementView>();
    if (!view) {
        engine::Log::Error("PurchaseCurrencyPanelView on \"{}\" has a tile template without a StoreProductElementView",
                           GetGameObject().Path());
        return nullptr;
    }
    view->Init(std::move(storeProduct));
    return view;
}

void PurchaseCurrencyPanelView::OnPurchaseCountChanged() { Close(); }

void PurchaseCurrencyPanelView::Close() {
    auto* views = ViewManager();
    // The upgrade panel's state is read now and not remembered from Init, so the bar follows what
    // is on screen at the time of closing.
    if (views && views->GameOverlayView && !(views->UpgradeNodePanelView && views->UpgradeNodePanelView->IsShowing()))
        views->GameOverlayView->HideTopCurrencyBar();
    BasePanelView::Close();
}

}  // namespace kvx
