#pragma once
// The dungeon levels that the dungeon check holds each boss's records to (Dungeon1Check.h,
// Dungeon3Check.h): for every built scene "Dungeon_<map>" of the scene list, the levels that map's
// dungeon_config has (levels 1 to 3 when the configuration cannot be read, which the configuration
// check reports), and the record of a level in a boss's list of level records.

#include "devtools/checks/DungeonCheck.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace kvx {

struct DungeonSceneLevels {
    const DungeonCheckFile* file = nullptr;
    int map = 0;
    std::vector<int> levels;
};

std::vector<DungeonSceneLevels> DungeonScenesWithLevels(const std::vector<DungeonCheckFile>& files,
                                                        const std::filesystem::path& configFile);

// The record of `level` (from 1) in `list`; null when the list has none.
template <class R>
const R* LevelRecord(const std::vector<R>& list, int level) {
    return level >= 1 && static_cast<std::size_t>(level) <= list.size() ? &list[static_cast<std::size_t>(level - 1)]
                                                                        : nullptr;
}

}  // namespace kvx
