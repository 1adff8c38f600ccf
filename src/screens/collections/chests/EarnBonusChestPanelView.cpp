#include "screens/collections/chests/EarnBonusChestPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(EarnBonusChestPanelView) {
    QV_BASE(BasePanelView);
}

void EarnBonusChestPanelView::Init(std::shared_ptr<ChestInfo> chestInfo, std::function<void()> callback) {
    LogCall("EarnBonusChestPanelView.Init", chestInfo, callback);
    if (callback) callback();
}

}  // namespace kvx
