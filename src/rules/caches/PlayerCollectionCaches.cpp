// The table caches of the player's cards, chests and pets.
#include "rules/caches/CacheLoaders.h"

namespace kvx {

#define KVX_CACHE_SECTION 7
#include "rules/UserServiceCaches.def"

}  // namespace kvx
