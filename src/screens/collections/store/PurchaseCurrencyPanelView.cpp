#include "screens/collections/store/PurchaseCurrencyPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(PurchaseCurrencyPanelView) {
    QV_BASE(BasePanelView);
}

void PurchaseCurrencyPanelView::Init(const std::string& currencyType, int amount) {
    Show();
    LogCall("PurchaseCurrencyPanelView.Init", currencyType, amount);
}

}  // namespace kvx
