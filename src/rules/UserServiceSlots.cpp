// Slots and reward queues.
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing slot and reward-queue rows.
void UserService::InitUserSlotAndUserRewardQueue() {}

}  // namespace kvx
