// Launch energy: the amount spent per launch, the activation timers of 5 and 10, and the runtime record
// with the energy cap and recharge period that the pets' passive skills raise.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"

#include <algorithm>

namespace kvx {

// Tracks what a launch costs, the activation time of launch amounts, and a runtime record with the
// energy cap, recharge period and coin multiplier. Runtime() builds that record on first use, and
// the three updates here reach it through Runtime() again, so the record must be assigned before
// them or the calls would never end. LaunchBall does not test the balance itself; CanLaunchBall
// gives that answer beforehand.
void UserService::InitUserRuntime() {
    if (!UserRuntime) UserRuntime = std::make_shared<::kvx::UserRuntime>();
    ResetMapRuntime();
    UpdateTotalEnergy();
    UpdateEnergyRechargeTime();
}

::kvx::UserRuntime& UserService::Runtime() {
    if (!UserRuntime) InitUserRuntime();
    return *UserRuntime;
}

// New rows start with no time left, while existing rows keep theirs. The configuration is linked
// outside the callback so that existing rows get it too.
void UserService::InitUserLaunchEnergyConfig() {
    for (const auto& config : LaunchEnergyConfigList()) {
        const auto userConfig = RowOrCreate<UserLaunchEnergyConfigDao>(
            UserLaunchEnergyConfigDict(), config->LaunchEnergy, [&](::kvx::UserLaunchEnergyConfig& row) {
                row.SetLaunchEnergy(config->LaunchEnergy);
                row.SetActiveRemainTime(0);
            });
        userConfig->SetLaunchEnergyConfig(config);
    }
}

std::shared_ptr<::kvx::UserLaunchEnergyConfig> UserService::GetUserLaunchEnergyConfig(int launchEnergy) {
    return FindRecord(UserLaunchEnergyConfigDict(), launchEnergy);
}

// An amount without a configuration is refused, and the player's previous choice stays.
bool UserService::UpdateLaunchEnergy(int launchEnergy) {
    if (!FirstRow(LaunchEnergyConfigList(), [launchEnergy](const auto& c) { return c.LaunchEnergy == launchEnergy; })) {
        engine::Log::Warning("launch energy {} has no launch energy config; it is not set", launchEnergy);
        return false;
    }
    const auto& data = UserData();
    data->SetLaunchEnergy(launchEnergy);
    UserDataDao::Save(*data);
    return true;
}

bool UserService::CanLaunchBall() {
    const auto& data = UserData();
    // Normal and stacked energy count together: 3 plus 2 is enough for a launch of 5. The sum is
    // 64-bit so that two large balances cannot overflow.
    return std::int64_t{data->UserEnergy()} + data->StackEnergy() >= data->LaunchEnergy();
}

void UserService::LaunchBall() {
    {
        auto as = CurrencyMoveRecord.RecordAllAs(MoveSource::Launch);
        SpendEnergy(UserData()->LaunchEnergy());
    }
    const auto& stats = UserStats();
    stats->SetShootCount(SaturatingAdd(stats->ShootCount(), 1));
    UserStatsDao::Save(*stats);
    // Coins are counted per shot, so the total restarts with each launch.
    ShootEarnCoin = 0;
}

void UserService::ResetMapRuntime() { Runtime().SetCoinMultiplier(1.0f); }

// The passive bonus loses its fraction before it is added: a base of 50 and a bonus of 7.9 give
// 57.
void UserService::UpdateTotalEnergy() {
    Runtime().SetTotalEnergy(SaturatingAdd(GetGeneralConfigInt(GeneralConfigKey::TotalEnergy),
                                           TruncateToInt32(GetPassiveSkillAmount(PassiveSkillId::TotalEnergyAdd))));
}

// The bonus is a share taken off the period: 0.25 on 600 gives 450. A share of 1 or more is logged
// and ends at the minimum.
void UserService::UpdateEnergyRechargeTime() {
    const float multiplier = 1.0f - GetPassiveSkillAmount(PassiveSkillId::EnergyRechargeBuff);
    if (multiplier <= 0) engine::Log::Warning("energy recharge time multiplier = " + FormatGeneral(multiplier));
    const int period = TruncateToInt32(multiplier * GetGeneralConfig(GeneralConfigKey::EnergyRechargeTime));
    // The energy timers divide by the period: it never drops below one second.
    Runtime().SetEnergyRechargeTime(std::max(period, 1));
}

void UserService::UpdateCanUpgradeCount() {
    const auto& data = UserData();
    int count = 0;
    // Each building is compared with the full balance by itself: with 100 coins, two upgrades at
    // 80 count as 2.
    for (const auto& [nodeId, userNode] : UserNodeDict()) {
        const auto& node = userNode->Node();
        const auto& next = userNode->NextNodeLevel();
        if (node && node->MapId == data->CurrentMapId() && next && next->UnlockType == UnlockType::Coin &&
            data->UserCoin() >= std::int64_t{next->UnlockAmount})
            ++count;
    }
    Runtime().SetCanUpgradeCount(count);
}

bool UserService::AddLaunchEnergyActiveTime(int launchEnergy, float seconds) {
    const auto userConfig = GetUserLaunchEnergyConfig(launchEnergy);
    if (!userConfig) {
        engine::Log::Warning("launch energy {} has no player row; its activation time is not added", launchEnergy);
        return false;
    }
    // Time is added to what is left, in whole seconds: 90.9 adds 90.
    userConfig->SetActiveRemainTime(SaturatingAdd(userConfig->ActiveRemainTime(), TruncateToInt32(seconds)));
    UserLaunchEnergyConfigDao::Save(*userConfig);
    return true;
}

}  // namespace kvx
