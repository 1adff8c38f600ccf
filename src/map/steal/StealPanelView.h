#pragma once
// The panel of the steal mode over the steal target's board. For now it shows the target, and its
// confirm button leaves the mode.

#include "engine/core/TypeRegistry.h"
#include "rules/InfoRecords.h"
#include "ui/base/BasePanelView.h"

#include <memory>

namespace kvx {

class StealPanelView : public BasePanelView {
    QV_COMPONENT(StealPanelView)

public:
    // Shows the panel.
    void Init(std::shared_ptr<StealMapInfo> stealMapInfo);
    // A building was stolen from: the coins taken so far.
    void UpdateCurrentStealCoin();
    // Leaves the steal mode.
    void OnConfirmButtonClick();
};

}  // namespace kvx
