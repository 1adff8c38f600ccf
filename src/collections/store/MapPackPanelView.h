#pragma once
// The offer of a map pack, made once per product from its template (a stop-time panel). For now it shows
// and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class MapPackPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(MapPackPanelView)

public:
    // Shows the panel.
    void Init(int storeProductId);
};

}  // namespace kvx
