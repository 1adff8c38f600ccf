// Cards, card sets and bonus cards.
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing card rows.
void UserService::InitUserCard() {}

// Start-up step, still empty: creates the missing card-set rows.
void UserService::InitUserCardSet() {}

// Start-up step, still empty: creates the missing card-rarity rows.
void UserService::InitUserCardRarity() {}

// Start-up step, still empty: creates the missing bonus-card rows.
void UserService::InitUserBonusCardConfig() {}

}  // namespace kvx
