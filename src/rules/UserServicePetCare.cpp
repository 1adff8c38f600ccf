// Pets and skills: level-ups, equipping and feeding.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

bool UserService::UpgradeUserPet(const std::shared_ptr<::kvx::UserPet>& /*userPet*/) {  // stub
    engine::Log::Warning("UpgradeUserPet is not built yet");
    return false;
}

void UserService::EquipPet(const std::shared_ptr<::kvx::UserPet>& /*userPet*/) {  // stub
    engine::Log::Warning("EquipPet is not built yet");
}

bool UserService::CanCastActiveSkill(const std::shared_ptr<::kvx::UserPet>& /*userPet*/) {  // stub
    engine::Log::Warning("CanCastActiveSkill is not built yet");
    return false;
}

void UserService::CastActiveSkill(const std::shared_ptr<::kvx::UserPet>& /*userPet*/) {  // stub
    engine::Log::Warning("CastActiveSkill is not built yet");
}

}  // namespace kvx
