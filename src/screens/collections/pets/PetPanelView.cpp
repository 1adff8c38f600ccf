#include "screens/collections/pets/PetPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(PetPanelView) {
    QV_BASE(BaseStopTimePanelView);
}

void PetPanelView::Init(int petId) {
    Show();
    LogCall("PetPanelView.Init", petId);
}

void PetPanelView::UpdateFeedButton() {
    LogCall("PetPanelView.UpdateFeedButton");
}

}  // namespace kvx
