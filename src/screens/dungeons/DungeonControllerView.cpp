#include "screens/dungeons/DungeonControllerView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(DungeonControllerView) {
    QV_BASE(BaseView);
}

void DungeonControllerView::Init() {
    LogCall("DungeonControllerView.Init");
}

}  // namespace kvx
