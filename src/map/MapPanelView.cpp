#include "map/MapPanelView.h"

#include "engine/core/TypeRegistry.h"
#include "ui/ViewManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(MapPanelView) {}

void MapPanelView::UpdateAutoLaunch(bool autoLaunch) {
    if (auto views = viewManager_.Get()) views->SetMapAutoLaunch(autoLaunch);
    launchButtonLabel_ = autoLaunch ? kLaunchLabelPressed : kLaunchLabelReleased;
    if (!autoLaunch) holdTime_ = 0;
}

}  // namespace kvx
