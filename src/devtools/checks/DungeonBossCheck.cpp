#include "devtools/checks/DungeonBossCheck.h"

#include "data/orm/SQLiteConnection.h"
#include "data/orm/SQLiteException.h"
#include "engine/anim/SkeletonComponent.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Resources.h"
#include "ui/pool/SpawnPoolManager.h"

#include <charconv>

namespace kvx {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kScenePrefix = "Dungeon_";
constexpr int kReadOnly = 0x1;  // SQLITE_OPEN_READONLY

std::optional<int> MapOfScene(std::string_view scene) {
    if (!scene.starts_with(kScenePrefix)) return std::nullopt;
    scene.remove_prefix(kScenePrefix.size());
    int map = 0;
    const auto [end, error] = std::from_chars(scene.data(), scene.data() + scene.size(), map);
    if (error != std::errc() || end != scene.data() + scene.size()) return std::nullopt;
    return map;
}

}  // namespace

DungeonLevels ReadDungeonLevels(const fs::path& configFile) {
    std::error_code ec;
    if (configFile.empty() || !fs::is_regular_file(configFile, ec)) return std::nullopt;
    std::map<int, std::vector<int>> levels;
    try {
        tavro::SQLiteConnection config(configFile.string(), kReadOnly);
        config.Query("SELECT map_id, \"level\" FROM dungeon_config ORDER BY map_id, \"level\"", [&](const auto& row) {
            levels[static_cast<int>(row.ColumnInt64(0))].push_back(static_cast<int>(row.ColumnInt64(1)));
        });
    } catch (const tavro::SQLiteException&) {
        return std::nullopt;
    }
    return levels;
}

std::optional<std::vector<int>> DungeonSceneLevels(const DungeonCheckFile& f, const DungeonLevels& levels) {
    const auto map = MapOfScene(f.scene);
    if (!map) return std::nullopt;
    if (!levels) return std::vector<int>{1, 2, 3};
    const auto found = levels->find(*map);
    return found == levels->end() ? std::vector<int>{} : found->second;
}

const engine::ObjectPool* WorldPoolOf(const DungeonCheckFile& f) {
    const engine::ObjectPool* pool = nullptr;
    for (const auto& root : *f.roots)
        for (const auto* manager : root->GetComponentsInChildren<SpawnPoolManager>(true)) {
            if (dynamic_cast<const UISpawnPoolManager*>(manager)) continue;
            for (const auto& other : *f.roots)
                for (const auto* candidate : other->GetComponentsInChildren<engine::ObjectPool>(true))
                    if (candidate->PoolName() == manager->PoolName) pool = candidate;
        }
    return pool;
}

void CheckSkeletonAnimations(engine::Resources& resources, const std::string& where, const engine::GameObject& object,
                             std::initializer_list<std::string_view> names, std::vector<std::string>& problems) {
    const auto* skeleton = object.GetComponent<engine::SkeletonComponent>();
    auto text = skeleton ? resources.ReadFile(skeleton->skeletonDataPath + ".json") : std::nullopt;
    auto data = text ? engine::SkeletonData::Parse(*text, skeleton->skeletonDataPath) : nullptr;
    if (!data) {
        problems.push_back(fmt::format("{}: {} has no skeleton data of its own", where, object.Path()));
        return;
    }
    for (std::string_view name : names)
        if (!data->HasAnimation(std::string(name)))
            problems.push_back(fmt::format("{}: {}: skeleton \"{}\" has no animation \"{}\"", where, object.Path(),
                                           skeleton->skeletonDataPath, name));
}

const engine::GameObject* PoolTemplate(const engine::ObjectPool& pool, std::string_view name, const std::string& where,
                                       std::vector<std::string>& problems) {
    for (const auto& object : pool.templates)
        if (object && object->Name() == name) return object.Get();
    problems.push_back(fmt::format("{}: the world pool \"{}\" has no template \"{}\"", where, pool.PoolName(), name));
    return nullptr;
}

}  // namespace kvx
