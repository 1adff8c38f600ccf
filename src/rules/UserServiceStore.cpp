// Store catalogue and packs.
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing store-product rows.
void UserService::InitUserStoreProduct() {}

}  // namespace kvx
