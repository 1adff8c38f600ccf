// Analytics events and player statistics.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "framework/StatsType.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"
#include "sdk/AttributionClient.h"

#include <exception>

namespace kvx {

// Sends named numeric events to the analytics client and keeps the player's statistics row, whose
// one-time flags and counters decide which events are due. A statistic is changed in memory and
// then written through UserStatsDao::Save. Events pass through TrackStats, which holds _statsLock
// while it builds the name and calls SendStatsEvent. The funnel checks compare counters raised
// elsewhere with flags that record what was already sent, and SendFunnelOnce sends the event
// before it sets and saves the flag.
bool UserService::SendStatsEvent(const std::string& name, std::int64_t value) {
    auto service = TenjinService();
    // A missing service and a service without an instance both end as a null client, so the single
    // test below covers both.
    sdk::AttributionClient* client = service ? service->Instance() : nullptr;
    if (!client) {
        engine::Log::Warning("track stats: no analytics client; " + name + " is not sent");
        return false;
    }
    client->SendEvent(name, std::to_string(value));
    return true;
}

void UserService::TrackStats(std::string_view pattern, std::int64_t value, const std::vector<std::string>& subStrings) {
    std::lock_guard lock(_statsLock);
    // One to three substrings are put into the pattern; with none, or with four or more, the
    // pattern itself becomes the event name.
    const std::string name =
        !subStrings.empty() && subStrings.size() <= 3 ? FormatComposite(pattern, subStrings) : std::string(pattern);
    engine::Log::Info("track stats: " + name + " " + std::to_string(value));
    // Analytics never stops a rule: a failing send is logged and the caller goes on.
    try {
        SendStatsEvent(name, value);
    } catch (const std::exception& e) {
        engine::Log::Error("track stats: sending " + name + " failed: " + e.what());
    } catch (...) {
        engine::Log::Error("track stats: sending " + name + " failed");
    }
}

// The first connection sets the flag and sends the event with the session count as its value; once
// the flag reads true, later calls return before either step.
void UserService::MarkFBConnected(bool flag) {
    const auto& stats = UserStats();
    if (stats->FBConnected()) return;
    stats->SetFBConnected(flag);
    UserStatsDao::Save(*stats);
    TrackStats(StatsType::FacebookConnectSuccess, stats->SessionCount());
}

void UserService::MarkFBEnergyEarned() {
    const auto& stats = UserStats();
    if (stats->FBEnergyEarned()) return;
    {
        // The inner braces end the lifetime of this object right after EarnEnergy, so it does not
        // reach the statistics update below.
        auto as = CurrencyMoveRecord.RecordAllAs(MoveSource::Social);
        EarnEnergy(GetGeneralConfigInt(GeneralConfigKey::FBLoginEarnEnergy));
    }
    stats->SetFBEnergyEarned(true);
    UserStatsDao::Save(*stats);
}

void UserService::RecordPaidPrice(float price) {
    const auto& stats = UserStats();
    // Written as a negated greater-than so that a NaN price is refused too. With 4.99 stored, 1.99
    // and 4.99 change nothing and 9.99 replaces it. GetNextMapPack reads this value to drop packs
    // of a lower price level.
    if (!(price > stats->HighestPurchasedIAPValue())) return;
    stats->SetHighestPurchasedIAPValue(price);
    UserStatsDao::Save(*stats);
    engine::Log::Info("highest purchased iap value updated: " + FormatGeneral(price));
}

// The funnel checks for the first attack test this count for being above zero, so it has to be
// raised before they can send anything.
void UserService::UpdateAttackCount() {
    const auto& stats = UserStats();
    stats->SetAttackCount(SaturatingAdd(stats->AttackCount(), 1));
    UserStatsDao::Save(*stats);
}

void UserService::UpdateStealCount() {
    const auto& stats = UserStats();
    stats->SetStealCount(SaturatingAdd(stats->StealCount(), 1));
    UserStatsDao::Save(*stats);
}

void UserService::MarkUsedCheat() {
    const auto& stats = UserStats();
    if (stats->UsedCheat()) return;
    stats->SetUsedCheat(true);
    UserStatsDao::Save(*stats);
}

// --- Funnel checks -------------------------------------------------------------------------------------------

void UserService::SendFunnelOnce(bool due, std::string_view event, void (::kvx::UserStats::*setSent)(bool)) {
    if (!due) return;
    TrackStats(event, 0);
    const auto& stats = UserStats();
    (stats.get()->*setSent)(true);
    UserStatsDao::Save(*stats);
}

int UserService::FirstMapDungeonEntryCount() {
    // Find answers a pointer to the stored pointer, so both levels are tested; without a row for
    // map 1 the count is 0 and the dungeon funnels stay closed.
    const auto* userMap = UserMapDict().Find(1);
    return userMap && *userMap ? (*userMap)->DungeonEntryCount() : 0;
}

void UserService::CheckUpdateShootAfterFirstAttack() {
    const auto& stats = UserStats();
    SendFunnelOnce(!stats->ShootAfterFirstAttack() && stats->AttackCount() > 0, StatsType::ShootAfterFirstAttack,
                   &::kvx::UserStats::SetShootAfterFirstAttack);
}

void UserService::CheckUpdateShootAfterFirstSteal() {
    const auto& stats = UserStats();
    SendFunnelOnce(!stats->ShootAfterFirstSteal() && stats->StealCount() > 0, StatsType::ShootAfterFirstSteal,
                   &::kvx::UserStats::SetShootAfterFirstSteal);
}

void UserService::CheckUpdateShootAfterFirstDungeon() {
    const auto& stats = UserStats();
    SendFunnelOnce(!stats->ShootAfterFirstDungeon() && FirstMapDungeonEntryCount() > 0,
                   StatsType::ShootAfterFirstDungeon, &::kvx::UserStats::SetShootAfterFirstDungeon);
}

// The shoot flag is tested as well, so this event is ruled out once the player's shot after the
// first attack was recorded. The reverse does not hold: after this event,
// CheckUpdateShootAfterFirstAttack can still send its own.
void UserService::CheckUpdateNoEnergyAfterFirstAttack() {
    const auto& stats = UserStats();
    SendFunnelOnce(!stats->ShootAfterFirstAttack() && !stats->NoEnergyAfterFirstAttack() && stats->AttackCount() > 0,
                   StatsType::NoEnegyAfterFirstAttack, &::kvx::UserStats::SetNoEnergyAfterFirstAttack);
}

void UserService::CheckUpdateNoEnergyAfterFirstSteal() {
    const auto& stats = UserStats();
    SendFunnelOnce(!stats->ShootAfterFirstSteal() && !stats->NoEnergyAfterFirstSteal() && stats->StealCount() > 0,
                   StatsType::NoEnergyAfterFirstSteal, &::kvx::UserStats::SetNoEnergyAfterFirstSteal);
}

void UserService::CheckUpdateNoEnergyAfterFirstDungeon() {
    const auto& stats = UserStats();
    SendFunnelOnce(
        !stats->ShootAfterFirstDungeon() && !stats->NoEnergyAfterFirstDungeon() && FirstMapDungeonEntryCount() > 0,
        StatsType::NoEnergyAfterFirstDungeon, &::kvx::UserStats::SetNoEnergyAfterFirstDungeon);
}

}  // namespace kvx
