/*
 * Pairs each built dungeon scene with the levels its boss records are checked for. ReadLevels
 * groups the configuration's level numbers by map, MapOfScene takes the map number from the scene
 * name, and DungeonScenesWithLevels joins the two. The results point into the caller's `files`,
 * which must stay alive and unmoved while they are used.
 */
#include "devtools/checks/DungeonLevels.h"

#include "data/orm/SQLiteConnection.h"
#include "data/orm/SQLiteException.h"

#include <charconv>
#include <map>
#include <optional>
#include <string_view>

namespace kvx {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kScenePrefix = "Dungeon_";
constexpr int kReadOnly = 0x1;  // SQLITE_OPEN_READONLY

// The dungeon levels of each map in the configuration; none when it cannot be read.
std::optional<std::map<int, std::vector<int>>> ReadLevels(const fs::path& configFile) {
    std::error_code ec;
    if (configFile.empty() || !fs::is_regular_file(configFile, ec)) return std::nullopt;
    std::map<int, std::vector<int>> levels;
    try {
        tavro::SQLiteConnection config(configFile.string(), kReadOnly);
        // Rows (1,1), (1,2) and (2,1) become map 1 with levels 1 and 2, and map 2 with level 1.
        config.Query("SELECT map_id, \"level\" FROM dungeon_config ORDER BY map_id, \"level\"", [&](const auto& row) {
            levels[static_cast<int>(row.ColumnInt64(0))].push_back(static_cast<int>(row.ColumnInt64(1)));
        });
    } catch (const tavro::SQLiteException&) {
        // Rows read before the failure are dropped as well, so a partly read table never passes
        // for a complete one.
        return std::nullopt;  // the configuration check reports it
    }
    return levels;
}

std::optional<int> MapOfScene(std::string_view scene) {
    if (!scene.starts_with(kScenePrefix)) return std::nullopt;
    scene.remove_prefix(kScenePrefix.size());
    int map = 0;
    const auto [end, error] = std::from_chars(scene.data(), scene.data() + scene.size(), map);
    // The number must fill the rest of the name: "Dungeon_12" gives 12, while "Dungeon_" and
    // "Dungeon_1b" give no map.
    if (error != std::errc() || end != scene.data() + scene.size()) return std::nullopt;
    return map;
}

}  // namespace

std::vector<DungeonSceneLevels> DungeonScenesWithLevels(const std::vector<DungeonCheckFile>& files,
                                                        const fs::path& configFile) {
    std::vector<DungeonSceneLevels> scenes;
    const auto levels = ReadLevels(configFile);
    for (const auto& f : files) {
        const auto map = MapOfScene(f.scene);
        if (!map) continue;
        std::vector<int> mapLevels{1, 2, 3};
        if (levels) {
            const auto found = levels->find(*map);
            // A map missing from a readable configuration gets no levels instead of the default
            // three. Its scene is still returned, so checks that do not depend on a level can run
            // on it.
            mapLevels = found == levels->end() ? std::vector<int>{} : found->second;
        }
        scenes.push_back({&f, *map, std::move(mapLevels)});
    }
    return scenes;
}

}  // namespace kvx
