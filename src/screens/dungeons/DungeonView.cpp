#include "screens/dungeons/DungeonView.h"

#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(DungeonView) { QV_BASE(BaseView); }

void DungeonView::Init(DungeonControllerView* dungeonControllerView, int mapId) {
    LogCall("DungeonView.Init", dungeonControllerView ? "controller" : "none", mapId);
}

}  // namespace kvx
