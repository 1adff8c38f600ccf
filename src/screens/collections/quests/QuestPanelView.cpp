#include "screens/collections/quests/QuestPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(QuestPanelView) {
    QV_BASE(BasePanelView);
}

void QuestPanelView::Init() {
    Show();
    LogCall("QuestPanelView.Init");
}

}  // namespace kvx
