// Daily deals.
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing daily-deal rows.
void UserService::InitUserDailyDeal() {}

}  // namespace kvx
