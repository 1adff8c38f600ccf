#include "screens/collections/store/PurchaseMapPiecePanelView.h"

#include "framework/Constants.h"
#include "rules/UserService.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"

#include <string>
#include <utility>

namespace kvx {

QV_DEFINE_COMPONENT(PurchaseMapPiecePanelView) {
    QV_BASE(BasePanelView);
    QV_METHOD(OnBuyButtonClick);
}

void PurchaseMapPiecePanelView::Init(int requireAmount, std::function<void()> callback) {
    Show();
    LogCall("PurchaseMapPiecePanelView.Init", requireAmount, callback);
    _requireAmount = requireAmount;
    _callback = std::move(callback);
    auto rules = UserService();
    _price = rules ? rules->GetMapPiecePurchaseGem(requireAmount) : 0;
}

void PurchaseMapPiecePanelView::OnBuyButtonClick() {
    auto* views = ViewManager();
    if (!views) return;
    engine::Ref<PurchaseMapPiecePanelView> self(this);
    const int price = _price;
    const int amount = _requireAmount;
    views->CheckCanSpendCurrency(std::string(CurrencyType::Gem), price, [self, price, amount] {
        if (!self) return;
        auto callback = self->_callback;
        self->Close();
        if (auto rules = self->UserService()) {
            rules->SpendGem(price);
            rules->EarnMapPiece(amount);
        }
        if (callback) callback();
    });
}

}  // namespace kvx
