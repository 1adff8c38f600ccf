// Maps and buildings.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing building rows and links them to their levels.
void UserService::InitUserNode() {}

// Start-up step, still empty: creates the missing map rows and sums their experience.
void UserService::InitUserMap() {}

std::shared_ptr<::kvx::Node> UserService::GetNode(int /*nodeId*/) {  // stub
    engine::Log::Warning("GetNode is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::NodeLevel> UserService::GetNodeLevel(int /*nodeId*/, int /*level*/) {  // stub
    engine::Log::Warning("GetNodeLevel is not built yet");
    return nullptr;
}

std::vector<std::shared_ptr<::kvx::NodeReward>> UserService::GetNodeRewardList(int /*nodeId*/, int /*level*/) {  // stub
    engine::Log::Warning("GetNodeRewardList is not built yet");
    return {};
}

std::shared_ptr<::kvx::UserNode> UserService::GetUserNode(int /*nodeId*/) {  // stub
    engine::Log::Warning("GetUserNode is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::UserMap> UserService::GetUserMap(int /*mapId*/) {  // stub
    engine::Log::Warning("GetUserMap is not built yet");
    return nullptr;
}

bool UserService::HasNeedRepairNode(int /*mapId*/) {  // stub
    engine::Log::Warning("HasNeedRepairNode is not built yet");
    return false;
}

int UserService::GetDamagedNodeCount(int /*mapId*/) {  // stub
    engine::Log::Warning("GetDamagedNodeCount is not built yet");
    return 0;
}

std::shared_ptr<::kvx::UserMap> UserService::GetPendingUnlockUserMap(int /*requireMapId*/) {  // stub
    engine::Log::Warning("GetPendingUnlockUserMap is not built yet");
    return nullptr;
}

bool UserService::IsNextMapUnlocked(int /*requireMapId*/) {  // stub
    engine::Log::Warning("IsNextMapUnlocked is not built yet");
    return false;
}

int UserService::GetUnlockMapCount() {  // stub
    engine::Log::Warning("GetUnlockMapCount is not built yet");
    return 0;
}

void UserService::UpdateTotalMapExp(const std::shared_ptr<::kvx::UserMap>& /*userMap*/) {  // stub
    engine::Log::Warning("UpdateTotalMapExp is not built yet");
}

void UserService::UpdateAvailableExp(const std::shared_ptr<::kvx::UserMap>& /*userMap*/) {  // stub
    engine::Log::Warning("UpdateAvailableExp is not built yet");
}

bool UserService::CheckUpdateMap(const std::shared_ptr<::kvx::UserMap>& /*userMap*/) {  // stub
    engine::Log::Warning("CheckUpdateMap is not built yet");
    return false;
}

void UserService::UpdatePendingUnlockUserMap(const std::shared_ptr<::kvx::UserMap>& /*requireMap*/) {  // stub
    engine::Log::Warning("UpdatePendingUnlockUserMap is not built yet");
}

void UserService::UnlockUserMap(const std::shared_ptr<::kvx::UserMap>& /*userMap*/) {  // stub
    engine::Log::Warning("UnlockUserMap is not built yet");
}

void UserService::UpdateDungeonEntryCount(const std::shared_ptr<::kvx::UserMap>& /*userMap*/) {  // stub
    engine::Log::Warning("UpdateDungeonEntryCount is not built yet");
}

void UserService::UpdateNodeLevel(const std::shared_ptr<::kvx::UserNode>& /*userNode*/) {  // stub
    engine::Log::Warning("UpdateNodeLevel is not built yet");
}

bool UserService::UpgradeUserNode(const std::shared_ptr<::kvx::UserNode>& /*userNode*/) {  // stub
    engine::Log::Warning("UpgradeUserNode is not built yet");
    return false;
}

bool UserService::RepairUserNode(const std::shared_ptr<::kvx::UserNode>& /*userNode*/) {  // stub
    engine::Log::Warning("RepairUserNode is not built yet");
    return false;
}

void UserService::HitUserNode(const std::shared_ptr<::kvx::UserNode>& /*userNode*/, int /*hitCount*/) {  // stub
    engine::Log::Warning("HitUserNode is not built yet");
}

void UserService::ResetUserNodeHitCount(const std::shared_ptr<::kvx::UserNode>& /*userNode*/) {  // stub
    engine::Log::Warning("ResetUserNodeHitCount is not built yet");
}

void UserService::CheckResetUserNodeHitCount(const std::shared_ptr<::kvx::UserNode>& /*userNode*/) {  // stub
    engine::Log::Warning("CheckResetUserNodeHitCount is not built yet");
}

void UserService::EarnNodeReward(const std::shared_ptr<::kvx::NodeReward>& /*nodeReward*/) {  // stub
    engine::Log::Warning("EarnNodeReward is not built yet");
}

std::shared_ptr<::kvx::NodeReward> UserService::EarnNodeReward(
        const std::vector<std::shared_ptr<::kvx::NodeReward>>& /*nodeRewardList*/) {  // stub
    engine::Log::Warning("EarnNodeReward is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::NodeReward> UserService::GetRandomNodeReward(
        const std::vector<std::shared_ptr<::kvx::NodeReward>>& /*nodeRewardList*/) {  // stub
    engine::Log::Warning("GetRandomNodeReward is not built yet");
    return nullptr;
}

int UserService::GetNodeCoinReward(int /*coinAmount*/) {  // stub
    engine::Log::Warning("GetNodeCoinReward is not built yet");
    return 0;
}

void UserService::UpdateNodeMultiplier(const std::shared_ptr<::kvx::NodeReward>& /*nodeReward*/) {  // stub
    engine::Log::Warning("UpdateNodeMultiplier is not built yet");
}

void UserService::ResetMultiplier() {  // stub
    engine::Log::Warning("ResetMultiplier is not built yet");
}

void UserService::AddShootEarnCoin(std::int64_t /*amount*/) {  // stub
    engine::Log::Warning("AddShootEarnCoin is not built yet");
}

void UserService::ResetShootEarnCoin() {  // stub
    engine::Log::Warning("ResetShootEarnCoin is not built yet");
}

void UserService::InitFrenzyMode() {  // stub
    engine::Log::Warning("InitFrenzyMode is not built yet");
}

void UserService::StartFrenzyMode() {  // stub
    engine::Log::Warning("StartFrenzyMode is not built yet");
}

void UserService::FinishFrenzyMode() {  // stub
    engine::Log::Warning("FinishFrenzyMode is not built yet");
}

void UserService::EarnStar(int /*star*/) {  // stub
    engine::Log::Warning("EarnStar is not built yet");
}

}  // namespace kvx
