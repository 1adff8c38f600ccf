#pragma once
// The offer of a follow-up pack, in the main scene (a stop-time panel). Its close lets the map screen go
// on with its popups. For now it shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class FollowUpPackPanelView : public BaseStopTimePanelView {
    QV_COMPONENT(FollowUpPackPanelView)

public:
    // Shows the panel.
    void Init(int storeProductId);
    void Close() override;
};

}  // namespace kvx
