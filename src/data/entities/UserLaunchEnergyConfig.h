#pragma once
// The activation timer of one launch-energy option.

#include "data/entities/PlayerColumns.h"
#include "data/entities/Records.h"

#include <memory>

namespace kvx {

class UserLaunchEnergyConfig final : public UserLaunchEnergyConfigColumns {
    using Self = UserLaunchEnergyConfig;

    // Game time of the last one-second step of this row.
    KVX_PROPERTY(float, LastUpdateTime)
    KVX_PROPERTY(std::shared_ptr<::kvx::LaunchEnergyConfig>, LaunchEnergyConfig)
};

}  // namespace kvx
