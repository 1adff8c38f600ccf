#pragma once
// The out-of-energy offer of the map scene (a stop-time panel). For now it shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class PurchaseEnergyPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(PurchaseEnergyPanelView)

public:
    // Shows the panel.
    void Init();
};

}  // namespace kvx
