// Pets and skills: lookups, levels and skill amounts.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: creates the missing pet rows and fills the active-skill pet map (first of the start-up
// steps).
void UserService::InitUserPet() {}

std::shared_ptr<::kvx::Pet> UserService::GetPet(int /*petId*/) {  // stub
    engine::Log::Warning("GetPet is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::PetLevel> UserService::GetPetLevel(int /*petId*/, int /*level*/) {  // stub
    engine::Log::Warning("GetPetLevel is not built yet");
    return nullptr;
}

std::shared_ptr<::kvx::UserPet> UserService::GetUserPet(int /*petId*/) {  // stub
    engine::Log::Warning("GetUserPet is not built yet");
    return nullptr;
}

void UserService::UpdatePetLevel(const std::shared_ptr<::kvx::UserPet>& /*userPet*/) {  // stub
    engine::Log::Warning("UpdatePetLevel is not built yet");
}

float UserService::GetPassiveSkillAmount(int /*passiveSkillId*/) {  // stub
    engine::Log::Warning("GetPassiveSkillAmount is not built yet");
    return 0;
}

float UserService::GetActiveSkillAmount(int /*activeSkillId*/) {  // stub
    engine::Log::Warning("GetActiveSkillAmount is not built yet");
    return 0;
}

std::shared_ptr<::kvx::UserPet> UserService::GetUserPetByActiveSkillId(int /*activeSkillId*/) {  // stub
    engine::Log::Warning("GetUserPetByActiveSkillId is not built yet");
    return nullptr;
}

}  // namespace kvx
