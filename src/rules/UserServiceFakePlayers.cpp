// Simulated players: attacks on the player, shields and history.
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: links the history entries to their simulated players.
void UserService::InitUserHistory() {}

}  // namespace kvx
