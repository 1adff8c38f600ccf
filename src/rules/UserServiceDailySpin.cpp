// Daily spin.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

std::shared_ptr<::kvx::DailySpinSlotConfig> UserService::GetDailySpinSlotConfig() {  // stub
    engine::Log::Warning("GetDailySpinSlotConfig is not built yet");
    return nullptr;
}

int UserService::GetDailySpinForceGroup() {  // stub
    engine::Log::Warning("GetDailySpinForceGroup is not built yet");
    return 0;
}

void UserService::UpdateDailySpinForceIndex() {  // stub
    engine::Log::Warning("UpdateDailySpinForceIndex is not built yet");
}

std::shared_ptr<::kvx::DailySpinJackpotConfig> UserService::GetDailySpinJackpotConfig() {  // stub
    engine::Log::Warning("GetDailySpinJackpotConfig is not built yet");
    return nullptr;
}

void UserService::IncrementDailySpinJackpotIndex() {  // stub
    engine::Log::Warning("IncrementDailySpinJackpotIndex is not built yet");
}

void UserService::ResetDailySpinJackpotIndex() {  // stub
    engine::Log::Warning("ResetDailySpinJackpotIndex is not built yet");
}

std::shared_ptr<::kvx::DailySpinBonusReward> UserService::GetDailySpinBonusReward() {  // stub
    engine::Log::Warning("GetDailySpinBonusReward is not built yet");
    return nullptr;
}

void UserService::RefillDailySpinEnergy() {  // stub
    engine::Log::Warning("RefillDailySpinEnergy is not built yet");
}

void UserService::EarnDailySpinEnergy(int /*amount*/) {  // stub
    engine::Log::Warning("EarnDailySpinEnergy is not built yet");
}

void UserService::SpendDailySpinEnergy() {  // stub
    engine::Log::Warning("SpendDailySpinEnergy is not built yet");
}

void UserService::EarnDailySpinIAPEnergy() {  // stub
    engine::Log::Warning("EarnDailySpinIAPEnergy is not built yet");
}

void UserService::SpendDailySpinIAPEnergy() {  // stub
    engine::Log::Warning("SpendDailySpinIAPEnergy is not built yet");
}

std::optional<int> UserService::HighestDailySpinJackpotIndex() {  // stub
    engine::Log::Warning("HighestDailySpinJackpotIndex is not built yet");
    return std::nullopt;
}

std::optional<int> UserService::HighestDailySpinBonusRewardIndex() {  // stub
    engine::Log::Warning("HighestDailySpinBonusRewardIndex is not built yet");
    return std::nullopt;
}

}  // namespace kvx
