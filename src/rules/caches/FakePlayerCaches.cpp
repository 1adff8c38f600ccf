// The table caches of simulated players, steals and quests.
#include "rules/caches/CacheLoaders.h"

namespace kvx {

#define KVX_CACHE_SECTION 4
#include "rules/UserServiceCaches.def"

}  // namespace kvx
