// The map screen's hints that follow tutorial steps and their skips. They are not built yet: each says it
// was called.
#include "map/MapPanelView.h"
#include "ui/base/CallLog.h"

namespace kvx {

void MapPanelView::CheckShowUIHint(float delay) { LogCall("MapPanelView.CheckShowUIHint", delay); }

void MapPanelView::CheckHideLaunchHint() { LogCall("MapPanelView.CheckHideLaunchHint"); }

void MapPanelView::CheckShowAutoShootHint() { LogCall("MapPanelView.CheckShowAutoShootHint"); }

}  // namespace kvx
