// The table caches of maps, buildings, launch energy, dungeons and the general settings.
#include "rules/caches/CacheLoaders.h"

namespace kvx {

#define KVX_CACHE_SECTION 1
#include "rules/UserServiceCaches.def"

}  // namespace kvx
