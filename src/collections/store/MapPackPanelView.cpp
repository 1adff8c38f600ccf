/*
 * Init shows the panel, then logs the product id; closing is left to the base panel.
 */
#include "collections/store/MapPackPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(MapPackPanelView) {
    QV_BASE(BaseStopTimePanelView);
}

void MapPackPanelView::Init(int storeProductId) {
    Show();
    LogCall("MapPackPanelView.Init", storeProductId);
}

}  // namespace kvx
