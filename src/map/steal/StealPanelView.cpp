/*
 * Shows the steal panel, logs the coin updates and lets the confirm button end the mode through
 * the view manager.
 */
#include "map/steal/StealPanelView.h"

#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(StealPanelView) {
    QV_BASE(BasePanelView);
    QV_METHOD(OnConfirmButtonClick);
}

void StealPanelView::Init(std::shared_ptr<StealMapInfo> stealMapInfo) {
    Show();
    LogCall("StealPanelView.Init", stealMapInfo);
}

void StealPanelView::UpdateCurrentStealCoin() { LogCall("StealPanelView.UpdateCurrentStealCoin"); }

void StealPanelView::OnConfirmButtonClick() {
    // Without a view manager the click does nothing.
    if (auto* views = ViewManager()) views->CloseStealMap();
}

}  // namespace kvx
