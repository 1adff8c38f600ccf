#pragma once
// The building upgrade panel of the map scene (a stop-time panel). For now it shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class UpgradeNodePanelView : public BaseStopTimePanelView {
    QV_COMPONENT(UpgradeNodePanelView)

public:
    // Shows the panel.
    void Init(int mapId);
};

}  // namespace kvx
