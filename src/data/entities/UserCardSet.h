#pragma once
// The player's state of one card set.

#include "data/entities/PlayerColumns.h"
#include "data/entities/Records.h"

#include <memory>

namespace kvx {

class UserCardSet final : public UserCardSetColumns {
    using Self = UserCardSet;

    KVX_PROPERTY(std::shared_ptr<::kvx::CardSet>, CardSet)
};

}  // namespace kvx
