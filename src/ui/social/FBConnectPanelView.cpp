#include "ui/social/FBConnectPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(FBConnectPanelView) {
    QV_BASE(BasePanelView);
}

void FBConnectPanelView::Init(bool fromEmptyEnergy) {
    Show();
    LogCall("FBConnectPanelView.Init", fromEmptyEnergy);
}

}  // namespace kvx
