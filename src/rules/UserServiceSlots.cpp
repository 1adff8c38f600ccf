// Slots and reward queues.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing slot and reward-queue rows.
void UserService::InitUserSlotAndUserRewardQueue() {}

std::shared_ptr<::kvx::SlotIndex> UserService::GetSlotIndex(int /*mapId*/, int /*slot*/) {  // stub
    engine::Log::Warning("GetSlotIndex is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::SlotConfig> UserService::GetSlotConfig(int /*slot*/) {  // stub
    engine::Log::Warning("GetSlotConfig is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::SlotRewardQueue> UserService::GetSlotRewardQueue(int /*rewardQueue*/, int /*index*/) {  // stub
    engine::Log::Warning("GetSlotRewardQueue is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::UserSlotRewardQueue> UserService::GetUserSlotRewardQueue(int /*rewardQueue*/) {  // stub
    engine::Log::Warning("GetUserSlotRewardQueue is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::UserSlot> UserService::GetUserSlot(int /*slot*/) {  // stub
    engine::Log::Warning("GetUserSlot is not built yet");
    return nullptr;
}

void UserService::UpdateSlot(const std::shared_ptr<::kvx::UserSlot>& /*userSlot*/, bool /*earnMapPiece*/,
                             bool /*earnQuestExp*/) {  // stub
    engine::Log::Warning("UpdateSlot is not built yet");
}

std::shared_ptr<::kvx::SlotRewardQueue> UserService::GetTutorialSlotRewardQueue() {  // stub
    engine::Log::Warning("GetTutorialSlotRewardQueue is not built yet");
    return nullptr;
}

bool UserService::HasTutorialSlotRewardQueue() {  // stub
    engine::Log::Warning("HasTutorialSlotRewardQueue is not built yet");
    return false;
}

std::shared_ptr<::kvx::SlotRewardQueue> UserService::GetIAPSlotRewardQueue() {  // stub
    engine::Log::Warning("GetIAPSlotRewardQueue is not built yet");
    return nullptr;
}

void UserService::CheckStartIAPSlotRewardQueue(int /*slotRewardQueue*/) {  // stub
    engine::Log::Warning("CheckStartIAPSlotRewardQueue is not built yet");
}

int UserService::GetMapSlotRewardCoin(int /*mapId*/, int /*rewardAmount*/) {  // stub
    engine::Log::Warning("GetMapSlotRewardCoin is not built yet");
    return 0;
}

std::shared_ptr<::kvx::VideoSlotReward> UserService::GetVideoSlotReward(int /*rarity*/) {  // stub
    engine::Log::Warning("GetVideoSlotReward is not built yet");
    return nullptr;
}

bool UserService::CanWatchVideo() {  // stub
    engine::Log::Warning("CanWatchVideo is not built yet");
    return false;
}

void UserService::WatchVideo() {  // stub
    engine::Log::Warning("WatchVideo is not built yet");
}

void UserService::WatchVideoEarnEnergy() {  // stub
    engine::Log::Warning("WatchVideoEarnEnergy is not built yet");
}

void UserService::WatchVideoEarnCoin(const std::shared_ptr<::kvx::UserMap>& /*userMap*/) {  // stub
    engine::Log::Warning("WatchVideoEarnCoin is not built yet");
}

int UserService::GetMapPiecePurchaseGem(int /*requireMapPieceCount*/) {  // stub
    engine::Log::Warning("GetMapPiecePurchaseGem is not built yet");
    return 0;
}

void UserService::CopySlotReward(const std::shared_ptr<::kvx::UserSlot>& /*userSlot*/,
                                 const std::shared_ptr<::kvx::SlotRewardQueue>& /*row*/) {  // stub
    engine::Log::Warning("CopySlotReward is not built yet");
}

void UserService::LogSlotRefill(const std::shared_ptr<::kvx::UserSlot>& /*userSlot*/, std::string_view /*source*/,
                                const std::shared_ptr<::kvx::SlotRewardQueue>& /*row*/) {  // stub
    engine::Log::Warning("LogSlotRefill is not built yet");
}

int UserService::ChooseRegularRewardQueue(const std::shared_ptr<::kvx::UserSlot>& /*userSlot*/) {  // stub
    engine::Log::Warning("ChooseRegularRewardQueue is not built yet");
    return 0;
}

void UserService::UpdateMapPieceCountdown(const std::shared_ptr<::kvx::UserSlot>& /*userSlot*/) {  // stub
    engine::Log::Warning("UpdateMapPieceCountdown is not built yet");
}

int UserService::CountSlotRewardQueueRows(int /*rewardQueue*/) {  // stub
    engine::Log::Warning("CountSlotRewardQueueRows is not built yet");
    return 0;
}

}  // namespace kvx
