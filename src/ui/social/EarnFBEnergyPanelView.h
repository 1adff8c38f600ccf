#pragma once
// The reward of the first social login (a stop-time panel). For now it shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class EarnFBEnergyPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(EarnFBEnergyPanelView)

public:
    // Shows the panel.
    void Init();
};

}  // namespace kvx
