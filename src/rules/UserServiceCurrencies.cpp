// Currencies and energy.
#include "engine/Log.h"
#include "rules/UserService.h"

namespace kvx {

bool UserService::CanSpendCurrency(std::string_view /*currencyType*/, int /*amount*/) {  // stub
    engine::Log::Warning("CanSpendCurrency is not built yet");
    return false;
}

bool UserService::CanSpendCoin(std::int64_t /*amount*/) {  // stub
    engine::Log::Warning("CanSpendCoin is not built yet");
    return false;
}

bool UserService::CanSpendGem(int /*amount*/) {  // stub
    engine::Log::Warning("CanSpendGem is not built yet");
    return false;
}

bool UserService::CanSpendFood(int /*amount*/) {  // stub
    engine::Log::Warning("CanSpendFood is not built yet");
    return false;
}

bool UserService::CanSpendShield(int /*amount*/) {  // stub
    engine::Log::Warning("CanSpendShield is not built yet");
    return false;
}

bool UserService::CanSpendMapPiece(int /*amount*/) {  // stub
    engine::Log::Warning("CanSpendMapPiece is not built yet");
    return false;
}

bool UserService::CanSpendEnergy(int /*amount*/) {  // stub
    engine::Log::Warning("CanSpendEnergy is not built yet");
    return false;
}

void UserService::SpendCurrency(std::string_view /*currencyType*/, int /*amount*/) {  // stub
    engine::Log::Warning("SpendCurrency is not built yet");
}

void UserService::EarnCurrency(std::string_view /*currencyType*/, std::int64_t /*amount*/) {  // stub
    engine::Log::Warning("EarnCurrency is not built yet");
}

void UserService::SpendCoin(std::int64_t /*amount*/) {  // stub
    engine::Log::Warning("SpendCoin is not built yet");
}

void UserService::SpendGem(int /*amount*/) {  // stub
    engine::Log::Warning("SpendGem is not built yet");
}

void UserService::SpendEnergy(int /*amount*/) {  // stub
    engine::Log::Warning("SpendEnergy is not built yet");
}

void UserService::SpendFood(int /*amount*/) {  // stub
    engine::Log::Warning("SpendFood is not built yet");
}

void UserService::SpendShield(int /*amount*/) {  // stub
    engine::Log::Warning("SpendShield is not built yet");
}

void UserService::SpendMapPiece(int /*amount*/) {  // stub
    engine::Log::Warning("SpendMapPiece is not built yet");
}

void UserService::EarnCoin(std::int64_t /*amount*/) {  // stub
    engine::Log::Warning("EarnCoin is not built yet");
}

void UserService::EarnGem(int /*amount*/) {  // stub
    engine::Log::Warning("EarnGem is not built yet");
}

void UserService::EarnEnergy(int /*amount*/) {  // stub
    engine::Log::Warning("EarnEnergy is not built yet");
}

void UserService::EarnFood(int /*amount*/) {  // stub
    engine::Log::Warning("EarnFood is not built yet");
}

void UserService::EarnShield(int /*amount*/) {  // stub
    engine::Log::Warning("EarnShield is not built yet");
}

void UserService::EarnMapPiece(int /*amount*/) {  // stub
    engine::Log::Warning("EarnMapPiece is not built yet");
}

int UserService::MaxShieldCount() {  // stub
    engine::Log::Warning("MaxShieldCount is not built yet");
    return 0;
}

void UserService::ClearMapPiece() {  // stub
    engine::Log::Warning("ClearMapPiece is not built yet");
}

void UserService::RechargeEnergy(int /*count*/) {  // stub
    engine::Log::Warning("RechargeEnergy is not built yet");
}

void UserService::ResetCoinRecord() {  // stub
    engine::Log::Warning("ResetCoinRecord is not built yet");
}

void UserService::AddNodeCoinRecord(int /*nodeId*/, std::int64_t /*amount*/) {  // stub
    engine::Log::Warning("AddNodeCoinRecord is not built yet");
}

void UserService::AddAttackCoinRecord(int /*amount*/) {  // stub
    engine::Log::Warning("AddAttackCoinRecord is not built yet");
}

void UserService::AddStealCoinRecord(int /*amount*/) {  // stub
    engine::Log::Warning("AddStealCoinRecord is not built yet");
}

void UserService::ResetSingleShootMaxCoin() {  // stub
    engine::Log::Warning("ResetSingleShootMaxCoin is not built yet");
}

void UserService::CheckUpdateShootMaxCoin() {  // stub
    engine::Log::Warning("CheckUpdateShootMaxCoin is not built yet");
}

void UserService::ToggleDisableSlotReward() {  // stub
    engine::Log::Warning("ToggleDisableSlotReward is not built yet");
}

int UserService::NarrowEarnAmount(std::string_view /*currencyType*/, std::int64_t /*amount*/) {  // stub
    engine::Log::Warning("NarrowEarnAmount is not built yet");
    return 0;
}

}  // namespace kvx
