/*
 * Init shows the panel, then logs the product id it was given; closing is left to the base panel.
 */
#include "collections/store/StarterPackPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(StarterPackPanelView) {
    QV_BASE(BaseStopTimePanelView);
}

void StarterPackPanelView::Init(int storeProductId) {
    Show();
    LogCall("StarterPackPanelView.Init", storeProductId);
}

}  // namespace kvx
