#pragma once
// Map 2's digger: a reward building of three hits with the same three-stage look as map 1's blacksmith
// (stage 1 at hit count 0, stage 2 at 1, stage 3 at 2; "State2To3" into stage 3, "State3Collect" only
// when paid from stage 3; a count of 3 or more keeps the look).

#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/RewardNodeView.h"

namespace kvx {

class Map2Digger : public RewardNodeView {
    QV_COMPONENT(Map2Digger)

public:
    void UpdateNodeAppearance(bool animate) override;
};

}  // namespace kvx
