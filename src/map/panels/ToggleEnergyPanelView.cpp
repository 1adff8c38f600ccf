/*
 * Shows the launch-energy panel, then logs the call; Init takes no starting state.
 */
#include "map/panels/ToggleEnergyPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(ToggleEnergyPanelView) {
    QV_BASE(BaseStopTimePanelView);
}

void ToggleEnergyPanelView::Init() {
    Show();
    LogCall("ToggleEnergyPanelView.Init");
}

}  // namespace kvx
