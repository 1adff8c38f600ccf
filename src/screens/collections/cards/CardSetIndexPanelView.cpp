#include "screens/collections/cards/CardSetIndexPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(CardSetIndexPanelView) {
    QV_BASE(BaseStopTimePanelView);
}

void CardSetIndexPanelView::Init() {
    Show();
    LogCall("CardSetIndexPanelView.Init");
}

}  // namespace kvx
