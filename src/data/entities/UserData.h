#pragma once
// The player record: the one row of user_data, with the members of the running game that no column backs.

#include "data/entities/PlayerColumns.h"
#include "data/entities/Records.h"

#include <memory>

namespace kvx {

class UserData final : public UserDataColumns {
    using Self = UserData;

    // Game time of the last one-second step of the record's counters.
    KVX_PROPERTY(float, LastUpdateTime)
    // The configuration record of CurrentMapId.
    KVX_PROPERTY(std::shared_ptr<::kvx::Map>, CurrentMap)
    // The energy video has been watched; the next ball that reaches a slot pays a video slot reward.
    KVX_PROPERTY(bool, EarnVideoSlotReward)
    // The pet whose instant active skill was just cast.
    KVX_NOTIFY_PROPERTY(int, TriggerSkillPetId)
    // Seconds left until the end of the current day.
    KVX_NOTIFY_PROPERTY(int, RemainSecondToNextDay)
    // The star count the map screen shows.
    KVX_NOTIFY_PROPERTY(int, DisplayStar)
};

}  // namespace kvx
