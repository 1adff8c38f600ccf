#pragma once
// The player's holding of one card.

#include "data/entities/PlayerColumns.h"
#include "data/entities/Records.h"

#include <memory>

namespace kvx {

class UserCard final : public UserCardColumns {
    using Self = UserCard;

    KVX_PROPERTY(std::shared_ptr<::kvx::Card>, Card)
};

}  // namespace kvx
