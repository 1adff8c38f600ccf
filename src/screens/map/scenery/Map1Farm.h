#pragma once
// Map 1's farm: a reward building of three hits whose look shows how far it is charged (stage 1 at hit
// count 0, stage 2 at 1, stage 3 at 2), with a transition into every stage and its collect animation at
// every payment; a count of 3 or more keeps the look.

#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/RewardNodeView.h"

namespace kvx {

class Map1Farm : public RewardNodeView {
    QV_COMPONENT(Map1Farm)

public:
    void UpdateNodeAppearance(bool animate) override;
};

}  // namespace kvx
