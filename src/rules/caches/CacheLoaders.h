#pragma once
// The loading of the rules service's table caches, shared by the files of rules/caches/: each of them
// defines the accessors of one section of UserServiceCaches.def, so that no single file instantiates the
// data access of all 66 tables. Include it, then, inside namespace kvx, define KVX_CACHE_SECTION and
// include the .def.

#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "rules/UserService.h"
#include "rules/caches/CacheStore.h"

#include <optional>
#include <string_view>
#include <utility>

namespace kvx {

template <class Dao, class Record>
RecordList<Record>& UserService::LoadList(std::optional<RecordList<Record>>& cache) {
    if (!cache) {
        cache = Dao::GetAll();
        AfterLoad(*cache);
    }
    return *cache;
}

template <class Dao, class Key, class Record, class KeyOf>
RecordMap<Key, Record>& UserService::LoadMap(std::optional<RecordMap<Key, Record>>& cache, std::string_view name,
                                             KeyOf keyOf) {
    if (!cache) {
        RecordMap<Key, Record> map;
        for (auto& record : Dao::GetAll()) {
            Key key = keyOf(*record);
            // The lookups of the rules answer the first matching row; a later duplicate is left out.
            if (!map.TryAdd(key, record))
                engine::Log::Warning("{}: key {} is not unique; the first row is kept", name, key);
        }
        cache = std::move(map);
    }
    return *cache;
}

template <class Dao, class Entity>
const std::shared_ptr<Entity>& UserService::LoadSingle(std::shared_ptr<Entity>& cache) {
    if (cache) return cache;
    auto rows = Dao::GetAll();
    if (!rows.empty()) {
        cache = rows.front();
    } else {
        auto made = std::make_shared<Entity>();
        SetFirstRunValues(*made);
        cache = made;
        GroupPreloadWrites();
        Dao::Create(*made);
    }
    AfterFirstAccess(*cache);
    return cache;
}

// The five forms of UserServiceCaches.def as accessor definitions (expanded inside namespace kvx).
#define KVX_CONFIG_LIST(Accessor, Record) \
    RecordList<::kvx::Record>& UserService::Accessor() { return LoadList<Record##Dao>(_caches->Accessor##_); }
#define KVX_CONFIG_MAP(Accessor, Record, Key, Field)                                             \
    RecordMap<Key, ::kvx::Record>& UserService::Accessor() {                                     \
        return LoadMap<Record##Dao, Key>(_caches->Accessor##_, #Accessor,                        \
                                         [](const ::kvx::Record& r) -> Key { return r.Field; }); \
    }
#define KVX_USER_LIST(Accessor, Entity) \
    RecordList<::kvx::Entity>& UserService::Accessor() { return LoadList<Entity##Dao>(_caches->Accessor##_); }
#define KVX_USER_MAP(Accessor, Entity, Field)                                                      \
    RecordMap<int, ::kvx::Entity>& UserService::Accessor() {                                       \
        return LoadMap<Entity##Dao, int>(_caches->Accessor##_, #Accessor,                          \
                                         [](const ::kvx::Entity& e) -> int { return e.Field(); }); \
    }
#define KVX_USER_SINGLE(Accessor, Entity)                           \
    const std::shared_ptr<::kvx::Entity>& UserService::Accessor() { \
        return LoadSingle<Entity##Dao>(_caches->Accessor##_);       \
    }

}  // namespace kvx
