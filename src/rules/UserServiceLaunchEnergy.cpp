// Launch energy.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

// Start-up step, still empty: makes the runtime record: energy cap, recharge period and coin multiplier.
void UserService::InitUserRuntime() {}

// Start-up step, still empty: creates the missing launch-energy rows.
void UserService::InitUserLaunchEnergyConfig() {}

std::shared_ptr<::kvx::UserLaunchEnergyConfig> UserService::GetUserLaunchEnergyConfig(int /*launchEnergy*/) {  // stub
    engine::Log::Warning("GetUserLaunchEnergyConfig is not built yet");
    return nullptr;
}

bool UserService::UpdateLaunchEnergy(int /*launchEnergy*/) {  // stub
    engine::Log::Warning("UpdateLaunchEnergy is not built yet");
    return false;
}

bool UserService::CanLaunchBall() {  // stub
    engine::Log::Warning("CanLaunchBall is not built yet");
    return false;
}

void UserService::LaunchBall() {  // stub
    engine::Log::Warning("LaunchBall is not built yet");
}

void UserService::ResetMapRuntime() {  // stub
    engine::Log::Warning("ResetMapRuntime is not built yet");
}

void UserService::UpdateTotalEnergy() {  // stub
    engine::Log::Warning("UpdateTotalEnergy is not built yet");
}

void UserService::UpdateEnergyRechargeTime() {  // stub
    engine::Log::Warning("UpdateEnergyRechargeTime is not built yet");
}

void UserService::UpdateCanUpgradeCount() {  // stub
    engine::Log::Warning("UpdateCanUpgradeCount is not built yet");
}

bool UserService::AddLaunchEnergyActiveTime(int /*launchEnergy*/, float /*seconds*/) {  // stub
    engine::Log::Warning("AddLaunchEnergyActiveTime is not built yet");
    return false;
}

}  // namespace kvx
