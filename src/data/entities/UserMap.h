#pragma once
// The player's state on one map.

#include "data/entities/PlayerColumns.h"
#include "data/entities/Records.h"

#include <memory>

namespace kvx {

class UserMap final : public UserMapColumns {
    using Self = UserMap;

    KVX_PROPERTY(std::shared_ptr<::kvx::Map>, Map)
    // The dungeon of the map at the dungeon building's level minus 1.
    KVX_PROPERTY(std::shared_ptr<::kvx::DungeonConfig>, DungeonConfig)
    // The experience of the complete map: UnlockExp of every level of every building.
    KVX_PROPERTY(int, TotalMapExp)
};

}  // namespace kvx
