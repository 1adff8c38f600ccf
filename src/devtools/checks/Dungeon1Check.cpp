/*
 * Collects problem lines for each Dungeon1 component found in the dungeon scenes. The entry
 * function walks scene, root and boss, and hands each boss to one checker that appends to a shared
 * list. Per boss, the records are tested once for each level, while the boss's animations and the
 * scene's pool templates, which don't depend on the level, are tested once. Nothing stops at the
 * first problem, so one run reports as much as it can reach.
 */
#include "devtools/checks/Dungeon1Check.h"

#include "devtools/checks/DungeonBossCheck.h"
#include "devtools/checks/DungeonLevels.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "screens/dungeons/Dungeon1.h"
#include "screens/dungeons/Dungeon1Fire.h"
#include "screens/dungeons/Dungeon1Obstacle.h"
#include "screens/dungeons/DungeonPowerUp.h"

#include <fmt/format.h>

#include <string_view>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using T = TransitionAnimationType;
using B = BossAnimationType;

// Keeps references to the caller's resources and problem list, so both must outlive it.
class Dungeon1Checker {
public:
    Dungeon1Checker(engine::Resources& resources, std::vector<std::string>& problems)
        : resources_(resources), problems_(problems) {}

    void CheckScene(const DungeonCheckFile& f, const Dungeon1& boss, const std::vector<int>& levels) {
        const std::string where = fmt::format("{}: {} Dungeon1", f.file, boss.GetGameObject().Path());
        // The four records are looked up separately for the level and judged together. Each
        // problem then gets the scene, object path and level in front, so that the same fault at
        // two levels gives two distinct lines.
        for (int level : levels)
            for (const std::string& problem :
                 Dungeon1Problems(level, {LevelRecord(boss.LevelBossConfigList, level), LevelRecord(boss.LevelFireConfigList, level),
                                          LevelRecord(boss.LevelObstacleConfigList, level),
                                          LevelRecord(boss.LevelPowerUpConfigList, level)}))
                problems_.push_back(fmt::format("{}, level {}: {}", where, level, problem));
        if (!boss.BossAnimator)
            problems_.push_back(fmt::format("{}: BossAnimator is not set", where));
        else
            CheckAnimations(where, boss.BossAnimator->GetGameObject(),
                            {B::Intro, B::Move, B::Attack, B::Idle, B::Defeat});
        CheckPool(f, where);
    }

private:
    void CheckAnimations(const std::string& where, const engine::GameObject& object,
                         std::initializer_list<std::string_view> names) {
        CheckSkeletonAnimations(resources_, where, object, names, problems_);
    }

    void CheckPool(const DungeonCheckFile& f, const std::string& where) {
        // Without a pool there is nothing to look the templates up in, so the early return leaves
        // one line here instead of one for each template.
        const engine::ObjectPool* pool = WorldPoolOf(f);
        if (!pool) {
            problems_.push_back(fmt::format("{}: the scene has no world pool", where));
            return;
        }
        CheckPoolTemplate<Dungeon1Fire>(resources_, where, *pool, Dungeon1Fire::kTemplate,
                                        {T::TransitionIn, T::Loop, T::TransitionOut}, problems_);
        // The rocks are asked for two animations only; unlike the fire and the pick-ups they are
        // not required to have a TransitionOut.
        CheckPoolTemplate<Dungeon1Obstacle>(resources_, where, *pool, Dungeon1Obstacle::kTemplate,
                                            {T::TransitionIn, T::Loop}, problems_);
        CheckPoolTemplate<DungeonPowerUp>(resources_, where, *pool, DungeonPowerUp::kTemplate,
                                          {T::TransitionIn, T::Loop, T::Loop2, T::TransitionOut, T::TransitionOut2},
                                          problems_);
    }

    engine::Resources& resources_;
    std::vector<std::string>& problems_;
};

}  // namespace

std::vector<std::string> CheckDungeon1(const std::vector<DungeonCheckFile>& files, engine::Resources& resources,
                                       const fs::path& configFile) {
    std::vector<std::string> problems;
    Dungeon1Checker checker(resources, problems);
    // The true argument asks for components on inactive objects too, so a boss that starts
    // switched off is still checked.
    for (const auto& scene : DungeonScenesWithLevels(files, configFile))
        for (const auto& root : *scene.file->roots)
            for (const auto* boss : root->GetComponentsInChildren<Dungeon1>(true))
                checker.CheckScene(*scene.file, *boss, scene.levels);
    return problems;
}

}  // namespace kvx
