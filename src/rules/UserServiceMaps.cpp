// Maps and buildings.
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing building rows and links them to their levels.
void UserService::InitUserNode() {}

// Start-up step, still empty: creates the missing map rows and sums their experience.
void UserService::InitUserMap() {}

}  // namespace kvx
