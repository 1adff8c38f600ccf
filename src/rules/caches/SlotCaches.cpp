// The table caches of slots, reward queues and the daily spin.
#include "rules/caches/CacheLoaders.h"

namespace kvx {

#define KVX_CACHE_SECTION 2
#include "rules/UserServiceCaches.def"

}  // namespace kvx
