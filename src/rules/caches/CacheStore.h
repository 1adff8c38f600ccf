#pragma once
// The members behind the rules service's table caches: each cache is empty until its accessor first
// loads the table. Seen only by the service's own frame and the files of rules/caches/.

#include "rules/UserService.h"

#include <memory>
#include <optional>

namespace kvx {

struct UserService::CacheStore {
#define KVX_CONFIG_LIST(Accessor, Record) std::optional<RecordList<::kvx::Record>> Accessor##_;
#define KVX_CONFIG_MAP(Accessor, Record, Key, Field) std::optional<RecordMap<Key, ::kvx::Record>> Accessor##_;
#define KVX_USER_LIST(Accessor, Entity) std::optional<RecordList<::kvx::Entity>> Accessor##_;
#define KVX_USER_MAP(Accessor, Entity, Field) std::optional<RecordMap<int, ::kvx::Entity>> Accessor##_;
#define KVX_USER_SINGLE(Accessor, Entity) std::shared_ptr<::kvx::Entity> Accessor##_;
#include "rules/UserServiceCaches.def"
};

}  // namespace kvx
