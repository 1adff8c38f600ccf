#include "devtools/checks/DungeonLevels.h"

#include "data/orm/SQLiteConnection.h"
#include "data/orm/SQLiteException.h"

#include <charconv>

namespace kvx {

namespace {

constexpr std::string_view kScenePrefix = "Dungeon_";
constexpr int kReadOnly = 0x1;  // SQLITE_OPEN_READONLY

}  // namespace

std::optional<std::map<int, std::vector<int>>> ReadDungeonLevels(const std::filesystem::path& configFile) {
    std::error_code ec;
    if (configFile.empty() || !std::filesystem::is_regular_file(configFile, ec)) return std::nullopt;
    std::map<int, std::vector<int>> levels;
    try {
        tavro::SQLiteConnection config(configFile.string(), kReadOnly);
        config.Query("SELECT map_id, \"level\" FROM dungeon_config ORDER BY map_id, \"level\"", [&](const auto& row) {
            levels[static_cast<int>(row.ColumnInt64(0))].push_back(static_cast<int>(row.ColumnInt64(1)));
        });
    } catch (const tavro::SQLiteException&) {
        return std::nullopt;  // the configuration check reports it
    }
    return levels;
}

std::optional<int> MapOfDungeonScene(std::string_view scene) {
    if (!scene.starts_with(kScenePrefix)) return std::nullopt;
    scene.remove_prefix(kScenePrefix.size());
    int map = 0;
    const auto [end, error] = std::from_chars(scene.data(), scene.data() + scene.size(), map);
    if (error != std::errc() || end != scene.data() + scene.size()) return std::nullopt;
    return map;
}

std::vector<int> DungeonLevelsOf(const std::optional<std::map<int, std::vector<int>>>& levels, int map) {
    if (!levels) return {1, 2, 3};
    const auto found = levels->find(map);
    return found == levels->end() ? std::vector<int>{} : found->second;
}

}  // namespace kvx
