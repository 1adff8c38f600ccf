#pragma once
// The offer of a starter pack, made once per product from its template (a stop-time panel). For now it
// shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class StarterPackPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(StarterPackPanelView)

public:
    // Shows the panel.
    void Init(int storeProductId);
};

}  // namespace kvx
