// The table caches of the store, daily deals, the tutorial and texts.
#include "rules/caches/CacheLoaders.h"

namespace kvx {

#define KVX_CACHE_SECTION 5
#include "rules/UserServiceCaches.def"

}  // namespace kvx
