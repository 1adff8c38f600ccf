#pragma once
// The panel of the daily spin board. For now it shows, says which slot pocket a ball reached, and its
// close button leaves the daily spin for the map.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class DailySpinPanelView : public BasePanelView {
    QV_COMPONENT(DailySpinPanelView)

public:
    // Shows the panel.
    void Init();
    // A ball reached slot pocket `index` (1-based).
    void BallReachSlotIndexZone(int index);
    // Leaves the daily spin (through the view manager, which unloads the scene).
    void OnCloseButtonClick() override;
};

}  // namespace kvx
