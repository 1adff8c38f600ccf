#pragma once
// The map selector of the map scene (a stop-time panel). For now it shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class SelectMapPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(SelectMapPanelView)

public:
    // Shows the panel.
    void Init(int completeMapId);
};

}  // namespace kvx
