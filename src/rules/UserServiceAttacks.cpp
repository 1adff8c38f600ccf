// The player's attacks and steals.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

std::shared_ptr<::kvx::FakePlayerAttackQueue> UserService::GetFakePlayerAttackQueue() {  // stub
    engine::Log::Warning("GetFakePlayerAttackQueue is not built yet");
    return nullptr;
}

std::shared_ptr<AttackMapInfo> UserService::GetAttackMapInfo() {  // stub
    engine::Log::Warning("GetAttackMapInfo is not built yet");
    return nullptr;
}

void UserService::UpdateTargetAttackPlayerId(int /*targetAttackPlayerId*/) {  // stub
    engine::Log::Warning("UpdateTargetAttackPlayerId is not built yet");
}

void UserService::CheckUpdateFakePlayerAttackQueue() {  // stub
    engine::Log::Warning("CheckUpdateFakePlayerAttackQueue is not built yet");
}

std::shared_ptr<StealMapInfo> UserService::GetStealMapInfo() {  // stub
    engine::Log::Warning("GetStealMapInfo is not built yet");
    return nullptr;
}

void UserService::UpdateFakePlayerStealQueue() {  // stub
    engine::Log::Warning("UpdateFakePlayerStealQueue is not built yet");
}

std::shared_ptr<::kvx::FakePlayerInitStealQueue> UserService::GetFakePlayerInitStealQueue() {  // stub
    engine::Log::Warning("GetFakePlayerInitStealQueue is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::FakePlayerStealQueue> UserService::GetFakePlayerStealQueue() {  // stub
    engine::Log::Warning("GetFakePlayerStealQueue is not built yet");
    return nullptr;
}

std::optional<std::int64_t> UserService::GetStealCoin(int /*mapId*/, int /*stealValueType*/) {  // stub
    engine::Log::Warning("GetStealCoin is not built yet");
    return std::nullopt;
}

void UserService::CheckShootUpdateChangeSteal() {  // stub
    engine::Log::Warning("CheckShootUpdateChangeSteal is not built yet");
}

void UserService::CheckVideoUpdateChangeSteal() {  // stub
    engine::Log::Warning("CheckVideoUpdateChangeSteal is not built yet");
}

void UserService::CheckIAPUpdateChangeSteal(const std::shared_ptr<::kvx::StoreProduct>& /*storeProduct*/) {  // stub
    engine::Log::Warning("CheckIAPUpdateChangeSteal is not built yet");
}

std::shared_ptr<::kvx::FakePlayerNodeLevel> UserService::GetFakePlayerNodeLevel(int /*playerId*/,
                                                                                int /*nodeId*/) {  // stub
    engine::Log::Warning("GetFakePlayerNodeLevel is not built yet");
    return nullptr;
}

bool UserService::ReRollStealTarget(int /*stealValueType*/) {  // stub
    engine::Log::Warning("ReRollStealTarget is not built yet");
    return false;
}

std::vector<std::shared_ptr<::kvx::UserNode>> UserService::BuildFakePlayerBoard(int /*playerId*/,
                                                                                int /*mapId*/) {  // stub
    engine::Log::Warning("BuildFakePlayerBoard is not built yet");
    return {};
}

}  // namespace kvx
