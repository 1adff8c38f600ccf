// Pets and skills.
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing pet rows and fills the active-skill pet map (first of the start-up
// steps).
void UserService::InitUserPet() {}

}  // namespace kvx
