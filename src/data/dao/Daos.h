#pragma once
// The 66 data access objects: XDao for every table X, configuration (ConfigDao) or player (PlayerDao with a
// keyed or a single-row cache), as the table declarations say.

#include "data/dao/ConfigDao.h"
#include "data/dao/PlayerDao.h"
#include "data/entities/Entities.h"

namespace kvx {

#define KVX_DAO_OF_NoCache(Class) ::kvx::ConfigDao<db::Class>
#define KVX_DAO_OF_Keyed(Class) ::kvx::PlayerDao<db::Class, ::kvx::KeyedCache>
#define KVX_DAO_OF_Single(Class) ::kvx::PlayerDao<db::Class, ::kvx::SingleCache>

#define KVX_TABLE(Class, Kind, Cache) using Class##Dao = KVX_DAO_OF_##Cache(Class);
#define KVX_COLUMN(Property, Type, Role)
#define KVX_END_TABLE(Class)
#include "data/rows/ExpandTables.inc"

#undef KVX_DAO_OF_NoCache
#undef KVX_DAO_OF_Keyed
#undef KVX_DAO_OF_Single

// Empties the row caches of the 20 player data access objects.
void ResetDaoCachesForTests();

}  // namespace kvx
