#pragma once
// The player's progress through one chest's bonus-card cycle.

#include "data/entities/PlayerColumns.h"
#include "data/entities/Records.h"

#include <memory>

namespace kvx {

class UserBonusCardConfig final : public UserBonusCardConfigColumns {
    using Self = UserBonusCardConfig;

    KVX_PROPERTY(std::shared_ptr<::kvx::BonusCardConfig>, BonusCardConfig)
};

}  // namespace kvx
