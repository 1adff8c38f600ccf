/*
 * Checks, for each Dungeon3 component and each level of its scene, whether the enemies fit the
 * booths and whether the booths can serve the bomb throwers. The entry function finds the level's
 * record and reports a missing one; otherwise the record goes through the enemy tests first and
 * then, if some enemy throws, through the booth tests. It works on the records alone and needs no
 * resources.
 */
#include "devtools/checks/Dungeon3Check.h"

#include "devtools/checks/DungeonLevels.h"
#include "engine/core/GameObject.h"
#include "screens/dungeons/dungeon3/Dungeon3.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

namespace kvx {

namespace {

// Kind 3 never counts as a thrower, nor does an entry with no enemies or no bombs.
bool Throws(const Dungeon3EnemyConfig& enemy) {
    return (enemy.EnemyId == 1 || enemy.EnemyId == 2) && enemy.EnemyCount > 0 && enemy.BombCount > 0;
}

// The points a thrower's bombs start from in `booth`: kind 1 its one spot, kind 2 its list.
std::size_t StartPoints(const Dungeon3Booth& booth, int enemyId) {
    // Every id but 1 falls through to the list, so callers filter with Throws first. Unset list
    // entries are not counted: three entries with one unset give 2.
    if (enemyId == 1) return booth.Enemy1AttackSpot ? 1 : 0;
    return static_cast<std::size_t>(std::count_if(booth.Enemy2AttackSpots.begin(), booth.Enemy2AttackSpots.end(),
                                                  [](const auto& spot) { return static_cast<bool>(spot); }));
}

void CheckLevel(const std::string& where, const Dungeon3BossConfig& config, std::vector<std::string>& problems) {
    int enemies = 0;
    for (std::size_t i = 0; i < config.EnemyConfigList.size(); ++i) {
        const auto& enemy = config.EnemyConfigList[i];
        // Negative counts are taken as 0 so that they cannot hide an excess: counts of 3, -1 and 2
        // add up to 5, not 4. This also keeps the cast to an unsigned type below from wrapping.
        enemies += std::max(enemy.EnemyCount, 0);
        if (enemy.EnemyId < 1 || enemy.EnemyId > 3)
            problems.push_back(fmt::format("{}: enemy {}: EnemyId {} is not 1 to 3", where, i + 1, enemy.EnemyId));
    }
    if (static_cast<std::size_t>(enemies) > config.BoothList.size())
        problems.push_back(fmt::format("{}: {} enemies (the sum of EnemyCount) for {} booths", where, enemies,
                                       config.BoothList.size()));
    // Bomb paths and start points matter only to throwers, so a level without one may leave them
    // unset.
    if (std::none_of(config.EnemyConfigList.begin(), config.EnemyConfigList.end(), Throws)) return;
    for (std::size_t b = 0; b < config.BoothList.size(); ++b) {
        const auto& booth = config.BoothList[b];
        if (!booth.BombSpot) {
            problems.push_back(fmt::format("{} booth {}: BombSpot: no path for the bombs", where, b + 1));
            continue;
        }
        // Each thrower is measured against each booth, not against one assigned to it. A kind 2
        // entry with BombCount 3 is reported for a booth with 2 set spots; for kind 1, any
        // BombCount above 1 is reported.
        for (const auto& enemy : config.EnemyConfigList) {
            if (!Throws(enemy)) continue;
            const std::size_t starts = StartPoints(booth, enemy.EnemyId);
            if (static_cast<std::size_t>(enemy.BombCount) > starts)
                problems.push_back(fmt::format("{} booth {}: enemy {}: BombCount {} is above its {} start points",
                                               where, b + 1, enemy.EnemyId, enemy.BombCount, starts));
        }
    }
}

}  // namespace

std::vector<std::string> CheckDungeon3(const std::vector<DungeonCheckFile>& files,
                                       const std::filesystem::path& configFile) {
    std::vector<std::string> problems;
    for (const auto& scene : DungeonScenesWithLevels(files, configFile))
        for (const auto& root : *scene.file->roots)
            for (const auto* boss : root->GetComponentsInChildren<Dungeon3>(true)) {
                const std::string where = fmt::format("{}: {} Dungeon3", scene.file->file, boss->GetGameObject().Path());
                for (int level : scene.levels) {
                    // A level without a record gives one line, with the list's size as a hint, and
                    // the remaining levels are still checked.
                    const auto* config = LevelRecord(boss->LevelBossConfigList, level);
                    if (!config)
                        problems.push_back(fmt::format("{}, level {}: no record ({} in LevelBossConfigList)", where,
                                                       level, boss->LevelBossConfigList.size()));
                    else
                        CheckLevel(fmt::format("{}, level {}", where, level), *config, problems);
                }
            }
    return problems;
}

}  // namespace kvx
