/*
 * Init shows the panel and logs the product id; Close runs the base close first, then calls the
 * map panel's popup check if that panel can be reached.
 */
#include "collections/store/FollowUpPackPanelView.h"

#include "map/MapPanelView.h"
#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(FollowUpPackPanelView) { QV_BASE(BaseStopTimePanelView); }

void FollowUpPackPanelView::Init(int storeProductId) {
    Show();
    LogCall("FollowUpPackPanelView.Init", storeProductId);
}

void FollowUpPackPanelView::Close() {
    BaseStopTimePanelView::Close();
    if (auto* views = ViewManager(); views && views->MapPanelView) views->MapPanelView->CheckShowNormalPopup();
}

}  // namespace kvx
