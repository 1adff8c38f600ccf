/*
 * Logs the call, then runs the callback if there is one, all without showing the panel.
 */
#include "map/history/HistoryPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(HistoryPanelView) {
    QV_BASE(BaseStopTimePanelView);
}

void HistoryPanelView::Init(std::function<void()> callback) {
    LogCall("HistoryPanelView.Init", callback);
    if (callback) callback();
}

}  // namespace kvx
