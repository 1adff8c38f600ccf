#include "screens/collections/chests/ChestDetailPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(ChestDetailPanelView) {
    QV_BASE(BasePanelView);
}

void ChestDetailPanelView::Init(std::shared_ptr<StoreProduct> storeProduct, std::shared_ptr<Chest> chest, bool canPurchase) {
    Show();
    LogCall("ChestDetailPanelView.Init", storeProduct, chest, canPurchase);
}

}  // namespace kvx
