#include "devtools/checks/Dungeon1Check.h"

#include "devtools/checks/DungeonLevels.h"
#include "engine/anim/SkeletonComponent.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Resources.h"
#include "screens/dungeons/Dungeon1.h"
#include "screens/dungeons/Dungeon1Fire.h"
#include "screens/dungeons/Dungeon1Obstacle.h"
#include "screens/dungeons/DungeonPowerUp.h"
#include "ui/pool/SpawnPoolManager.h"

#include <fmt/format.h>

#include <string_view>

namespace kvx {

namespace {

namespace fs = std::filesystem;
using T = TransitionAnimationType;
using B = BossAnimationType;

class Dungeon1Checker {
public:
    Dungeon1Checker(engine::Resources& resources, std::vector<std::string>& problems)
        : resources_(resources), problems_(problems) {}

    void CheckScene(const DungeonCheckFile& f, const Dungeon1& boss, const std::vector<int>& levels) {
        const std::string where = fmt::format("{}: {} Dungeon1", f.file, boss.GetGameObject().Path());
        for (int level : levels)
            for (const std::string& problem :
                 Dungeon1Problems(level, {LevelRecord(boss.LevelBossConfigList, level), LevelRecord(boss.LevelFireConfigList, level),
                                          LevelRecord(boss.LevelObstacleConfigList, level),
                                          LevelRecord(boss.LevelPowerUpConfigList, level)}))
                problems_.push_back(fmt::format("{}, level {}: {}", where, level, problem));
        if (!boss.BossAnimator)
            problems_.push_back(fmt::format("{}: BossAnimator is not set", where));
        else
            CheckAnimations(where, boss.BossAnimator->GetGameObject(), {B::Intro, B::Move, B::Attack, B::Idle, B::Defeat});
        CheckPool(f, where);
    }

private:
    void CheckAnimations(const std::string& where, const engine::GameObject& object,
                         std::initializer_list<std::string_view> names) {
        const auto* skeleton = object.GetComponent<engine::SkeletonComponent>();
        auto text = skeleton ? resources_.ReadFile(skeleton->skeletonDataPath + ".json") : std::nullopt;
        auto data = text ? engine::SkeletonData::Parse(*text, skeleton->skeletonDataPath) : nullptr;
        if (!data) {
            problems_.push_back(fmt::format("{}: {} has no skeleton data of its own", where, object.Path()));
            return;
        }
        for (std::string_view name : names)
            if (!data->HasAnimation(std::string(name)))
                problems_.push_back(fmt::format("{}: {}: skeleton \"{}\" has no animation \"{}\"", where, object.Path(),
                                                skeleton->skeletonDataPath, name));
    }

    template <class C>
    void CheckTemplate(const std::string& where, const engine::ObjectPool& pool, std::string_view name,
                       std::initializer_list<std::string_view> animations) {
        for (const auto& object : pool.templates)
            if (object && object->Name() == name) {
                if (!object->GetComponent<C>())
                    problems_.push_back(
                        fmt::format("{}: the world pool's template \"{}\" has no {}", where, name, C::kTypeName));
                else
                    CheckAnimations(where, *object, animations);
                return;
            }
        problems_.push_back(
            fmt::format("{}: the world pool \"{}\" has no template \"{}\"", where, pool.PoolName(), name));
    }

    void CheckPool(const DungeonCheckFile& f, const std::string& where) {
        const engine::ObjectPool* pool = nullptr;
        for (const auto& root : *f.roots)
            for (const auto* manager : root->GetComponentsInChildren<SpawnPoolManager>(true)) {
                if (dynamic_cast<const UISpawnPoolManager*>(manager)) continue;
                for (const auto& other : *f.roots)
                    for (const auto* candidate : other->GetComponentsInChildren<engine::ObjectPool>(true))
                        if (candidate->PoolName() == manager->PoolName) pool = candidate;
            }
        if (!pool) {
            problems_.push_back(fmt::format("{}: the scene has no world pool", where));
            return;
        }
        CheckTemplate<Dungeon1Fire>(where, *pool, Dungeon1Fire::kTemplate, {T::TransitionIn, T::Loop, T::TransitionOut});
        CheckTemplate<Dungeon1Obstacle>(where, *pool, Dungeon1Obstacle::kTemplate, {T::TransitionIn, T::Loop});
        CheckTemplate<DungeonPowerUp>(where, *pool, DungeonPowerUp::kTemplate,
                                      {T::TransitionIn, T::Loop, T::Loop2, T::TransitionOut, T::TransitionOut2});
    }

    engine::Resources& resources_;
    std::vector<std::string>& problems_;
};

}  // namespace

std::vector<std::string> CheckDungeon1(const std::vector<DungeonCheckFile>& files, engine::Resources& resources,
                                       const fs::path& configFile) {
    std::vector<std::string> problems;
    Dungeon1Checker checker(resources, problems);
    for (const auto& scene : DungeonScenesWithLevels(files, configFile))
        for (const auto& root : *scene.file->roots)
            for (const auto* boss : root->GetComponentsInChildren<Dungeon1>(true))
                checker.CheckScene(*scene.file, *boss, scene.levels);
    return problems;
}

}  // namespace kvx
