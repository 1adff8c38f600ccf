#pragma once
// The player's quest in one quest slot (event type).

#include "data/entities/PlayerColumns.h"
#include "data/entities/Records.h"

#include <memory>
#include <optional>
#include <vector>

namespace kvx {

class UserQuest final : public UserQuestColumns {
    using Self = UserQuest;

    // Game time of the last one-second step of this row.
    KVX_PROPERTY(float, LastUpdateTime)
    // The reward row of (EventId, Level); none when the event has no row for that level (quest complete).
    KVX_PROPERTY(std::shared_ptr<::kvx::QuestReward>, QuestReward)
    // The task rows of the assigned event; none while no event is assigned.
    KVX_PROPERTY(std::optional<std::vector<std::shared_ptr<::kvx::QuestTask>>>, QuestTaskList)
};

}  // namespace kvx
