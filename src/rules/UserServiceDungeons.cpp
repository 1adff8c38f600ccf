// Dungeon rules.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

std::shared_ptr<::kvx::DungeonConfig> UserService::GetDungeonConfig(int /*mapId*/, int /*level*/) {  // stub
    engine::Log::Warning("GetDungeonConfig is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::UserNode> UserService::GetDungeonNode(int /*mapId*/) {  // stub
    engine::Log::Warning("GetDungeonNode is not built yet");
    return nullptr;
}

void UserService::ForceUpdateDungeon(const std::shared_ptr<::kvx::UserMap>& /*userMap*/, int /*level*/) {  // stub
    engine::Log::Warning("ForceUpdateDungeon is not built yet");
}

bool UserService::InitDungeon(const std::shared_ptr<::kvx::UserMap>& /*userMap*/) {  // stub
    engine::Log::Warning("InitDungeon is not built yet");
    return false;
}

void UserService::StartDungeon() {  // stub
    engine::Log::Warning("StartDungeon is not built yet");
}

void UserService::PauseDungeon(bool /*pause*/) {  // stub
    engine::Log::Warning("PauseDungeon is not built yet");
}

void UserService::BossTakeDamage(const std::shared_ptr<::kvx::UserMap>& /*userMap*/, int /*damage*/) {  // stub
    engine::Log::Warning("BossTakeDamage is not built yet");
}

void UserService::ApplyPowerUp(::kvx::PowerUpType /*powerUpType*/, int /*referenceId*/, int /*count*/) {  // stub
    engine::Log::Warning("ApplyPowerUp is not built yet");
}

void UserService::ResetPowerUp() {  // stub
    engine::Log::Warning("ResetPowerUp is not built yet");
}

}  // namespace kvx
