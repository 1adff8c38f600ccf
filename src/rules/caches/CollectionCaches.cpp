// The table caches of cards, chests, rewards and pets.
#include "rules/caches/CacheLoaders.h"

namespace kvx {

#define KVX_CACHE_SECTION 3
#include "rules/UserServiceCaches.def"

}  // namespace kvx
