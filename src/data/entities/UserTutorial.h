#pragma once
// The player's state of one tutorial step.

#include "data/entities/PlayerColumns.h"
#include "data/entities/Records.h"

#include <memory>

namespace kvx {

class UserTutorial final : public UserTutorialColumns {
    using Self = UserTutorial;

    KVX_PROPERTY(std::shared_ptr<::kvx::Tutorial>, Tutorial)
};

}  // namespace kvx
