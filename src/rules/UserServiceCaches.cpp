// The preload that fills the rules service's table caches, and the single-row records with their first-run
// values. The accessors of the caches are defined in rules/caches/.
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "engine/loop/Task.h"
#include "framework/Constants.h"
#include "framework/Numeric.h"
#include "rules/UserService.h"

#include <algorithm>

namespace kvx {

// Calls the accessors listed in UserServiceCaches.def one per frame, in name order, from a list
// that is built once on first use and then shared. While _preloading is set, GroupPreloadWrites
// gathers database writes into one transaction, and EndPreloadWrites commits it after the last
// entry or after a caught failure. The SetFirstRunValues overloads take part of their starting
// values from the general configuration, while AfterLoad and AfterFirstAccess derive values from
// rows that already exist.
const std::vector<UserService::PreloadEntry>& UserService::PreloadPropertyList() {
    static const std::vector<PreloadEntry> list = [] {
        std::vector<PreloadEntry> entries{
#define KVX_ENTRY(Accessor) PreloadEntry{#Accessor, [](UserService& s) { s.Accessor(); }},
#define KVX_CONFIG_LIST(Accessor, Record) KVX_ENTRY(Accessor)
#define KVX_CONFIG_MAP(Accessor, Record, Key, Field) KVX_ENTRY(Accessor)
#define KVX_USER_LIST(Accessor, Entity) KVX_ENTRY(Accessor)
#define KVX_USER_MAP(Accessor, Entity, Field) KVX_ENTRY(Accessor)
#define KVX_USER_SINGLE(Accessor, Entity) KVX_ENTRY(Accessor)
#include "rules/UserServiceCaches.def"
#undef KVX_ENTRY
        };
        std::stable_sort(entries.begin(), entries.end(),
                         [](const PreloadEntry& a, const PreloadEntry& b) { return a.Name < b.Name; });
        return entries;
    }();
    return list;
}

// Does nothing outside the preload. During it, the first call opens the transaction and later
// calls find it open, so they only set _preloadWrote again. The check and the begin happen under
// _dbLock, so two callers here cannot both begin one.
void UserService::GroupPreloadWrites() {
    if (!_preloading) return;
    std::lock_guard lock(_dbLock);
    // A transaction already open (a unit of work committed into it) takes the rows as well.
    if (auto connection = Connection(); connection && !connection->IsInTransaction()) connection->BeginTransaction();
    _preloadWrote = true;
}

// Clears _preloading first, so a write made from here on no longer joins the group. Without a
// grouped write there is nothing to commit and the database is left alone.
void UserService::EndPreloadWrites() {
    _preloading = false;
    if (!_preloadWrote) return;
    _preloadWrote = false;
    CommitDatabase();
}

engine::Task UserService::PreloadAsync(std::function<void(float)> progress) {
    const std::vector<PreloadEntry>& list = PreloadPropertyList();
    const std::size_t total = list.size();
    // A routine stopped on the way (the game quitting during the preload) leaves the transaction to the
    // database's disconnect, which commits it.
    _preloading = true;
    for (std::size_t i = 0; i < total; ++i) {
        // Kept for the start-up's failure line instead of the task's own.
        bool failed = false;
        try {
            // The accessor is called for its side effect of loading, and its result is dropped.
            list[i].Load(*this);
        } catch (const std::exception& e) {
            failed = true;
            _preloadFailure = e.what();
        }
        // The first failure ends the preload: later entries are not loaded, and progress never
        // reaches 1.
        if (failed) {
            EndPreloadWrites();  // the rows made before the failure are kept
            co_return;
        }
        // Reports the index of the entry just loaded, so four entries give 0, 0.25, 0.5 and 0.75.
        // The full 1 is sent only after the writes are committed.
        if (progress) progress(static_cast<float>(i) / static_cast<float>(total));
        co_await engine::WaitFrame();
    }
    EndPreloadWrites();
    if (progress) progress(1.0f);
    co_await engine::WaitFrame();
}

// The count is assigned, not added to, so loading the queue again replaces the old number.
void UserService::AfterLoad(RecordList<::kvx::SlotRewardQueue>& rows) {
    _tutorialRewardQueueCount = static_cast<int>(std::count_if(
        rows.begin(), rows.end(), [](const auto& row) { return row->RewardQueue == RewardQueue::Tutorial; }));
}

int UserService::GetGeneralConfigInt(std::string_view key) { return TruncateToInt32(GetGeneralConfig(key)); }

// Serves both slot reward queues, since it needs nothing of the row type but RequireShootCount. A
// null row gives 0 and a warning instead of stopping the creation of the player's data.
template <class Row>
int UserService::FirstRunShootCount(const std::shared_ptr<Row>& row, std::string_view queue) {
    if (row) return row->RequireShootCount;
    engine::Log::Warning("{} has no row with index 1; its first shoot count is 0", queue);
    return 0;
}

void UserService::SetFirstRunValues(::kvx::UserData& data) {
    data.SetUserCoin(GetGeneralConfigInt(GeneralConfigKey::InitialCoin));
    data.SetUserGem(GetGeneralConfigInt(GeneralConfigKey::InitialGem));
    data.SetUserEnergy(GetGeneralConfigInt(GeneralConfigKey::InitialEnergy));
    data.SetNextEnergyRemainTime(GetGeneralConfigInt(GeneralConfigKey::EnergyRechargeTime));
    data.SetLaunchEnergy(1);
    data.SetUserStar(0);
    data.SetUserFood(GetGeneralConfigInt(GeneralConfigKey::InitialFood));
    data.SetUserShield(0);
    // The queue index and the remaining shoot count belong together: the count is read from row 1
    // because the index starts at 1. Change both or neither.
    data.SetMapPieceSlotRewardQueueIndex(1);
    data.SetMapPieceRewardRemainShootCount(
        FirstRunShootCount(GetMapPieceSlotRewardQueue(1), "MapPieceSlotRewardQueueList"));
    data.SetQuestExpSlotRewardQueueIndex(1);
    data.SetQuestExpRewardRemainShootCount(
        FirstRunShootCount(GetQuestExpSlotRewardQueue(1), "QuestExpSlotRewardQueueList"));
    data.SetCurrentMapId(1);
    data.SetEquippedPetId(0);
    data.SetVideoButtonWatchCount(0);
    data.SetDailyDealIndex(1);
    data.SetDailySpinEnergy(GetGeneralConfigInt(GeneralConfigKey::DailySpinCount));
    data.SetDailySpinIAPEnergy(0);
    data.SetDailySpinForceIndex(1);
    data.SetDailySpinJackpotIndex(1);
    data.SetDailySpinBonusRewardIndex(1);
    // EarnCard compares this with a card's LowRateGroup: a low-rate draw takes cards of group 1
    // only, and other draws take cards of the remaining groups.
    data.SetLowRateGroup(1);
}

void UserService::AfterFirstAccess(::kvx::UserData& data) {
    // A map id of 0 is replaced and saved before the lookup below, so GetMap is asked for map 1
    // and not for 0.
    if (data.CurrentMapId() == 0) {
        data.SetCurrentMapId(1);
        UserDataDao::Save(data);
    }
    data.SetCurrentMap(GetMap(data.CurrentMapId()));
    data.SetDisplayStar(data.UserStar());
}

void UserService::SetFirstRunValues(::kvx::UserFakePlayer& fakePlayer) {
    fakePlayer.SetAttackQueue(1);
    fakePlayer.SetStealQueue(0);
    fakePlayer.SetInitStealQueue(0);
    fakePlayer.SetOnlineAttackRemainTime(GetGeneralConfigInt(GeneralConfigKey::FakePlayerOnlineAttackInterval));
    fakePlayer.SetStealRemainTime(GetGeneralConfigInt(GeneralConfigKey::FakePlayerStealInterval));
    fakePlayer.SetChangeStealRemainShootCount(GetGeneralConfigInt(GeneralConfigKey::ChangeStealShootCount));
    fakePlayer.SetVideoChangeStealRemainWatchCount(GetGeneralConfigInt(GeneralConfigKey::VideoChangeStealWatchCount));
    fakePlayer.SetIAPChangeStealRemainShootCount(0);
    fakePlayer.SetIAPChangeStealValueType(0);
}

void UserService::SetFirstRunValues(::kvx::UserStats& stats) {
    stats.SetUsedCheat(false);
    stats.SetFBConnected(false);
    stats.SetHighestPurchasedIAPValue(0);
    stats.SetFBEnergyEarned(false);
    stats.SetSessionCount(1);
}

void UserService::SetFirstRunValues(::kvx::UserPlayer& player) { player.SetPlayerName(""); }

}  // namespace kvx
