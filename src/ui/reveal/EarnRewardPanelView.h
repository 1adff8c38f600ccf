#pragma once
// The reveal of rewards that a caller has already granted. For now a panel of the main scene that shows
// and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class EarnRewardPanelView : public BasePanelView {
    QV_COMPONENT(EarnRewardPanelView)

public:
};

}  // namespace kvx
