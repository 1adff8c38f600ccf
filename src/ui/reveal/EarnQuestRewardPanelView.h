#pragma once
// The reveal of a quest level's reward. For now a panel of the main scene that shows and closes.

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class EarnQuestRewardPanelView : public BasePanelView {
    QV_COMPONENT(EarnQuestRewardPanelView)

public:
};

}  // namespace kvx
