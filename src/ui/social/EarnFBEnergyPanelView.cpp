#include "ui/social/EarnFBEnergyPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(EarnFBEnergyPanelView) {
    QV_BASE(BaseStopTimePanelView);
}

void EarnFBEnergyPanelView::Init() {
    Show();
    LogCall("EarnFBEnergyPanelView.Init");
}

}  // namespace kvx
