#include "screens/collections/dailyspin/DailySpinPanelView.h"

#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(DailySpinPanelView) { QV_BASE(BasePanelView); }

void DailySpinPanelView::Init() {
    Show();
    LogCall("DailySpinPanelView.Init");
}

void DailySpinPanelView::BallReachSlotIndexZone(int index) {
    LogCall("DailySpinPanelView.BallReachSlotIndexZone", index);
}

void DailySpinPanelView::OnCloseButtonClick() {
    if (auto* views = ViewManager()) views->CloseDailySpin();
}

}  // namespace kvx
