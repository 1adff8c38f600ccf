#include "ui/menu/LeftMenuPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(LeftMenuPanelView) {
    QV_BASE(BaseStopTimePanelView);
}

void LeftMenuPanelView::Init() {
    Show();
    LogCall("LeftMenuPanelView.Init");
}

}  // namespace kvx
