#pragma once
// The offer to log in with the social network, from the map screen. For now it shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class FBConnectPanelView : public BasePanelView {
    QV_COMPONENT(FBConnectPanelView)

public:
    // Shows the panel.
    void Init(bool fromEmptyEnergy);
};

}  // namespace kvx
