/*
 * Init shows the panel, then logs the requested store type; closing is left to the base panel.
 */
#include "collections/store/StoreProductPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(StoreProductPanelView) {
    QV_BASE(BaseStopTimePanelView);
}

void StoreProductPanelView::Init(const std::string& storeType) {
    Show();
    LogCall("StoreProductPanelView.Init", storeType);
}

}  // namespace kvx
