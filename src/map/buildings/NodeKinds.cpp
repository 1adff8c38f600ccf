// The building kinds the board tells apart, in their first form.
#include "map/buildings/DropRewardNodeView.h"
#include "map/buildings/DungeonNodeView.h"
#include "map/buildings/GroupToggleNodeView.h"
#include "map/buildings/MultiplierNodeView.h"

namespace kvx {

QV_DEFINE_COMPONENT(MultiplierNodeView) { QV_BASE(BaseNodeView); }
QV_DEFINE_COMPONENT(GroupToggleNodeView) { QV_BASE(BaseNodeView); }
QV_DEFINE_COMPONENT(DropRewardNodeView) { QV_BASE(BaseNodeView); }
QV_DEFINE_COMPONENT(DungeonNodeView) { QV_BASE(BaseNodeView); }

// Clears the flag first, so a look that depends on it is updated from the new state, without
// animation.
void MultiplierNodeView::ResetToggleState() {
    _toggleOn = false;
    UpdateNodeAppearance(false);
}

// Overwrites both flags whatever the last deal left: passing true gives ToggleOn false and
// HasReward true before the look is updated.
void GroupToggleNodeView::ResetToggleState(bool hasReward) {
    ToggleOn = false;
    HasReward = hasReward;
    UpdateNodeAppearance(false);
}

}  // namespace kvx
