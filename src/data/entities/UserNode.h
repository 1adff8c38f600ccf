#pragma once
// The player's state of one building.

#include "data/entities/PlayerColumns.h"
#include "data/entities/Records.h"

#include <memory>

namespace kvx {

class UserNode final : public UserNodeColumns {
    using Self = UserNode;

    KVX_PROPERTY(std::shared_ptr<::kvx::Node>, Node)
    KVX_PROPERTY(std::shared_ptr<::kvx::NodeLevel>, CurrentNodeLevel)
    // The level row of (NodeId, Level + 1); none at the top level. Compared by identity.
    KVX_NOTIFY_PROPERTY(std::shared_ptr<::kvx::NodeLevel>, NextNodeLevel)

public:
    // Set only on the building states made for a steal target.
    int CurrentStealWeight = 0;
};

}  // namespace kvx
