#pragma once
// The launch-energy panel of the map scene (a stop-time panel). For now it shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class ToggleEnergyPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(ToggleEnergyPanelView)

public:
    // Shows the panel.
    void Init();
};

}  // namespace kvx
