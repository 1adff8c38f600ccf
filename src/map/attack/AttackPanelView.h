#pragma once
// The panel of the attack mode. Its entrance uncovers the screen (the view manager leaves the attack's
// transition to it). For now it shows the target, and its confirm button leaves the mode.

#include "engine/core/TypeRegistry.h"
#include "rules/InfoRecords.h"
#include "ui/base/BasePanelView.h"

#include <memory>

namespace kvx {

class AttackPanelView : public BasePanelView {
    QV_COMPONENT(AttackPanelView)

public:
    // Shows the panel, then the overlay's transition out.
    void Init(std::shared_ptr<AttackMapInfo> attackMapInfo);
    // Leaves the attack mode for the map.
    void OnConfirmButtonClick();
};

}  // namespace kvx
