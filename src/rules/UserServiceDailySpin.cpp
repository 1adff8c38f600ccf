// Daily spin: the pocket coins by progress, the obstacle-layout, jackpot and bonus-reward cycles, and the
// free and bought spins.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"

#include <algorithm>
#include <string>

namespace kvx {

// Keeps the player's daily-spin state: where each cycle stands, which table row that selects, and
// how many free and bought spins are left. A cycle is an index in the player data that is matched
// with the Index column of its table, and changes are saved at once. The force and bonus cycles
// wrap to 1, while the jackpot index climbs to the highest row and waits there for a reset.
// GetDailySpinBonusReward also moves its cycle on, so it must be called once per reward; the other
// getters change nothing.
std::shared_ptr<::kvx::DailySpinSlotConfig> UserService::GetDailySpinSlotConfig() {
    const auto& rows = DailySpinSlotConfigList();
    if (rows.empty()) return nullptr;
    // The iterator can be dereferenced at once because an empty table has already returned.
    const int highest = (*std::max_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                            return a->UnlockMapCount < b->UnlockMapCount;
                        }))->UnlockMapCount;
    // Players beyond the table use its last row: with a highest row of 20, a player with 23 maps
    // gets row 20. A gap below that is not bridged and gives null.
    const int count = std::min(GetUnlockMapCount(), highest);
    return FirstRow(rows, [&](const ::kvx::DailySpinSlotConfig& row) { return row.UnlockMapCount == count; });
}

int UserService::GetDailySpinForceGroup() {
    const int index = UserData()->DailySpinForceIndex();
    if (const auto row = FirstRow(DailySpinForceSequenceList(),
                                  [&](const ::kvx::DailySpinForceSequence& r) { return r.Index == index; }))
        return row->Group;
    engine::Log::Warning("cant find daily spin force sequence index " + std::to_string(index));
    return 0;
}

void UserService::UpdateDailySpinForceIndex() {
    const auto& data = UserData();
    int index = SaturatingAdd(data->DailySpinForceIndex(), 1);
    // Compares with the number of rows, so the indexes have to run from 1 without gaps. With 10
    // rows, 10 goes on to 11 and wraps to 1.
    if (index > static_cast<int>(DailySpinForceSequenceList().size())) index = 1;
    data->SetDailySpinForceIndex(index);
    UserDataDao::Save(*data);
}

std::shared_ptr<::kvx::DailySpinJackpotConfig> UserService::GetDailySpinJackpotConfig() {
    const int index = UserData()->DailySpinJackpotIndex();
    return FirstRow(DailySpinJackpotConfigList(),
                    [&](const ::kvx::DailySpinJackpotConfig& r) { return r.Index == index; });
}

void UserService::IncrementDailySpinJackpotIndex() {
    const auto highest = HighestIndex(DailySpinJackpotConfigList());
    const auto& data = UserData();
    // At the top the index stays put and nothing is saved. An empty table has no highest index and
    // ends here too.
    if (!highest || data->DailySpinJackpotIndex() >= *highest) return;
    data->SetDailySpinJackpotIndex(data->DailySpinJackpotIndex() + 1);
    UserDataDao::Save(*data);
}

void UserService::ResetDailySpinJackpotIndex() {
    const auto& data = UserData();
    data->SetDailySpinJackpotIndex(1);
    UserDataDao::Save(*data);
}

std::shared_ptr<::kvx::DailySpinBonusReward> UserService::GetDailySpinBonusReward() {
    const auto& data = UserData();
    const int index = data->DailySpinBonusRewardIndex();
    // The row is picked before the index moves, so the caller gets the reward of the present
    // position and not of the next one.
    auto row =
        FirstRow(DailySpinBonusRewardList(), [&](const ::kvx::DailySpinBonusReward& r) { return r.Index == index; });
    if (!row) engine::Log::Warning("cant find daily spin bonus reward, index = " + std::to_string(index));
    // An empty table has no cycle to move along.
    const auto highest = HighestIndex(DailySpinBonusRewardList());
    if (!highest) return nullptr;
    // With a highest index of 5, index 5 goes to 1. This also runs when no row was found, so a gap
    // in the table costs one call and does not stop the cycle.
    const int next = SaturatingAdd(index, 1);
    data->SetDailySpinBonusRewardIndex(next > *highest ? 1 : next);
    UserDataDao::Save(*data);
    return row;
}

void UserService::RefillDailySpinEnergy() {
    const auto& data = UserData();
    // Sets the count and does not add to it: free spins left over are replaced by the configured
    // number.
    data->SetDailySpinEnergy(GetGeneralConfigInt(GeneralConfigKey::DailySpinCount));
    UserDataDao::Save(*data);
}

void UserService::EarnDailySpinEnergy(int amount) {
    const auto& data = UserData();
    data->SetDailySpinEnergy(SaturatingAdd(data->DailySpinEnergy(), amount));
    UserDataDao::Save(*data);
}

void UserService::SpendDailySpinEnergy() {
    const auto& data = UserData();
    // The count is not tested here, and from 0 it would go to -1, so the caller has to check that
    // a spin is left.
    data->SetDailySpinEnergy(SaturatingSubtract(data->DailySpinEnergy(), 1));
    UserDataDao::Save(*data);
}

void UserService::EarnDailySpinIAPEnergy() {
    const auto& data = UserData();
    // Bought spins have their own counter and are added to what is left, so the refill of the free
    // spins does not wipe them out.
    data->SetDailySpinIAPEnergy(
        SaturatingAdd(data->DailySpinIAPEnergy(), GetGeneralConfigInt(GeneralConfigKey::DailySPinIAPEnergyCount)));
    UserDataDao::Save(*data);
}

void UserService::SpendDailySpinIAPEnergy() {
    const auto& data = UserData();
    data->SetDailySpinIAPEnergy(SaturatingSubtract(data->DailySpinIAPEnergy(), 1));
    UserDataDao::Save(*data);
}

}  // namespace kvx
