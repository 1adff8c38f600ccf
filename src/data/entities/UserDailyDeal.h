#pragma once
// Today's deal of one daily-deal slot.

#include "data/entities/PlayerColumns.h"
#include "data/entities/Records.h"

#include <memory>

namespace kvx {

class UserDailyDeal final : public UserDailyDealColumns {
    using Self = UserDailyDeal;

    // A bought card deal gave the player's first copy of the card; not stored.
    KVX_PROPERTY(bool, CardRewardIsNew)
};

}  // namespace kvx
