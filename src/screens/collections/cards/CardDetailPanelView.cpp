#include "screens/collections/cards/CardDetailPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(CardDetailPanelView) {
    QV_BASE(BasePanelView);
}

void CardDetailPanelView::Init(std::shared_ptr<UserCard> userCard) {
    Show();
    LogCall("CardDetailPanelView.Init", userCard);
}

}  // namespace kvx
