#include "screens/collections/cards/CardSetPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(CardSetPanelView) {
    QV_BASE(BasePanelView);
}

void CardSetPanelView::Init(std::shared_ptr<CardSet> cardSet) {
    Show();
    LogCall("CardSetPanelView.Init", cardSet);
}

}  // namespace kvx
