#pragma once
// The dim backdrop shared by the reward reveal panels: the first panel of a reveal chain brings it up
// and the last one closes it (so does leaving a dungeon).

#include "engine/core/TypeRegistry.h"
#include "ui/base/BasePanelView.h"

namespace kvx {

class RewardBackgroundView : public BasePanelView {
    QV_COMPONENT(RewardBackgroundView)

public:
    // Shows the backdrop unless it is up already.
    void CheckInit();
};

}  // namespace kvx
