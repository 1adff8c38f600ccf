#pragma once
// The player's level and skill timers of one pet.

#include "data/entities/PlayerColumns.h"
#include "data/entities/Records.h"

#include <memory>

namespace kvx {

class UserPet final : public UserPetColumns {
    using Self = UserPet;

    // Game time of the last one-second step of this pet.
    KVX_PROPERTY(float, LastUpdateTime)
    KVX_PROPERTY(std::shared_ptr<::kvx::Pet>, Pet)
    // The level row of the current level; none for a pet at level 0 (not owned).
    KVX_PROPERTY(std::shared_ptr<::kvx::PetLevel>, CurrentPetLevel)
    // The level row of level + 1; none at the top level.
    KVX_PROPERTY(std::shared_ptr<::kvx::PetLevel>, NextPetLevel)
    // The active skill or the feed cooldown is running.
    KVX_NOTIFY_PROPERTY(bool, IsActive)
};

}  // namespace kvx
