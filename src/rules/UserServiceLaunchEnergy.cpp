// Launch energy and the runtime record.
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: makes the runtime record: energy cap, recharge period and coin multiplier.
void UserService::InitUserRuntime() {}

// Start-up step, still empty: creates the missing launch-energy rows.
void UserService::InitUserLaunchEnergyConfig() {}

}  // namespace kvx
