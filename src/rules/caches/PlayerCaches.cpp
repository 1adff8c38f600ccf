// The table caches of the player's single-row records, history, tutorial steps and quests.
#include "rules/caches/CacheLoaders.h"

namespace kvx {

#define KVX_CACHE_SECTION 6
#include "rules/UserServiceCaches.def"

}  // namespace kvx
