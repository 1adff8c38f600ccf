#pragma once
// The store, in the main scene (a stop-time panel), opened on a tab ("Coin", "Gem", "Energy", ...). For
// now it shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

#include <string>

namespace kvx {

class StoreProductPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(StoreProductPanelView)

public:
    // Shows the panel.
    void Init(const std::string& storeType);
};

}  // namespace kvx
