// The map screen's calls that follow tutorial steps and their skips. Their screens are not built yet:
// each says it was called.
#include "map/MapPanelView.h"
#include "ui/base/CallLog.h"

namespace kvx {

void MapPanelView::CheckShowUIHint(float delay) { LogCall("MapPanelView.CheckShowUIHint", delay); }

void MapPanelView::CheckHideLaunchHint() { LogCall("MapPanelView.CheckHideLaunchHint"); }

void MapPanelView::CheckShowAutoShootHint() { LogCall("MapPanelView.CheckShowAutoShootHint"); }

void MapPanelView::UpdateLeftMenuButton() { LogCall("MapPanelView.UpdateLeftMenuButton"); }

}  // namespace kvx
