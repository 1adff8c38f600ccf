#include "screens/collections/pets/PetDetailPanelView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(PetDetailPanelView) {
    QV_BASE(BasePanelView);
}

void PetDetailPanelView::Init(std::shared_ptr<Pet> pet) {
    Show();
    LogCall("PetDetailPanelView.Init", pet);
}

}  // namespace kvx
