#pragma once
// The draw cycle of one card rarity.

#include "data/entities/PlayerColumns.h"
#include "data/entities/Records.h"

#include <memory>

namespace kvx {

class UserCardRarity final : public UserCardRarityColumns {
    using Self = UserCardRarity;

    // The cycle length, from the general configuration "Rarity{n}LowRateGroupIndexCount".
    KVX_PROPERTY(int, IndexCount)
};

}  // namespace kvx
