#pragma once
// The reward cart: a reward building that rides a moving group of its board and carries at most one
// reward at a time. The board loads or unloads it (UpdateHasReward); its move animation shows the load
// ("MoveWithReward", "MoveBackWithReward" while loaded, "Move", "MoveBack" when empty; "Back" while it
// climbs). A loaded cart pays at its next hit when that hit completes its node's count; an empty cart,
// or one whose node needs more hits, counts nothing.
//
// A damaged cart keeps the move animation it last played and its direction; once repaired it plays
// the move animation of that direction again.

#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/RewardNodeView.h"

namespace kvx {

class EarnOnceRewardNodeView : public RewardNodeView {
    QV_COMPONENT(EarnOnceRewardNodeView)

public:
    // The base's; a repair (a change notice) then resumes the move animation in the stored direction.
    void OnNeedRepairChanged(bool changeState) override;
    // While the node needs repair nothing changes, not even the direction.
    void PlayMoveAnimation(bool back) override;
    void CheckEarnReward() override;

    // Loads (true) or unloads the cart; the load shows at once.
    void UpdateHasReward(bool hasReward);

    bool HasReward() const { return _hasReward; }
    bool Back() const { return _back; }

private:
    bool _hasReward = false;
    bool _back = false;  // the direction of the last move animation: true while it climbs
};

}  // namespace kvx
