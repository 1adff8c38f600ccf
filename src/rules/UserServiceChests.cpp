// Chests and reward groups.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing chest-sequence rows.
void UserService::InitUserChestSequence() {}

std::shared_ptr<::kvx::Chest> UserService::GetChest(int /*chestId*/) {  // stub
    engine::Log::Warning("GetChest is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::ChestSequence> UserService::GetChestSequence(int /*sequence*/, int /*index*/) {  // stub
    engine::Log::Warning("GetChestSequence is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::UserChestSequence> UserService::GetUserChestSequence(int /*sequence*/) {  // stub
    engine::Log::Warning("GetUserChestSequence is not built yet");
    return nullptr;
}

std::shared_ptr<ChestInfo> UserService::EarnChest(int /*chestId*/, int /*mapId*/) {  // stub
    engine::Log::Warning("EarnChest is not built yet");
    return nullptr;
}

std::shared_ptr<ChestInfo> UserService::CheckEarnChestSequence(int /*sequence*/) {  // stub
    engine::Log::Warning("CheckEarnChestSequence is not built yet");
    return nullptr;
}

std::shared_ptr<ChestInfo> UserService::GetAttackBonusChest() {  // stub
    engine::Log::Warning("GetAttackBonusChest is not built yet");
    return nullptr;
}

std::shared_ptr<ChestInfo> UserService::GetDungeonBonusChest() {  // stub
    engine::Log::Warning("GetDungeonBonusChest is not built yet");
    return nullptr;
}

std::vector<std::shared_ptr<::kvx::Reward>> UserService::EarnRewardGroup(int /*rewardGroup*/) {  // stub
    engine::Log::Warning("EarnRewardGroup is not built yet");
    return {};
}

std::vector<std::shared_ptr<::kvx::Reward>> UserService::GetRewardList(int /*rewardGroup*/) {  // stub
    engine::Log::Warning("GetRewardList is not built yet");
    return {};
}

std::shared_ptr<ChestInfo> UserService::GetPetBonusChest(int /*activeSkillId*/) {  // stub
    engine::Log::Warning("GetPetBonusChest is not built yet");
    return nullptr;
}

}  // namespace kvx
