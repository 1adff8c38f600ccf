#pragma once
// One of the player's five slot pockets.

#include "data/entities/PlayerColumns.h"
#include "data/entities/Records.h"

#include <memory>

namespace kvx {

class UserSlot final : public UserSlotColumns {
    using Self = UserSlot;

    KVX_PROPERTY(std::shared_ptr<::kvx::SlotConfig>, SlotConfig)
};

}  // namespace kvx
