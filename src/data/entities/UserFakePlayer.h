#pragma once
// The player's side of the simulated players: queue positions, timers and re-roll counters.

#include "data/entities/PlayerColumns.h"
#include "data/entities/Records.h"

#include <memory>

namespace kvx {

class UserFakePlayer final : public UserFakePlayerColumns {
    using Self = UserFakePlayer;

    // Game time of the last one-second step of the two timers.
    KVX_PROPERTY(float, LastUpdateTime)
};

}  // namespace kvx
