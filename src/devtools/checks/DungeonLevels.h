#pragma once
// What the boss checks of the dungeon scenes share: the map a dungeon scene belongs to ("Dungeon_<map>")
// and the dungeon levels of each map in the configuration, the levels whose records a boss must hold.

#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace kvx {

// The dungeon levels of each map in `configFile` (app.gamedata); none when it cannot be read.
std::optional<std::map<int, std::vector<int>>> ReadDungeonLevels(const std::filesystem::path& configFile);
// The map of the dungeon scene `scene` ("Dungeon_4": 4); none for another name.
std::optional<int> MapOfDungeonScene(std::string_view scene);
// The levels of `map` in `levels`; levels 1 to 3 when the configuration could not be read.
std::vector<int> DungeonLevelsOf(const std::optional<std::map<int, std::vector<int>>>& levels, int map);
// The record of `level` in a per-level list (item level - 1); null when the list has none.
template <class R>
const R* RecordOfLevel(const std::vector<R>& list, int level) {
    return level >= 1 && static_cast<std::size_t>(level) <= list.size() ? &list[static_cast<std::size_t>(level - 1)]
                                                                        : nullptr;
}

}  // namespace kvx
