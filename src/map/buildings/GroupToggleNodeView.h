#pragma once
// A member of a toggle group, whose rewards the board deals (GroupToggleNodeConfig). For now a plain
// building that keeps the two flags the board reads and the deal it is given.

#include "engine/core/TypeRegistry.h"
#include "map/buildings/BaseNodeView.h"

namespace kvx {

class GroupToggleNodeView : public BaseNodeView {
    QV_COMPONENT(GroupToggleNodeView)

public:
    // Switched on by a hit in the current deal.
    bool ToggleOn = false;
    // Holds a reward in the current deal.
    bool HasReward = false;

    // Re-armed for a new deal.
    virtual void ResetToggleState(bool hasReward);
};

}  // namespace kvx
