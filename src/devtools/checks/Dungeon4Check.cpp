/*
 * Gathers problem lines for every Dungeon4 found under the roots of the dungeon scenes.
 * DungeonScenesWithLevels supplies each scene with its levels; for each boss there, the level
 * records go through Dungeon4Problems, then the objects the boss refers to are looked at, then the
 * box template in the scene's world pool. The steps append to one list under the same prefix of
 * scene file and object path, and none stops the next, so one run can report several problems of
 * the same boss.
 */
#include "devtools/checks/Dungeon4Check.h"

#include "devtools/checks/DungeonBossCheck.h"
#include "devtools/checks/DungeonLevels.h"
#include "engine/anim/SkeletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PointEffector2D.h"
#include "engine/scene/ObjectPool.h"
#include "screens/dungeons/dungeon4/Dungeon4.h"
#include "screens/dungeons/dungeon4/Dungeon4ColorBox.h"
#include "screens/dungeons/dungeon4/RefDungeon4BossTakeDamage.h"

#include <fmt/format.h>

namespace kvx {

namespace {

constexpr int kDefaultLayer = 0;

// Each reference is tested for null before anything is read through it. An unset one adds its line
// and skips only the tests that depend on it, so the remaining references are still examined.
void CheckObjects(const std::string& where, const Dungeon4& boss, std::vector<std::string>& problems) {
    const auto unset = [&](std::string_view field) { problems.push_back(fmt::format("{}: {} is not set", where, field)); };
    if (!boss.BossContainer) unset("BossContainer");
    if (!boss.CastContainer) unset("CastContainer");
    if (!boss.BossAnimator) {
        unset("BossAnimator");
    } else {
        const engine::GameObject& animator = boss.BossAnimator->GetGameObject();
        // Only a direct parent counts: an animator deeper below the container is reported too.
        // With BossContainer unset the test is skipped, since that has its own line already.
        if (boss.BossContainer && animator.GetTransform().Parent() != &boss.BossContainer->GetTransform())
            problems.push_back(fmt::format("{}: BossAnimator {} is not a child of BossContainer, which carries its hops",
                                           where, animator.Path()));
        const auto* skeleton = animator.GetComponent<engine::WorldSkeletonComponent>();
        if (!skeleton || skeleton->skeletonDataPath != Dungeon4::kBossSkeleton)
            problems.push_back(fmt::format("{}: BossAnimator {} is not drawn with the boss skeleton \"{}\"", where,
                                           animator.Path(), Dungeon4::kBossSkeleton));
    }
    if (!boss.BossCollider) {
        unset("BossCollider");
    } else {
        const auto* relay = boss.BossCollider->GetGameObject().GetComponent<RefDungeon4BossTakeDamage>();
        // The relay must point at this very instance; one naming another Dungeon4 fails the same
        // way as a missing relay.
        if (!relay || relay->Dungeon4.Get() != &boss)
            problems.push_back(fmt::format("{}: BossCollider {} has no RefDungeon4BossTakeDamage naming this Dungeon4",
                                           where, boss.BossCollider->GetGameObject().Path()));
    }
    if (!boss.BossPointEffector) {
        unset("BossPointEffector");
    } else {
        const engine::GameObject& effector = boss.BossPointEffector->GetGameObject();
        const auto* trigger = effector.GetComponent<engine::Collider2D>();
        if (!trigger || !trigger->isTrigger || !trigger->usedByEffector)
            problems.push_back(fmt::format("{}: BossPointEffector {} has no trigger collider used by the effector", where,
                                           effector.Path()));
        if (effector.Layer() != kDefaultLayer)
            problems.push_back(fmt::format("{}: BossPointEffector {} is on layer {}, not \"Default\": it would push the "
                                           "flippers",
                                           where, effector.Path(), effector.Layer()));
    }
}

void CheckBoxTemplate(const DungeonCheckFile& f, const std::string& where, std::vector<std::string>& problems) {
    const engine::ObjectPool* pool = WorldPoolOf(f);
    if (!pool) return;  // the dungeon check names a scene without its pool
    for (const auto& templ : pool->templates) {
        // Empty slots are passed over. The loop goes on after a match, so each template of this
        // name is examined.
        if (!templ || templ->Name() != Dungeon4ColorBox::kTemplate) continue;
        const auto* box = templ->GetComponent<Dungeon4ColorBox>();
        if (!box || !box->Collider2D || !box->Collider2D->isTrigger)
            problems.push_back(fmt::format("{}: the world pool's \"{}\" has no Dungeon4ColorBox with a trigger Collider2D",
                                           where, Dungeon4ColorBox::kTemplate));
    }
}

}  // namespace

std::vector<std::string> CheckDungeon4(const std::vector<DungeonCheckFile>& files, const std::filesystem::path& configFile) {
    std::vector<std::string> problems;
    for (const auto& scene : DungeonScenesWithLevels(files, configFile))
        for (const auto& root : *scene.file->roots)
            for (const auto* boss : root->GetComponentsInChildren<Dungeon4>(true)) {
                const std::string where = fmt::format("{}: {} Dungeon4", scene.file->file, boss->GetGameObject().Path());
                // LevelRecord counts from 1 and gives null past the end of the list: with two
                // records, level 2 reads index 1, while level 3 hands null to Dungeon4Problems.
                for (int level : scene.levels)
                    for (const std::string& problem : Dungeon4Problems(level, LevelRecord(boss->LevelBossConfigList, level)))
                        problems.push_back(fmt::format("{}, level {}: {}", where, level, problem));
                CheckObjects(where, *boss, problems);
                CheckBoxTemplate(*scene.file, where, problems);
            }
    return problems;
}

}  // namespace kvx
