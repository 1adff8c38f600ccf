/*
 * Init shows the panel, then logs the call; closing is left to the base panel.
 */
#include "collections/store/PurchaseEnergyPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(PurchaseEnergyPanelView) {
    QV_BASE(BaseStopTimePanelView);
}

void PurchaseEnergyPanelView::Init() {
    Show();
    LogCall("PurchaseEnergyPanelView.Init");
}

}  // namespace kvx
