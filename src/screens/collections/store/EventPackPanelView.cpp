#include "screens/collections/store/EventPackPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(EventPackPanelView) {
    QV_BASE(BasePanelView);
}

void EventPackPanelView::Init(const std::vector<Reward>& rewardList, bool pauseGame, std::function<void()> callback) {
    LogCall("EventPackPanelView.Init", static_cast<int>(rewardList.size()), pauseGame, callback);
    if (callback) callback();
}

}  // namespace kvx
