// Configuration consistency checks.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

void UserService::CheckCard() {  // stub
    engine::Log::Warning("CheckCard is not built yet");
}

void UserService::CheckChest() {  // stub
    engine::Log::Warning("CheckChest is not built yet");
}

void UserService::CheckPetLevel() {  // stub
    engine::Log::Warning("CheckPetLevel is not built yet");
}

void UserService::CheckReward() {  // stub
    engine::Log::Warning("CheckReward is not built yet");
}

void UserService::CheckFakePlayer() {  // stub
    engine::Log::Warning("CheckFakePlayer is not built yet");
}

}  // namespace kvx
