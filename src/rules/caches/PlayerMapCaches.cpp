// The table caches of the player's maps, buildings, slots, launch energy, deals and store.
#include "rules/caches/CacheLoaders.h"

namespace kvx {

#define KVX_CACHE_SECTION 8
#include "rules/UserServiceCaches.def"

}  // namespace kvx
