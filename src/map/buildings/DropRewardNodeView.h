#pragma once
// The coin-dropping walker. For now a plain building with the two steps the board and the
// upgrade/repair sequence call, which do nothing yet.

#include "engine/core/TypeRegistry.h"
#include "map/buildings/BaseNodeView.h"

namespace kvx {

class DropRewardNodeView : public BaseNodeView {
    QV_COMPONENT(DropRewardNodeView)

public:
    // Starts the current level's walk from its first waypoint.
    virtual void InitMovePath() {}
    // One more ball's turn has ended.
    virtual void UpdateRemainTurnCount() {}
};

}  // namespace kvx
