#pragma once
// The map screen's left menu (a stop-time panel). For now it shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class LeftMenuPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(LeftMenuPanelView)

public:
    // Shows the panel.
    void Init();
};

}  // namespace kvx
