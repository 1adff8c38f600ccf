// Chests and reward groups.
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing chest-sequence rows.
void UserService::InitUserChestSequence() {}

}  // namespace kvx
