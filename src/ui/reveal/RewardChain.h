#pragma once
// The reveal chain after a reward panel: rewards that a caller has granted are shown in a reward panel,
// and its close hands on to the chests among them, then to the pet, then ends.
//
// - Every chest of the list is opened, in list order, one chest panel after another: each chest is
//   opened by the rules (UserService.EarnChest(id, 0): its cards are drawn then) when its panel opens.
//   A chest the rules answer null for (they logged why) is skipped. The last chest's panel is given the
//   pet, so it opens the pet reveal itself, or ends the chain in its own way.
// - Only the first pet is revealed (the rules granted every pet of the list already).
// - The end: the backdrop closed, the time scale back to 1 when the chain stopped it, the map screen
//   (while it is up and its pet panel is not shown) asked for its earn-card tutorial, and the callback.
// `PauseGame` and `Callback` travel along unchanged; the callback runs once, at the very end.

#include "data/entities/Records.h"

#include <functional>
#include <memory>
#include <vector>

namespace kvx {

class ViewManager;

struct RewardChain {
    std::vector<int> ChestIds;  // reward reference ids, in list order
    int PetId = 0;              // the first pet's id; 0 for none
    bool PauseGame = false;
    std::function<void()> Callback;

    // The chests and the first pet of `rewards`.
    static RewardChain Of(const std::vector<std::shared_ptr<Reward>>& rewards, bool pauseGame,
                          std::function<void()> callback);
};

// Opens the next chest of `chain` (skipping those the rules cannot open), or else reveals its pet, or
// else ends it.
void RunRewardChain(ViewManager& views, RewardChain chain);

// The backdrop closed (when there is one) and the time scale back to 1 when the chain stopped it.
void CloseRewardBackdrop(ViewManager* views, bool pauseGame);

}  // namespace kvx
