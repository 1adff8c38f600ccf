#pragma once
// The explanation of a prize-multiplier reward and its duration, in the main scene. For now it shows and
// closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

#include <string>

namespace kvx {

class MultiplierDetailPanelView : public BasePanelView {
    QV_COMPONENT(MultiplierDetailPanelView)

public:
    // Shows the panel.
    void Init(const std::string& rewardType, int duration);
};

}  // namespace kvx
