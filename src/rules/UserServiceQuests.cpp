// Quests.
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing quest rows and picks the two running quests.
void UserService::InitUserQuest() {}

}  // namespace kvx
