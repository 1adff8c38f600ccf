/*
 * Shows the upgrade panel and logs the map id, which has no other use here.
 */
#include "map/panels/UpgradeNodePanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(UpgradeNodePanelView) {
    QV_BASE(BaseStopTimePanelView);
}

void UpgradeNodePanelView::Init(int mapId) {
    Show();
    LogCall("UpgradeNodePanelView.Init", mapId);
}

}  // namespace kvx
