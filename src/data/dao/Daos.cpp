/*
 * Expands the player table declarations into one ResetCache call per data access object.
 */
#include "data/dao/Daos.h"

namespace kvx {

void ResetDaoCachesForTests() {
#define KVX_TABLE(Class, Kind, Cache) Class##Dao::ResetCache();
#define KVX_COLUMN(Property, Type, Role)
#define KVX_END_TABLE(Class)
#define KVX_EXPAND_PLAYER
#include "data/rows/ExpandTables.inc"
}

}  // namespace kvx
