#include "screens/collections/store/MultiplierDetailPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(MultiplierDetailPanelView) {
    QV_BASE(BasePanelView);
}

void MultiplierDetailPanelView::Init(const std::string& rewardType, int duration) {
    Show();
    LogCall("MultiplierDetailPanelView.Init", rewardType, duration);
}

}  // namespace kvx
