#pragma once
// Map 1's blacksmith: a reward building of three hits whose look shows how far it is charged: stage 1 at
// hit count 0, stage 2 at 1, stage 3 at 2. It has no transition from stage 1 to 2, and plays its collect
// animation only when the reward is paid from stage 3; a count of 3 or more keeps the look.

#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/RewardNodeView.h"

namespace kvx {

class Map1Blacksmith : public RewardNodeView {
    QV_COMPONENT(Map1Blacksmith)

public:
    void UpdateNodeAppearance(bool animate) override;
};

}  // namespace kvx
