/*
 * Sells map pieces for gems. Init keeps the amount, its gem price and the callback in members; a
 * press of the buy button hands that price to the currency gate, whose continuation closes the
 * panel, trades the gems for the pieces and ends with the callback.
 */
#include "screens/collections/store/PurchaseMapPiecePanelView.h"

#include "framework/Constants.h"
#include "rules/CurrencyMoves.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"

#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(PurchaseMapPiecePanelView) {
    QV_BASE(BasePanelView);
    QV_FIELD(PurchaseAmountText);
    QV_FIELD(PurchaseGemText);
    QV_METHOD(OnPurchaseButtonClick);
}

void PurchaseMapPiecePanelView::Init(int requireAmount, std::function<void()> callback) {
    Show();
    LogCall("PurchaseMapPiecePanelView.Init", requireAmount, callback);
    _requireMapPiece = requireAmount;
    auto rules = UserService();
    _purchaseGem = rules ? rules->GetMapPiecePurchaseGem(requireAmount) : 0;
    _callback = std::move(callback);
    if (PurchaseAmountText) PurchaseAmountText->SetText(std::to_string(_requireMapPiece));
    if (PurchaseGemText) PurchaseGemText->SetText(std::to_string(_purchaseGem));
}

void PurchaseMapPiecePanelView::OnPurchaseButtonClick() {
    auto* views = ViewManager();
    if (!views) return;
    // The gate may run the continuation later, so it checks this reference first and spends
    // nothing if the panel is gone.
    engine::Ref<PurchaseMapPiecePanelView> self(this);
    const int price = _purchaseGem;
    const int amount = _requireMapPiece;
    views->CheckCanSpendCurrency(std::string(CurrencyType::Gem), price, [self, price, amount] {
        if (!self) return;
        // Copied out before Close, so the call at the end does not depend on the panel's own
        // state.
        auto callback = self->_callback;
        self->Close();
        if (auto rules = self->UserService()) {
            auto as = rules->CurrencyMoveRecord.RecordAllAs(MoveSource::MapPieces);
            // The pieces are granted only when the gems were really spent.
            if (rules->SpendGem(price)) rules->EarnMapPiece(amount);
        }
        if (callback) callback();
    });
}

}  // namespace kvx
