#include "screens/dungeons/DungeonPanelView.h"

#include "ui/ViewManager.h"
#include "ui/base/CallLog.h"

namespace kvx {

QV_DEFINE_COMPONENT(DungeonPanelView) {
    QV_BASE(BasePanelView);
    QV_METHOD(OnQuitButtonClick);
}

void DungeonPanelView::Init(int mapId) {
    Show();
    auto* views = ViewManager();
    LogCall("DungeonPanelView.Init", mapId, views ? views->ForcedResultCrown : -1);
}

void DungeonPanelView::OnQuitButtonClick() {
    if (auto* views = ViewManager()) views->CloseDungeon();
}

}  // namespace kvx
