/*
 * Finds the things inside built content that boss checks need: a scene's world pool, one of its
 * templates, and the animations in a skeleton's own data file. The lookups join by name, the pool
 * through the PoolName its spawn manager carries and the template through its object name. The
 * pointers returned belong to the scene's objects, so they last no longer than the built file.
 */
#include "devtools/checks/DungeonBossCheck.h"

#include "engine/anim/SkeletonComponent.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Resources.h"
#include "ui/pool/SpawnPoolManager.h"

namespace kvx {

const engine::ObjectPool* WorldPoolOf(const DungeonCheckFile& f) {
    const engine::ObjectPool* pool = nullptr;
    for (const auto& root : *f.roots)
        for (const auto* manager : root->GetComponentsInChildren<SpawnPoolManager>(true)) {
            // A UISpawnPoolManager can turn up in this search too; without the skip, the pool it
            // names could be taken for the world pool.
            if (dynamic_cast<const UISpawnPoolManager*>(manager)) continue;
            // The pool may sit under another root than its manager, so the search starts again
            // from all roots.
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
    // One line stands for a missing component, an unreadable file or data that did not parse.
    // Returning here keeps that single cause from adding a line for each name.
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
