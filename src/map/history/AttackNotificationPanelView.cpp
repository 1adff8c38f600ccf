/*
 * Logs the notice and runs its callback before Init returns. An empty callback is skipped, since
 * calling one would throw.
 */
#include "map/history/AttackNotificationPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(AttackNotificationPanelView) {
    QV_BASE(BaseStopTimePanelView);
}

void AttackNotificationPanelView::Init(std::function<void()> callback) {
    LogCall("AttackNotificationPanelView.Init", callback);
    if (callback) callback();
}

}  // namespace kvx
