/*
 * Picks a scenery building's looping look from its board, its repair need and changeState, and
 * reports the pick to the caller.
 */
#include "screens/map/scenery/SceneryLooks.h"

#include "data/entities/Entities.h"
#include "screens/map/buildings/BaseNodeView.h"

namespace kvx {

bool PlaySceneryDamageLook(BaseNodeView& view, bool changeState) {
    const bool damaged = view.OnOwnMap() && view.UserNode && view.UserNode->NeedRepair() && !changeState;
    if (view.NodeAnimator)
        view.NodeAnimator->PlayAnimation(damaged ? std::string_view(view.DamagedAnimation) : NodeAnimationType::State1,
                                         true);
    // The answer does not depend on NodeAnimator being set.
    return damaged;
}

}  // namespace kvx
