#include "ui/tutorial/TutorialListView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(TutorialListView) {
    QV_BASE(BaseUIView);
}

void TutorialListView::Init() {
    LogCall("TutorialListView.Init");
}

}  // namespace kvx
