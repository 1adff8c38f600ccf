#pragma once
// What the boss parts of the dungeon check (Dungeon1Check.h, Dungeon2Check.h) share beside their levels
// (DungeonLevels.h): the world pool of a scene file, its templates, and the animations a skeleton of its
// own must have.

#include "devtools/checks/DungeonCheck.h"
#include "engine/core/GameObject.h"

#include <fmt/format.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ObjectPool;
class Resources;
}  // namespace engine

namespace kvx {

// The world pool of a scene file: the object pool its (world) SpawnPoolManager names; null without one.
const engine::ObjectPool* WorldPoolOf(const DungeonCheckFile& f);

// Adds, after `where`, a problem when `object` has no skeleton data of its own and one for each of
// `names` that data lacks.
void CheckSkeletonAnimations(engine::Resources& resources, const std::string& where, const engine::GameObject& object,
                             std::initializer_list<std::string_view> names, std::vector<std::string>& problems);

// The template `name` of `pool`; null, with a problem after `where`, when the pool has none.
const engine::GameObject* PoolTemplate(const engine::ObjectPool& pool, std::string_view name, const std::string& where,
                                       std::vector<std::string>& problems);

// Adds, after `where`, a problem when `pool` has no template `name` or that template no `C`, and those of
// CheckSkeletonAnimations for `animations` on it.
template <class C>
void CheckPoolTemplate(engine::Resources& resources, const std::string& where, const engine::ObjectPool& pool,
                       std::string_view name, std::initializer_list<std::string_view> animations,
                       std::vector<std::string>& problems) {
    const engine::GameObject* object = PoolTemplate(pool, name, where, problems);
    if (!object) return;
    if (!object->GetComponent<C>())
        problems.push_back(fmt::format("{}: the world pool's template \"{}\" has no {}", where, name, C::kTypeName));
    else
        CheckSkeletonAnimations(resources, where, *object, animations, problems);
}

}  // namespace kvx
