/*
 * Shows the map selector first, then logs the completed map's id it was given.
 */
#include "map/panels/SelectMapPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(SelectMapPanelView) {
    QV_BASE(BaseStopTimePanelView);
}

void SelectMapPanelView::Init(int completeMapId) {
    Show();
    LogCall("SelectMapPanelView.Init", completeMapId);
}

}  // namespace kvx
