#pragma once
// The game-rules service: one plain object with every rule of the player's progress and economy. The
// start-up root makes it once the database has connected and registers it in the service container
// under its own type; views, the game clock and the view manager resolve it once and keep it.
//
// The class is laid out in one block per feature group. Each block opens with a banner naming the group
// and its source file(s) (UserService<Group>.cpp), then its own `public:` operations and, where it has
// them, its own `private:` helpers and state; a block never relies on the access level or the lines of
// its neighbours. The order in which the groups call each other closes this file.
//
// Failures: a rule meets a bad request or a missing row with one log line and a neutral result; only
// the data layer throws. Every operation is called from the main thread.

#include "data/entities/Entities.h"
#include "data/entities/Records.h"
#include "framework/DateTime.h"
#include "framework/OrderedMap.h"
#include "rules/CurrencyMoves.h"
#include "rules/InfoRecords.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Task;
}
namespace tavro {
class IUnitOfWork;
class SQLiteConnection;
}  // namespace tavro
namespace sdk {
class IAttributionService;
}

namespace kvx {

template <class Record>
using RecordList = std::vector<std::shared_ptr<Record>>;
template <class Key, class Record>
using RecordMap = OrderedMap<Key, std::shared_ptr<Record>>;

// A lock that is only ever tried, never waited for: a second entry, from another thread or from inside
// the holder's own call, fails.
class StepLock {
public:
    bool TryEnter() {
        bool expected = false;
        return held_.compare_exchange_strong(expected, true);
    }
    void Exit() { held_.store(false); }
    bool IsHeld() const { return held_.load(); }

private:
    std::atomic<bool> held_{false};
};

class UserService {
public:
    UserService();
    ~UserService();
    UserService(const UserService&) = delete;
    UserService& operator=(const UserService&) = delete;

    // =================================================================================================
    // Frame: links, locks, table caches and their preload, the commit pair, general configuration, the
    // single-row records with their first-run values, the current map and the start-up steps.
    // (UserService.cpp, UserServiceCaches.cpp)
    // =================================================================================================

    // The registered unit of work (none while nothing is registered). Kept weakly: it belongs to the
    // start-up root, and a replaced one is looked up again.
    std::shared_ptr<tavro::IUnitOfWork> UnitOfWork();
    // The connection of the registered database service. Kept weakly: after a disconnect it is asked for
    // again, never used closed.
    std::shared_ptr<tavro::SQLiteConnection> Connection();
    void ResetConnection();
    // The analytics service (none while it is not registered).
    std::shared_ptr<sdk::IAttributionService> TenjinService();

    // Under the database lock: begins a transaction when none is open, then commits the unit of work into
    // it. Nothing reaches the file yet. A failure passes to the caller.
    void CommitUnitOfWork();
    // Under the database lock: commits the open transaction (an empty one when none is open). A failure
    // is logged (LogSaveFailure) and rolled back (the unit of work then marks its rows again for the next
    // commit); it does not reach the caller.
    void CommitDatabase();
    // What a failed save logs at error level: "DB exception: " + the failure's message + kSaveRetried.
    static constexpr std::string_view kSaveRetried = " (the changes stay marked and are saved at the next commit)";
    static void LogSaveFailure(const std::exception& failure);

    // Table caches: each loads its table once, on first use, and keeps it for the life of the service.
#define KVX_CONFIG_LIST(Accessor, Record) RecordList<::kvx::Record>& Accessor();
#define KVX_CONFIG_MAP(Accessor, Record, Key, Field) RecordMap<Key, ::kvx::Record>& Accessor();
#define KVX_USER_LIST(Accessor, Entity) RecordList<::kvx::Entity>& Accessor();
#define KVX_USER_MAP(Accessor, Entity, Field) RecordMap<int, ::kvx::Entity>& Accessor();
#define KVX_USER_SINGLE(Accessor, Entity) const std::shared_ptr<::kvx::Entity>& Accessor();
#include "rules/UserServiceCaches.def"

    struct PreloadEntry {
        std::string_view Name;
        void (*Load)(UserService&);
    };
    // The 66 caches in their preload order (ascending accessor name), built once.
    static const std::vector<PreloadEntry>& PreloadPropertyList();
    // A routine resumed once per frame: loads one cache per frame, reporting i / total before each wait,
    // then 1.0, and ends at the next resumption. A load that fails ends it there, its failure kept in
    // PreloadFailure (which names the table and the file when the database failed).
    // The rows it makes (the single-row records of a first run) are written in one transaction, committed
    // before it reports 1 or stops at a failure, so a start killed on the way leaves none of them.
    engine::Task PreloadAsync(std::function<void(float)> progress = {});
    const std::string& PreloadFailure() const { return _preloadFailure; }

    // The value of the general-configuration row `key`; 0 (and an information line) when there is none.
    float GetGeneralConfig(std::string_view key);

    // The map configuration record of `mapId`, or null.
    std::shared_ptr<::kvx::Map> GetMap(int mapId);
    // Sets and saves the current map and relinks UserData.CurrentMap.
    void UpdateCurrentMapId(int mapId);
    // Shows the stars the player holds (UserData.DisplayStar = UserStar); nothing is saved.
    void UpdateDisplayStar();
    // Sets and saves the player's name.
    void UpdateUserPlayer(const std::string& playerName);

    // The first row of that queue whose Index equals `index`, or null.
    std::shared_ptr<::kvx::MapPieceSlotRewardQueue> GetMapPieceSlotRewardQueue(int index);
    std::shared_ptr<::kvx::QuestExpSlotRewardQueue> GetQuestExpSlotRewardQueue(int index);

    // The sixteen player-row initialisers, in the order start-up runs them (inside one transaction).
    struct StartUpStep {
        std::string_view Name;
        std::function<void(UserService&)> Run;
    };
    static const std::vector<StartUpStep>& StartUpSteps();
    // The player rows of a first run and the links of every start: `steps` (the sixteen start-up steps) in
    // one transaction of `connection`, committed at the end. On a failure the chain stops, the transaction
    // is rolled back (the unit of work marks its flushed rows again, so nothing half-done reaches the file)
    // and the answer says what failed: "InitUserMap failed: {why}". None when every step and the commit ran.
    std::optional<std::string> InitialisePlayerRows(tavro::SQLiteConnection& connection,
                                                    const std::vector<StartUpStep>& steps = StartUpSteps());

private:
    // Lookups shared by every feature group: the record of `key` in a cache, or null; the first row of
    // `rows` that `matches` accepts (first in table order), or null.
    template <class Key, class Record>
    static std::shared_ptr<Record> FindRecord(const RecordMap<Key, Record>& records, const Key& key) {
        const auto* record = records.Find(key);
        return record ? *record : nullptr;
    }
    template <class Row, class Pred>
    static std::shared_ptr<Row> FirstRow(const RecordList<Row>& rows, Pred matches) {
        for (const auto& row : rows)
            if (matches(*row)) return row;
        return nullptr;
    }
    // The player's row of `key` for a start-up step: the cached one, or a new one given its first values by
    // `firstValues`, created at once (into the start-up transaction) and added to the cache.
    template <class Dao, class Entity, class FirstValues>
    static std::shared_ptr<Entity> RowOrCreate(RecordMap<int, Entity>& rows, int key, FirstValues firstValues) {
        if (auto row = FindRecord(rows, key)) return row;
        auto row = std::make_shared<Entity>();
        firstValues(*row);
        Dao::Create(*row);
        rows.TryAdd(key, row);
        return row;
    }
    // The highest Index of a table's rows (the end of its cycle); none for an empty table.
    template <class Row>
    static std::optional<int> HighestIndex(const RecordList<Row>& rows) {
        std::optional<int> highest;
        for (const auto& row : rows) highest = std::max(highest.value_or(row->Index), row->Index);
        return highest;
    }
    // The runtime record, made by InitUserRuntime on first use: the one way every feature group reaches
    // it, so a rule called before start-up has run never meets a null record. (UserServiceLaunchEnergy.cpp)
    ::kvx::UserRuntime& Runtime();

    template <class Dao, class Record>
    RecordList<Record>& LoadList(std::optional<RecordList<Record>>& cache);
    template <class Dao, class Key, class Record, class KeyOf>
    RecordMap<Key, Record>& LoadMap(std::optional<RecordMap<Key, Record>>& cache, std::string_view name, KeyOf keyOf);
    template <class Dao, class Entity>
    const std::shared_ptr<Entity>& LoadSingle(std::shared_ptr<Entity>& cache);

    // What a cache does right after its table is loaded.
    template <class Record>
    void AfterLoad(RecordList<Record>&) {}
    void AfterLoad(RecordList<::kvx::SlotRewardQueue>& rows);
    // The values of a single-row record made on first use, and what its first access does.
    void SetFirstRunValues(::kvx::UserData& data);
    void SetFirstRunValues(::kvx::UserFakePlayer& fakePlayer);
    void SetFirstRunValues(::kvx::UserStats& stats);
    void SetFirstRunValues(::kvx::UserPlayer& player);
    void AfterFirstAccess(::kvx::UserData& data);
    template <class Entity>
    void AfterFirstAccess(Entity&) {}
    // RequireShootCount of a queue's row 1, or 0 with a warning when the queue has none.
    template <class Row>
    int FirstRunShootCount(const std::shared_ptr<Row>& row, std::string_view queue);
    // A general-configuration value truncated toward zero into an int (saturating).
    int GetGeneralConfigInt(std::string_view key);

    // The loaded tables, one member per cache (rules/caches/CacheStore.h): held by pointer, so that only
    // the files that define the accessors compile the 66 cache types.
    struct CacheStore;
    std::unique_ptr<CacheStore> _caches;

    std::weak_ptr<tavro::IUnitOfWork> _unitOfWork;
    std::weak_ptr<tavro::SQLiteConnection> _connection;
    std::shared_ptr<sdk::IAttributionService> _tenjinService;

    // The five locks. _dbLock: the commit pair. _dataLock: every earn and spend. _statsLock: sending one
    // analytics event. gameProgressLock: one clock step (only ever tried; a held lock skips the step).
    // _tutorialLock: starting and finishing a tutorial step.
    std::recursive_mutex _dbLock;
    std::recursive_mutex _dataLock;
    std::recursive_mutex _statsLock;
    StepLock gameProgressLock;
    std::recursive_mutex _tutorialLock;

    // =================================================================================================
    // Progress over game time: the clock's step, the time away, the first launch, the sign-out.
    // (UserServiceProgress.cpp)
    // =================================================================================================
public:
    // Seconds away that count as a new session.
    static constexpr int NEXT_SESSION_PERIOD = 900;
    // The longest time away the rules apply (ten years of seconds): keeps every counter's arithmetic in
    // range, whatever the stored sign-out time says.
    static constexpr double kMaxTimeAwaySeconds = 315'360'000.0;

    // One clock step: skipped when a step is running; otherwise the rules' game time advances by `time`
    // and each record with a one-second clock does at most one second's work: the player record, the
    // simulated player (once the initial tutorial is finished), launch energy, the runtime record, the
    // pets and the quests. The lock is released also on an error.
    void UpdateGameProgress(float time, tavro::DateTime now);
    // Applies the time away from `signOut` to `now` (clamped to >= 0); `fromPause` is not read.
    void ResumeUpdateGameTime(tavro::DateTime signOut, tavro::DateTime now, bool fromPause);
    // First-launch set-up; true when it ran (UserData.Inited was false); otherwise nothing changes.
    bool CheckFirstLaunch(tavro::DateTime now);
    // Stores the sign-out time and the game time in UserData and saves it.
    void UpdateSignOutTime(tavro::DateTime signOut);

    // The seconds from `signOut` to `now`: 0 when negative or when no sign-out time is known (the empty
    // date-time), at most kMaxTimeAwaySeconds.
    static double TimeAwaySeconds(tavro::DateTime signOut, tavro::DateTime now);
    // The one-second rule of a record's clock: true when more than a second of game time has passed since
    // `lastUpdateTime`, which then moves on by one second (or, after a gap of more than two, to now).
    static bool TakeOneSecond(float currentGameTime, float& lastUpdateTime);

    float CurrentGameTime() const { return _currentGameTime; }
    tavro::DateTime CurrentDateTime() const { return _currentDateTime; }
    // The clock step's lock, for callers that must keep steps out.
    StepLock& GameProgressLock() { return gameProgressLock; }

private:
    // The per-record steps of one clock step.
    void UpdateUserDataProgress();
    void UpdateFakePlayerProgress();
    void UpdateLaunchEnergyProgress();
    void UpdateRuntimeProgress();
    void UpdatePetProgress();
    void UpdateQuestProgress();

    // The parts of the time away: the energy timer with its recharges, one pack slot's timer, and the
    // simulated players' offline attacks and robbery.
    void ApplyEnergyTimeAway(float elapsed);
    void ApplyPackTimeAway(int slot, float elapsed);
    void ApplyFakePlayerTimeAway(float elapsed);

    // counter - elapsed, truncated toward zero and saturated to int.
    static int LowerByElapsed(int counter, float elapsed);
    // The same, with any result below 1 made 0 (the timers of packs, launch energy, pets and quests).
    static int LowerTimerByElapsed(int counter, float elapsed);
    // True when a and b fall on the same calendar date (year, month and day).
    static bool IsSameCalendarDate(tavro::DateTime a, tavro::DateTime b);
    // Whole seconds to the next midnight, rounded up, so the countdown never ends before midnight and a
    // moment less than a second before midnight still counts down (1 to 86400).
    static int SecondsToNextDay(tavro::DateTime now);
    // The video count reset and, with `refillSpins`, the free spins refill and jackpot level + 1, for now's
    // date, once per date; false when they already ran for that date.
    bool ApplyNewCalendarDay(tavro::DateTime now, bool refillSpins);

    // The rules' own game-time seconds, advanced only by UpdateGameProgress.
    float _currentGameTime = 0;
    // The last current date-time the clock gave (base of every history time).
    tavro::DateTime _currentDateTime;
    // The calendar date (midnight) whose new-day work (free spins, jackpot level, video count) was last
    // applied, by a resume or by the midnight countdown; the empty date-time before the first.
    tavro::DateTime _newDayAppliedDate;

    // =================================================================================================
    // Currencies and energy (UserServiceCurrencies.cpp)
    // =================================================================================================
public:
    // "Coin": UserCoin >= amount; "Gem", "Energy" (UserEnergy alone), "Food", "Shield", "MapPiece": the
    // balance >= amount; any other type: false.
    bool CanSpendCurrency(std::string_view currencyType, int amount);
    bool CanSpendCoin(std::int64_t amount);  // UserCoin >= amount
    bool CanSpendGem(int amount);            // UserGem >= amount
    bool CanSpendFood(int amount);           // UserFood >= amount
    bool CanSpendShield(int amount);         // UserShield >= amount
    bool CanSpendMapPiece(int amount);       // UserMapPiece >= amount
    bool CanSpendEnergy(int amount);         // UserEnergy + StackEnergy >= amount

    // Dispatches to the Spend* of the type; an unknown type does nothing. False only when a gem spend is
    // refused (then nothing is spent, and the caller grants nothing for it).
    bool SpendCurrency(std::string_view currencyType, int amount);
    // Dispatches to the Earn* of the type; for the 32-bit currencies an amount above INT32_MAX is
    // saturated to INT32_MAX with a warning; an unknown type does nothing.
    void EarnCurrency(std::string_view currencyType, std::int64_t amount);

    // Each spend and earn holds _dataLock and saves UserData; a negative amount is refused with the warning
    // "spend coin negative amount: " + amount (and the like: gem, energy, food, shield, map piece; "earn ...")
    // and changes nothing. A spend does not test the balance (callers test first), but for gems: SpendGem
    // refuses more than the player holds with "spend gem amount <amount> is above the <held> gems held",
    // and answers whether it spent. Sums saturate. Each records what it moved in CurrencyMoveRecord, under
    // the source the caller's guard names ("other" without one); so do EarnStar, ClearMapPiece and
    // RechargeEnergy ("recharge").
    void SpendCoin(std::int64_t amount);
    bool SpendGem(int amount);
    // Stacked energy first, then energy; starts the recharge timer at 0. Answers what it took from each.
    EnergyMove SpendEnergy(int amount);
    void SpendFood(int amount);
    void SpendShield(int amount);
    void SpendMapPiece(int amount);
    void EarnCoin(std::int64_t amount);
    void EarnGem(int amount);
    // Above the cap into StackEnergy; at the cap the timer is a full period. Answers what it added to each.
    EnergyMove EarnEnergy(int amount);
    void EarnFood(int amount);
    // Capped at MaxShieldCount(); answers the shields it added.
    int EarnShield(int amount);
    void EarnMapPiece(int amount);

    // The shield cap "MaxShieldCount", read once it is non-zero.
    int MaxShieldCount();
    // UserMapPiece = 0 and save.
    void ClearMapPiece();
    // count x "EnergyRechargeAmount" (saturated) up to the cap, never into the stack; restarts the timer at
    // a full period; saves. No lock.
    void RechargeEnergy(int count);

    // Shot coin records of the developer map report.
    void ResetCoinRecord();                                   // empties NodeCoinRecordDict, tallies = 0
    void AddNodeCoinRecord(int nodeId, std::int64_t amount);  // adds to the building's record, made on first use
    // The attack and steal tallies are ints: a sum beyond the int range stays at its end, with one warning
    // per tally until the next ResetCoinRecord.
    void AddAttackCoinRecord(std::int64_t amount);
    void AddStealCoinRecord(std::int64_t amount);
    void ResetSingleShootMaxCoin();  // SingleShootMaxCoin = 0
    void CheckUpdateShootMaxCoin();  // SingleShootMaxCoin = max(it, ShootEarnCoin)
    void ToggleDisableSlotReward();  // flips DisableSlotReward

    // Shot coin records: memory only, never stored.
    OrderedMap<int, NodeCoinRecord> NodeCoinRecordDict;  // by node id, empty at construction
    int AttackCoinRecord = 0;
    int StealCoinRecord = 0;
    std::int64_t SingleShootMaxCoin = 0;
    bool CoinRecordSaturated[2] = {false, false};  // attack, steal: warned since the last reset
    // Coins of the current shot: building rewards add to it; LaunchBall and ResetShootEarnCoin clear it.
    std::int64_t ShootEarnCoin = 0;
    // Developer switch: the map screen skips slot rewards while it is set.
    bool DisableSlotReward = false;
    // What the earns and spends paid into and took out of the player record's balances, by source: memory
    // only, never stored (the developer scripts' ledger reads it).
    CurrencyMoves CurrencyMoveRecord;

private:
    // The amount for a 32-bit currency: amounts above INT32_MAX become INT32_MAX with a warning naming the
    // type (negative amounts stay negative, for the earn's own refusal).
    static int NarrowEarnAmount(std::string_view currencyType, std::int64_t amount);
    // One plain 32-bit balance of the player record (gem, food, shield, map piece): its getter and setter.
    using BalanceGetter = int (::kvx::UserDataColumns::*)() const;
    using BalanceSetter = void (::kvx::UserDataColumns::*)(int);
    // Under _dataLock: refuses a negative amount with "spend <balance> negative amount: " + amount
    // (respectively "earn ..."), else the balance + amount (`earn`) or - amount (saturating), saved and
    // recorded.
    // False when the amount is negative (refused, nothing changes).
    bool MoveBalance(Balance balance, BalanceGetter get, BalanceSetter set, int amount, bool earn);

    // The shield cap once read; 0 = not read yet (read again on every use while the setting is 0).
    int _maxShieldCount = 0;

    // =================================================================================================
    // Analytics events and player statistics (UserServiceStats.cpp)
    // =================================================================================================
public:
    // The analytics service is the frame's TenjinService() (above).

    // Sends one event (its value as decimal text) through the analytics service's client; while the
    // service is absent or not initialised the event is skipped with a warning. False when skipped.
    bool SendStatsEvent(const std::string& name, std::int64_t value);
    // Under _statsLock: fills "{0}".."{2}" from 1 to 3 sub-strings in one pass (placeholders without a
    // sub-string stay; none or more than 3 sends the pattern unchanged), logs "track stats: " + name + " " +
    // value, sends it; a missing analytics service or a failing send is logged and the calling rule goes on.
    void TrackStats(std::string_view pattern, std::int64_t value, const std::vector<std::string>& subStrings = {});
    // First time only: FBConnected = flag, save, send "facebook_connect_success" with SessionCount.
    void MarkFBConnected(bool flag);
    // First time only: earn "FBLoginEarnEnergy" energy, FBEnergyEarned = true, save.
    void MarkFBEnergyEarned();
    // A price above HighestPurchasedIAPValue is stored, saved and logged
    // "highest purchased iap value updated: " + value; otherwise nothing.
    void RecordPaidPrice(float price);
    void UpdateAttackCount();  // AttackCount + 1, save
    void UpdateStealCount();   // StealCount + 1, save
    void MarkUsedCheat();      // first time only: UsedCheat = true, save

    // Funnel checks: each sends its event once (value 0), then sets its flag and saves. The dungeon checks
    // read map 1's player row and do nothing when it is missing.
    void CheckUpdateShootAfterFirstAttack();
    void CheckUpdateShootAfterFirstSteal();
    void CheckUpdateShootAfterFirstDungeon();
    void CheckUpdateNoEnergyAfterFirstAttack();
    void CheckUpdateNoEnergyAfterFirstSteal();
    void CheckUpdateNoEnergyAfterFirstDungeon();

private:
    // When `due`: sends the funnel event with value 0, then sets its flag through `setSent` and saves.
    void SendFunnelOnce(bool due, std::string_view event, void (::kvx::UserStats::*setSent)(bool));
    // DungeonEntryCount of map 1's player row; 0 when the row is missing.
    int FirstMapDungeonEntryCount();

    // =================================================================================================
    // Maps and buildings (UserServiceMaps.cpp)
    // =================================================================================================
public:
    // Start-up: makes and links the building rows (levels linked, hit counts of non-"MapExp" buildings
    // cleared, every row saved); a building without a current level row is logged and keeps its count.
    void InitUserNode();
    // Start-up: makes and links the map rows, sets their experience, then settles pending unlocks.
    void InitUserMap();

    std::shared_ptr<::kvx::Node> GetNode(int nodeId);                                          // or null
    std::shared_ptr<::kvx::NodeLevel> GetNodeLevel(int nodeId, int level);                     // first row, or null
    std::vector<std::shared_ptr<::kvx::NodeReward>> GetNodeRewardList(int nodeId, int level);  // new list, maybe empty
    std::shared_ptr<::kvx::UserNode> GetUserNode(int nodeId);                                  // or null
    std::shared_ptr<::kvx::UserMap> GetUserMap(int mapId);                                     // or null
    bool HasNeedRepairNode(int mapId);                                                         // any building damaged
    int GetDamagedNodeCount(int mapId);                                                        // damaged buildings
    // The first map pending unlock whose map requires requireMapId, or null.
    std::shared_ptr<::kvx::UserMap> GetPendingUnlockUserMap(int requireMapId);
    // IsUnlocked of the first non-event map that requires requireMapId; false when there is none.
    bool IsNextMapUnlocked(int requireMapId);
    // Unlocked maps with EventId 0 (also used by the daily spin, the store and the daily deals).
    int GetUnlockMapCount();
    // IsTutorialFinished(tutorialId): declared with the tutorial state.

    // TotalMapExp = UnlockExp of every level row of every building of the map.
    void UpdateTotalMapExp(const std::shared_ptr<::kvx::UserMap>& userMap);
    // AvailableMapExp over the intact buildings, then logs "available MapExp = " + a + " , MapExp = " + m.
    void UpdateAvailableExp(const std::shared_ptr<::kvx::UserMap>& userMap);
    // Map progress: completion event and pending unlock, then the dungeon building's level from the
    // available experience; true when that level changed. No dungeon building or no qualifying level row:
    // a log line, the level is kept, false.
    bool CheckUpdateMap(const std::shared_ptr<::kvx::UserMap>& userMap);
    // With enough map pieces, marks pending the successors of a complete map that are neither pending nor
    // unlocked; the pieces are spent only when at least one successor is newly marked.
    void UpdatePendingUnlockUserMap(const std::shared_ptr<::kvx::UserMap>& requireMap);
    // Pending map: PendingUnlock false, IsUnlocked true, save; otherwise nothing.
    void UnlockUserMap(const std::shared_ptr<::kvx::UserMap>& userMap);
    // DungeonEntryCount + 1, save.
    void UpdateDungeonEntryCount(const std::shared_ptr<::kvx::UserMap>& userMap);
    // CurrentNodeLevel = (NodeId, Level), NextNodeLevel = (NodeId, Level + 1); none at the top level.
    void UpdateNodeLevel(const std::shared_ptr<::kvx::UserNode>& userNode);

    // Upgrade (the caller has checked the price): quest task, price, level + 1, one star, map experience,
    // star-count event; answers CheckUpdateMap. At the top level (no next level): refused with a log, false.
    bool UpgradeUserNode(const std::shared_ptr<::kvx::UserNode>& userNode);
    // Repair: quest task, RepairCoin, NeedRepair false, repair count and event; answers CheckUpdateMap.
    // Both actions refuse (log line, nothing paid, false) a building whose map has no player row.
    bool RepairUserNode(const std::shared_ptr<::kvx::UserNode>& userNode);
    // UpdateCanUpgradeCount(): declared with launch energy.

    // CurrentHitCount += hitCount, save.
    void HitUserNode(const std::shared_ptr<::kvx::UserNode>& userNode, int hitCount);
    // CurrentHitCount = 0, save.
    void ResetUserNodeHitCount(const std::shared_ptr<::kvx::UserNode>& userNode);
    // Clears the hit count unless the current level's DisplayType is "Dungeon".
    void CheckResetUserNodeHitCount(const std::shared_ptr<::kvx::UserNode>& userNode);
    // Pays one reward row: "Coin" scaled (GetNodeCoinReward) into coins, the building's coin record and
    // ShootEarnCoin; "Gem", "Energy", "Food" unscaled; other types nothing. The move is recorded under
    // `source` (CurrencyMoveRecord).
    void EarnNodeReward(const std::shared_ptr<::kvx::NodeReward>& nodeReward,
                        std::string_view source = MoveSource::Buildings);
    // One row pays it; more take GetRandomNodeReward; answers the row paid; an empty list pays nothing: null.
    std::shared_ptr<::kvx::NodeReward> EarnNodeReward(
        const std::vector<std::shared_ptr<::kvx::NodeReward>>& nodeRewardList);
    // Weighted pick over Weight (the last row when the walk ends without one); null for an empty list.
    std::shared_ptr<::kvx::NodeReward> GetRandomNodeReward(
        const std::vector<std::shared_ptr<::kvx::NodeReward>>& nodeRewardList);
    // coinAmount x LaunchEnergy (64-bit) x CoinMultiplier x (1 + skill 105 amount) in float, truncated and
    // saturated to int.
    int GetNodeCoinReward(int coinAmount);
    // The arithmetic of GetNodeCoinReward: coinAmount x launchEnergy in 64 bits, then x coinMultiplier x
    // (1 + skillAmount) in single-precision float, truncated toward zero and saturated to int.
    static int NodeCoinReward(int coinAmount, int launchEnergy, float coinMultiplier, float skillAmount);
    // "CoinMultiplier" rows add their RewardAmount to UserRuntime.CoinMultiplier; others nothing.
    void UpdateNodeMultiplier(const std::shared_ptr<::kvx::NodeReward>& nodeReward);
    void ResetMultiplier();                      // UserRuntime.CoinMultiplier = 1
    void AddShootEarnCoin(std::int64_t amount);  // ShootEarnCoin += amount (saturated)
    void ResetShootEarnCoin();                   // ShootEarnCoin = 0

    void InitFrenzyMode();    // FrenzyStarted = FrenzyFinished = false
    void StartFrenzyMode();   // first call of a frenzy: FrenzyStarted, FrenzyCount + 1, save; else nothing
    void FinishFrenzyMode();  // first call: FrenzyFinished = true; else nothing

    // UserStar += star (saturating) and save (no lock, no sign check); also used by card grants and pet
    // level-ups.
    void EarnStar(int star);

private:
    // The player's buildings standing on the map, in UserNodeDict order (a row without a building record
    // is left out).
    std::vector<std::shared_ptr<::kvx::UserNode>> GetUserNodesOnMap(int mapId);
    // The map of a player map row: its link, else the map table's record; null when there is none.
    std::shared_ptr<::kvx::Map> MapOf(const ::kvx::UserMap& userMap);
    // AvailableMapExp has reached TotalMapExp.
    static bool IsMapComplete(const ::kvx::UserMap& userMap);
    // The level the dungeon building of the map should have for its AvailableMapExp; none (logged) when no
    // level row of the building qualifies.
    std::optional<int> DungeonLevelForExp(const ::kvx::UserNode& dungeonNode, int availableMapExp);
    // The sum of MapExp over the unlocked maps (event maps included): the star count of the analytics funnel.
    int GetUnlockedMapExpSum();
    // The player's map row of the building's map; null, with a warning, when there is none.
    std::shared_ptr<::kvx::UserMap> GetUserMapOfNode(const ::kvx::UserNode& userNode);

    // =================================================================================================
    // Dungeon rules (UserServiceDungeons.cpp)
    // =================================================================================================
public:
    // The power-up stack cap.
    static constexpr int MAX_STACK_COUNT = 2;

    // The first row of (mapId, level), or null.
    std::shared_ptr<::kvx::DungeonConfig> GetDungeonConfig(int mapId, int level);
    // The first player building on the map whose current level's DisplayType is "Dungeon"; none: logged, null.
    std::shared_ptr<::kvx::UserNode> GetDungeonNode(int mapId);
    // UserMap.DungeonConfig = GetDungeonConfig(map id, level).
    void ForceUpdateDungeon(const std::shared_ptr<::kvx::UserMap>& userMap, int level);
    // Prepares a run: links the dungeon row when unset, full boss hit points, not started, the duration
    // (pet skill 109 may lengthen it). No dungeon building or row: refused with a log line, the runtime
    // record unchanged, false.
    bool InitDungeon(const std::shared_ptr<::kvx::UserMap>& userMap);
    // Not started and time left: DungeonStarted = true, DungeonPaused = false; otherwise nothing.
    void StartDungeon();
    void PauseDungeon(bool pause);  // DungeonPaused = pause
    // damage <= 0: nothing; otherwise lowers DungeonBossHP, never below 0. userMap is not read.
    void BossTakeDamage(const std::shared_ptr<::kvx::UserMap>& userMap, int damage);
    // Type = powerUpType; ReferenceId = referenceId when above 0; StackCount = min(old + count, MAX_STACK_COUNT).
    void ApplyPowerUp(::kvx::PowerUpType powerUpType, int referenceId, int count);
    // ReferenceId = 0, StackCount = 0 (raising "StackCount"); the type stays.
    void ResetPowerUp();

    // One game second of the run's countdown (the clock's runtime step calls it): while the run is started
    // and not paused, time is left and the boss has hit points, DungeonRemainTime - 1.
    void UpdateDungeonCountdown();
    // InitDungeon's duration with the level of the pet that holds skill 109 (null: unchanged): one chance
    // test against ActiveSkillChance; when it passes, duration x (ActiveSkillAmount + 1) in float, truncated.
    static int DungeonDurationWithSkill(int duration, const std::shared_ptr<::kvx::PetLevel>& skillLevel);

    // The dungeon ball's power-up (None, 0, 0 when made); null until InitDungeon, ApplyPowerUp or
    // ResetPowerUp makes it (once per service; views keep the same record).
    std::shared_ptr<::kvx::UserPowerUp> UserPowerUp;

private:
    // UserPowerUp, made on first use.
    ::kvx::UserPowerUp& PowerUp();

    // =================================================================================================
    // Texts and language (UserServiceTexts.cpp)
    // =================================================================================================
public:
    // Every text is TextEN.
    // The first row of that type (exact) and reference id; "" when there is none.
    std::string GetOtherText(std::string_view otherTextType, int referenceId);
    // The first row of that tutorial; "" when there is none.
    std::string GetTutorialText(int tutorialId);
    // The first row of that type (exact); "" when there is none.
    std::string GetNotificationText(std::string_view notificationTextType);
    // CurrentLanguage = language (stored only when it differs; no notice).
    void SetLanguage(std::string_view language);
    // Does nothing.
    void InitLanguage();

    // The language code, "EN" at construction; no lookup reads it.
    std::string CurrentLanguage = "EN";

    // =================================================================================================
    // Slots and reward queues (UserServiceSlots.cpp)
    // =================================================================================================
public:
    // The slot pockets of every map board, numbered 1 to kSlotCount.
    static constexpr int kSlotCount = 5;
    // Start-up: one cursor row per queue number (CurrentIndex 1), the five player slots, each linked to its
    // slot configuration (null, with a warning, when the slot has none).
    void InitUserSlotAndUserRewardQueue();
    // The first row of (mapId, slot); none: a warning and a new, uncached row with Index = slot.
    std::shared_ptr<::kvx::SlotIndex> GetSlotIndex(int mapId, int slot);
    // The first row of the slot; none: a warning, null.
    std::shared_ptr<::kvx::SlotConfig> GetSlotConfig(int slot);
    std::shared_ptr<::kvx::SlotRewardQueue> GetSlotRewardQueue(int rewardQueue, int index);  // or null
    std::shared_ptr<::kvx::UserSlotRewardQueue> GetUserSlotRewardQueue(int rewardQueue);     // or null
    std::shared_ptr<::kvx::UserSlot> GetUserSlot(int slot);                                  // or null
    // Refills a slot after it paid: rider paid / tutorial queue / map-piece countdown / bought queue /
    // regular queue. A source without a cursor or row logs a warning and falls through to the next; when
    // no source gives a row the slot keeps its reward but CurrentRarity is still set. Null slot: nothing.
    // earnQuestExp is not read.
    void UpdateSlot(const std::shared_ptr<::kvx::UserSlot>& userSlot, bool earnMapPiece, bool earnQuestExp);
    // The next row of queue 1, advancing its cursor; null once used up (or without a cursor row).
    std::shared_ptr<::kvx::SlotRewardQueue> GetTutorialSlotRewardQueue();
    // Queue 1 still has positions left.
    bool HasTutorialSlotRewardQueue();
    // The next row of the bought queue in force, advancing it; null when none is in force.
    std::shared_ptr<::kvx::SlotRewardQueue> GetIAPSlotRewardQueue();
    // Starts (higher number), restarts (same number) or ignores (lower number, 0) a bought queue.
    void CheckStartIAPSlotRewardQueue(int slotRewardQueue);
    // FinalRewardAmount of (mapId, rewardAmount); 0 with a warning when the row is missing.
    int GetMapSlotRewardCoin(int mapId, int rewardAmount);
    // The row for today's watch count and the rarity (or null, with a warning); clears EarnVideoSlotReward.
    std::shared_ptr<::kvx::VideoSlotReward> GetVideoSlotReward(int rarity);
    // Another rewarded video may be offered today; false before the initial tutorial, without a current map,
    // or on a map whose video coins are 0 for the player's class.
    bool CanWatchVideo();
    void WatchVideo();  // VideoButtonWatchCount + 1, save
    // Energy + 1 (no cap), count + 1, EarnVideoSlotReward = true, save, then the video re-roll check.
    void WatchVideoEarnEnergy();
    // Coins of the map's (paid) video value added directly, count + 1, save.
    void WatchVideoEarnCoin(const std::shared_ptr<::kvx::UserMap>& userMap);
    // Gem price of that many map pieces over the tiers (0 for a count of 0 or less); no tier at all: an
    // error log and INT32_MAX, so the purchase gate refuses.
    int GetMapPiecePurchaseGem(int requireMapPieceCount);
    // Developer check: a warning for every map-piece rider row whose RequireShootCount is below 1.
    void CheckMapPieceSlotRewardQueue();
    // GetMapPieceSlotRewardQueue and GetQuestExpSlotRewardQueue: the frame's (above).

private:
    // Copies a row's SlotRewardType, RewardAmount and Rarity into the slot (in that order) and saves it.
    void CopySlotReward(const std::shared_ptr<::kvx::UserSlot>& userSlot,
                        const std::shared_ptr<::kvx::SlotRewardQueue>& row);
    // "=== slot " + slot + source + row.RewardQueue + " index = " + row.Index + ", rarity = " + row.Rarity.
    void LogSlotRefill(const std::shared_ptr<::kvx::UserSlot>& userSlot, std::string_view source,
                       const std::shared_ptr<::kvx::SlotRewardQueue>& row);
    // The regular queue number for the slot by launch energy, stacked energy and social login; 0 when the
    // slot has no configuration.
    int ChooseRegularRewardQueue(const std::shared_ptr<::kvx::UserSlot>& userSlot);
    // The map-piece rider countdown; a count at or below 0 counts as due.
    void UpdateMapPieceCountdown(const std::shared_ptr<::kvx::UserSlot>& userSlot);
    // Rows of that queue number.
    int CountSlotRewardQueueRows(int rewardQueue);
    // The row at the cursor's position (a warning when there is none), and the cursor moved on by one.
    std::shared_ptr<::kvx::SlotRewardQueue> TakeSlotRewardQueueRow(::kvx::UserSlotRewardQueue& cursor);
    // The slot takes the row and logs its refill from `source`; no row: the slot keeps its reward and only
    // CurrentRarity is set again (so the pocket still animates). Then the change-steal shot check.
    void FinishSlotRefill(const std::shared_ptr<::kvx::UserSlot>& userSlot, std::string_view source,
                          const std::shared_ptr<::kvx::SlotRewardQueue>& row);

    // Rows of the tutorial's reward queue (queue 1), counted when the slot reward queue is loaded.
    int _tutorialRewardQueueCount = 0;
    std::string _preloadFailure;
    // During the preload: the rows it makes go into one transaction (begun by the first of them), which
    // EndPreloadWrites commits. Outside it, a row made on first use is written at once.
    bool _preloading = false;
    bool _preloadWrote = false;
    void GroupPreloadWrites();
    void EndPreloadWrites();

    // =================================================================================================
    // Daily spin (UserServiceDailySpin.cpp)
    // =================================================================================================
public:
    // GetUnlockMapCount(): declared with maps and buildings.
    // Pocket coins for the unlocked-map count (capped at the highest count of the table); null when none
    // fits or the table is empty.
    std::shared_ptr<::kvx::DailySpinSlotConfig> GetDailySpinSlotConfig();
    // Group of the current layout position; none: warning "cant find daily spin force sequence index " + i, 0.
    int GetDailySpinForceGroup();
    // Next layout position, back to 1 past the row count; save.
    void UpdateDailySpinForceIndex();
    // The row of the current jackpot level, or null.
    std::shared_ptr<::kvx::DailySpinJackpotConfig> GetDailySpinJackpotConfig();
    // Jackpot level + 1 up to the highest Index, save; at the highest, or with an empty table, nothing.
    void IncrementDailySpinJackpotIndex();
    // Jackpot level = 1, save.
    void ResetDailySpinJackpotIndex();
    // The bonus reward of the current position (none: warning "cant find daily spin bonus reward, index = " +
    // i), then the next position (back to 1 past the highest Index), save; an empty table: null, no change.
    std::shared_ptr<::kvx::DailySpinBonusReward> GetDailySpinBonusReward();
    void RefillDailySpinEnergy();          // DailySpinEnergy = "DailySpinCount" (replaces the count), save
    void EarnDailySpinEnergy(int amount);  // DailySpinEnergy += amount, save
    void SpendDailySpinEnergy();           // DailySpinEnergy - 1, save (the count is not tested)
    void EarnDailySpinIAPEnergy();         // DailySpinIAPEnergy += "DailySpinIAPEnergyCount", save
    void SpendDailySpinIAPEnergy();        // DailySpinIAPEnergy - 1, save (the count is not tested)

    // =================================================================================================
    // Chests and reward groups (UserServiceChests.cpp)
    // =================================================================================================
public:
    std::shared_ptr<::kvx::Chest> GetChest(int chestId);                              // or null
    std::shared_ptr<::kvx::ChestSequence> GetChestSequence(int sequence, int index);  // first row, or null
    std::shared_ptr<::kvx::UserChestSequence> GetUserChestSequence(int sequence);     // or null
    // Start-up: one cursor row (CurrentIndex 1) per sequence of the table that has none.
    void InitUserChestSequence();
    // Opens a chest: gems, food, the card draws, the bonus card, the log block, the set completion check.
    // Unknown chest: warning "cannot find chest " + id, null. Draws that give no card are left out.
    std::shared_ptr<ChestInfo> EarnChest(int chestId, int mapId);
    // The chest at the sequence's next position (cursor advanced and wrapped); null when it holds no chest.
    // No player row: a log line, null; a missing position: the cursor still moves, null.
    std::shared_ptr<ChestInfo> CheckEarnChestSequence(int sequence);
    // Pet skill 101's chance: the chest of (int) amount, or null.
    std::shared_ptr<ChestInfo> GetAttackBonusChest();
    // Pet skill 102's chance: the chest of (int) amount, or null.
    std::shared_ptr<ChestInfo> GetDungeonBonusChest();
    // GetUserPetByActiveSkillId(activeSkillId): declared with the pets' lookups.
    // Pays a reward group (currencies, "TimesFive"/"TimesFiveAndTen" seconds through
    // AddLaunchEnergyActiveTime, "Pet") and answers all its rows; a row whose launch-energy row or pet is
    // missing is skipped with a warning; amounts saturate.
    std::vector<std::shared_ptr<::kvx::Reward>> EarnRewardGroup(int rewardGroup);
    // A new list of the group's rows in table order (empty for an unknown group).
    std::vector<std::shared_ptr<::kvx::Reward>> GetRewardList(int rewardGroup);

private:
    // The two pet bonus chests: the skill's pet, owned, and a passed chance test.
    std::shared_ptr<ChestInfo> GetPetBonusChest(int activeSkillId);

    // =================================================================================================
    // Cards, card sets and bonus cards (UserServiceCards.cpp)
    // =================================================================================================
public:
    std::shared_ptr<::kvx::Card> GetCard(int cardId);                                 // or null
    std::shared_ptr<::kvx::CardSet> GetCardSet(int cardSetId);                        // or null
    std::shared_ptr<::kvx::UserCard> GetUserCard(int cardId);                         // or null
    std::shared_ptr<::kvx::UserCardSet> GetUserCardSet(int cardSetId);                // or null
    std::shared_ptr<::kvx::UserCardRarity> GetUserCardRarity(int rarity);             // or null
    std::shared_ptr<::kvx::BonusCardConfig> GetBonusCardConfig(int chestId);          // or null
    std::shared_ptr<::kvx::UserBonusCardConfig> GetUserBonusCardConfig(int chestId);  // or null
    // Start-up: player rows for every card, card set and rarity 1-5 (cycle lengths from the general
    // configuration), and for every bonus-card configuration; all linked.
    void InitUserCard();
    void InitUserCardSet();
    void InitUserCardRarity();
    void InitUserBonusCardConfig();
    // Starts a new draw cycle: CurrentIndex 0, a new RewardIndex in 1..IndexCount, save.
    void RefreshUserCardRarity(const std::shared_ptr<::kvx::UserCardRarity>& userCardRarity);
    // Draws one card of the rarity, map-bound or from every unlocked normal map and map 0; the cycle moves
    // first. No card fits: one of the four "no card found ..." warnings, none. A rarity without a cycle
    // row (outside 1-5): a log line, none. Unlinked player cards are skipped.
    std::optional<EarnCardInfo> EarnCard(int rarity, int mapId, bool anyCard);
    // Gives quantity copies of that card (first copy: stars, unlocked, IsNew); an unlinked or null row: none.
    std::optional<EarnCardInfo> EarnCard(const std::shared_ptr<::kvx::UserCard>& userCard, int quantity);
    // The chest's bonus-card cycle: a card, or none (no card this time, no configuration, or no card fits).
    std::optional<EarnCardInfo> EarnBonusCard(const std::shared_ptr<::kvx::UserBonusCardConfig>& userBonusCardConfig,
                                              int mapId);
    // EarnStar(star): declared with maps and buildings.
    // A new list of the player's cards of the set, in cache order.
    std::vector<std::shared_ptr<::kvx::UserCard>> GetUserCardList(int cardSetId);
    // Cards of the set held at least once.
    int GetCardSetProgress(int cardSetId);
    // No card of the set at quantity 0 or below (a set without cards is complete).
    bool IsCardSetComplete(int cardSetId);
    // The completion check for every distinct set of the given cards, in order of first appearance.
    void CheckUpdateUserCardSetCompleteByCard(const std::vector<std::shared_ptr<::kvx::Card>>& cardList);
    // First completion: IsCompleted, save, "card_set_complete_{0}" with ShootCount; no player row: a log line.
    void CheckUpdateUserCardSetComplete(int cardSetId);
    // Pays the set's reward group and takes one copy of each card; an incomplete set (or one without
    // cards) is refused with a log line, false.
    bool CollectCardSetReward(const std::shared_ptr<::kvx::CardSet>& cardSet);
    // A uniform pick among the cards of the rarity on map 0 or an unlocked map; none: error
    // "cannot find daily deal card with rarity " + rarity, null.
    std::shared_ptr<::kvx::Card> GetDailyDealCard(int rarity);

    // =================================================================================================
    // Simulated players: attacks on the player, shields and history (UserServiceFakePlayers.cpp)
    // =================================================================================================
public:
    // Start-up: tops the history ring up to ten empty rows (created at once).
    void InitUserHistory();
    // Writes one event into the ring row with the earliest time (date = current date-time + modifyTime s),
    // logs it and answers the row; an empty ring: a log line, null.
    std::shared_ptr<::kvx::UserHistory> AddUserHistory(int historyType, int playerId, std::int64_t coinAmount,
                                                       int modifyTime);
    // attackCount simulated attacks: pet block, shield block or a pending attack up to map 1's cap; without an
    // attack-queue candidate or map 1 an attack is skipped with a log line.
    void ApplyFakePlayerAttack(int attackCount, bool isOnline, int modifyTime);
    // One robbery attempt (coins clamped to [0, UserCoin]); the timer is set back in every case; without
    // a thief candidate or current map the robbery is skipped with a log line.
    void ApplyFakePlayerSteal(int modifyTime);
    // Any history row of type 4.
    bool HasPendingAttack();
    // Turns pending attacks into blocked or successful attacks on the map; answers the last success, or null.
    // When no building can be damaged at all the row stays pending.
    std::shared_ptr<::kvx::UserHistory> InitMapApplyPendingAttackCount(int mapId);
    std::shared_ptr<::kvx::FakePlayer> GetFakePlayer(int playerId);  // or null

private:
    // The shield a blocked attack takes (recorded under "attacked").
    void SpendBlockingShield();

    // =================================================================================================
    // The player's attacks and steals (UserServiceAttacks.cpp)
    // =================================================================================================
public:
    // The attack-queue row at AttackQueue (AttackQueue back to 1 when it has none); null, with a log line,
    // when row 1 is missing too.
    std::shared_ptr<::kvx::FakePlayerAttackQueue> GetFakePlayerAttackQueue();
    // The attack target (queue or revenge) and its board; null, with a log line, without a queue row or a
    // target player. A missing node level shows level 1 with a warning.
    std::shared_ptr<AttackMapInfo> GetAttackMapInfo();
    // The revenge target of the next GetAttackMapInfo.
    void UpdateTargetAttackPlayerId(int targetAttackPlayerId);
    // After a queue attack: AttackQueue + 1, save; after a revenge: nothing.
    void CheckUpdateFakePlayerAttackQueue();
    // The steal target, its coins (skill 103 applied) and its board; null, with a log line, without a
    // target player. A missing node level shows level 1 with a warning.
    std::shared_ptr<StealMapInfo> GetStealMapInfo();
    // GetActiveSkillAmount(activeSkillId): declared with the pets' lookups.
    // The next steal target (scripted queue, then the looped queue with a re-roll), save.
    void UpdateFakePlayerStealQueue();
    // The row at InitStealQueue, or null.
    std::shared_ptr<::kvx::FakePlayerInitStealQueue> GetFakePlayerInitStealQueue();
    // The steal-queue row at StealQueue (StealQueue back to 1 when it has none); null, with a log line, when
    // row 1 is missing too.
    std::shared_ptr<::kvx::FakePlayerStealQueue> GetFakePlayerStealQueue();
    // A 64-bit range draw of the first steal_value_config row of (mapId, stealValueType); none, with a log
    // line, when there is no row.
    std::optional<std::int64_t> GetStealCoin(int mapId, int stealValueType);
    // The per-shot re-roll check (bought re-roll first, then the low-energy counter); saves.
    void CheckShootUpdateChangeSteal();
    // The per-video re-roll check; nothing (no save) while the counter is 0 or less.
    void CheckVideoUpdateChangeSteal();
    // Schedules the re-roll a granted product carries (at once when its shot count is 0 or less); nothing while one
    // is pending or when the product has no value type.
    void CheckIAPUpdateChangeSteal(const std::shared_ptr<::kvx::StoreProduct>& storeProduct);
    // The first fake_player_node_level row of (playerId, nodeId), or null.
    std::shared_ptr<::kvx::FakePlayerNodeLevel> GetFakePlayerNodeLevel(int playerId, int nodeId);

private:
    // Re-rolls NextStealPlayerId and NextStealCoin together with value type stealValueType; without a
    // candidate or a coin row both stay as they are (log line), false.
    bool ReRollStealTarget(int stealValueType);
    // A visit board: one new UserNode per building of the map in random order, levels of the simulated player.
    std::vector<std::shared_ptr<::kvx::UserNode>> BuildFakePlayerBoard(int playerId, int mapId);

    // The revenge target of the next attack; 0 = none. Memory only.
    int _targetAttackPlayerId = 0;
    // The attack in progress came from the queue and advances it.
    bool _updateAttackQueue = true;

    // =================================================================================================
    // Store catalogue and packs (UserServiceStore.cpp)
    // =================================================================================================
public:
    std::shared_ptr<::kvx::StoreProduct> GetStoreProduct(int storeProductId);         // or null
    std::shared_ptr<::kvx::StoreProduct> GetStoreProductBySku(std::string_view sku);  // exact, or null
    // The first product of that StoreType whose first reward at the player's progress is that currency and
    // at least requireAmount; products with an empty reward group are skipped with a log line; none:
    // warning "no store product suitable for " + type + " " + amount, null.
    std::shared_ptr<::kvx::StoreProduct> GetNotEnoughCurrencyStoreProduct(std::string_view currencyType,
                                                                          int requireAmount);
    // The reward group at the player's progress (override rows by unlocked-map count, else the product's own).
    int GetStoreProductRewardGroup(const std::shared_ptr<::kvx::StoreProduct>& storeProduct);
    // The same with `unlockMapCount` maps unlocked.
    int GetStoreProductRewardGroup(const ::kvx::StoreProduct& storeProduct, int unlockMapCount);
    std::shared_ptr<::kvx::UserStoreProduct> GetUserStoreProduct(int storeProductId);  // or null
    // One purchase: PurchaseCount + 1, a pack's shown count (and its group's), save; no player row: a log
    // line, nothing.
    void UpdatePurchaseCount(int storeProductId);
    std::shared_ptr<::kvx::BundlePackConfig> GetBundlePackConfig(int storeProductId);  // or null
    // Start-up: a player row for every product that has none.
    void InitUserStoreProduct();
    // Stops the timer of the pack slot showing that product, save; otherwise nothing.
    void OnBundlePackPurchased(int storeProductId);
    // Fills pack slot 1 or 2 when free (initial tutorial finished only); a missing starter row or a pack
    // without a player row is skipped with a log line.
    void CheckUpdateNextBundlePackConfig(int slot);
    // Marks the no-purchase follow-up of a pack that ran out; otherwise nothing.
    void CheckUpdateNoPurchaseFollowUpPack(int storeProductId);
    // Hands out one owed follow-up product id once; 0 when none is owed.
    int GetInitFollowUpPackId();
    // A new list of the event's pack rows, in table order.
    std::vector<std::shared_ptr<::kvx::EventPackConfig>> GetEventPackConfig(int eventId);

private:
    // Gives every pack of the pack's group (same PackType and RequireReferenceId) whose player row has
    // another BundleShownCount that count, and saves them.
    void SyncPackGroupShownCount(const std::shared_ptr<::kvx::BundlePackConfig>& pack, int bundleShownCount);
    // The first "Starter" pack row of the slot; none: a log line, null.
    std::shared_ptr<::kvx::BundlePackConfig> GetStarterPack(int slot);
    // The next slot-1 "Map" pack: lowest Order, price tier not below the player's, map unlocked, group
    // never shown; null when none qualifies.
    std::shared_ptr<::kvx::BundlePackConfig> GetNextMapPack();
    // Puts the pack into its slot: its shown count + 1 (saved), the slot's product and Duration (saved).
    void ShowPackInSlot(int slot, const std::shared_ptr<::kvx::BundlePackConfig>& pack,
                        const std::shared_ptr<::kvx::UserStoreProduct>& userStoreProduct);
    // The player row of a pack's product; none: a log line naming the pack, null.
    std::shared_ptr<::kvx::UserStoreProduct> GetPackUserStoreProduct(
        const std::shared_ptr<::kvx::BundlePackConfig>& pack);

    // =================================================================================================
    // Daily deals (UserServiceDailyDeals.cpp)
    // =================================================================================================
public:
    // The deal slots, numbered 1 to kDailyDealSlotCount.
    static constexpr int kDailyDealSlotCount = 3;
    std::shared_ptr<::kvx::DailyDeal> GetDailyDeal(int slot, int index);  // first row, or null
    std::shared_ptr<::kvx::UserDailyDeal> GetUserDailyDeal(int slot);     // or null
    // Start-up: rows for the deal slots that have none, each refreshed.
    void InitUserDailyDeal();
    // Fills the row with today's deal of its slot (price by paid/unpaid, a card drawn for card deals), opens
    // it, saves. No deal row: a log line, unchanged. No card to draw: CurrentRewardReferenceId 0 (shown as
    // unavailable). No coin-price row: the deal's own cost, with a log line.
    void RefreshUserDailyDeal(const std::shared_ptr<::kvx::UserDailyDeal>& userDailyDeal);
    // The coin price of a card deal of the rarity at the unlocked-map count; none, with a log line, when
    // there is no row.
    std::optional<int> GetDailyDealCardCoinCost(int rarity);
    // Moves the cycle on by one and refreshes the three rows, unless the midnight countdown already
    // refreshed for the same calendar date; updateRefreshedFlag marks a countdown refresh.
    void CheckRefreshAllUserDailyDeal(bool updateRefreshedFlag);
    // Takes the price, grants the reward, Purchased = true, save. A taken deal, or a card deal without a
    // card, is refused with a log line: false.
    bool PurchaseUserDailyDeal(const std::shared_ptr<::kvx::UserDailyDeal>& userDailyDeal);
    // Whether the deal can be claimed now: not taken, and a card deal has its card (for the deal element).
    bool CanPurchaseUserDailyDeal(const std::shared_ptr<::kvx::UserDailyDeal>& userDailyDeal);

private:
    // The player's (linked) card row that a card deal gives; null when the deal has no card.
    std::shared_ptr<::kvx::UserCard> GetDailyDealUserCard(const ::kvx::UserDailyDeal& userDailyDeal);

    // A refresh made by the midnight countdown, and the calendar date it refreshed for.
    bool _dailyDealRefreshed = false;
    tavro::DateTime _dailyDealRefreshedDate;

    // =================================================================================================
    // Tutorial state (UserServiceTutorial.cpp)
    // =================================================================================================
public:
    std::shared_ptr<::kvx::Tutorial> GetTutorial(int tutorialId);          // or null
    std::shared_ptr<::kvx::UserTutorial> GetUserTutorial(int tutorialId);  // or null
    // Start-up: a "None" row per step, links, then the repairs of 601, 602, 701 and the card and pet chains.
    void InitUserTutorial();
    // Under _tutorialLock: "None" and prerequisite finished -> "Started", save, true; otherwise false.
    // A step without a row: a log line, false.
    bool CheckStartTutorial(int tutorialId);
    // Under _tutorialLock: first finish sends "funnel_a_tutorial_{0}" (the id zero-padded to three digits);
    // "Finished", save; step 501 then commits the progress, writes "init_tutorial_finish" = 1 and fills both
    // pack slots. Already finished: nothing. A step without a row: a log line, nothing.
    void CheckFinishTutorial(int tutorialId);
    bool IsTutorialStarted(int tutorialId);   // "Started"; false without a row
    bool IsTutorialFinished(int tutorialId);  // "Finished"; false without a row
    // True once tutorial step 501 is "Finished".
    bool IsInitTutorialFinished();
    bool IsAllTutorialFinished();  // no row other than "Finished" (true without rows)
    bool HasTutorialActivated();   // not every row "Finished"
    // Steps below 502 "Finished", the tutorial queue moved past its end (nothing, with a log line, when
    // queue 1 has no cursor row), then commit, "init_tutorial_finish" = 1, both pack slots. No lock, no event.
    void SkipInitTutorial();
    // Every step "Finished", then the same three steps as SkipInitTutorial.
    void SkipAllTutorial();
    // Steps 801-903 "Finished"; nothing else.
    void SkipCardAndPetTutorial();

private:
    // The steps shared by finishing 501 and both skips: the commit pair, then the stored setting, then both
    // pack slots.
    void CompleteInitTutorial();
    // Moves the cursor of queue 1 past its last row (nothing, with a log line, without the cursor row).
    void SkipTutorialSlotRewardQueue();
    // Sets the step's ActionType (raising "ActionType") and saves the row.
    void SetTutorialActionType(const std::shared_ptr<::kvx::UserTutorial>& userTutorial, std::string_view actionType);
    // The start-up repair of one chain (first, second, last step).
    void RepairTutorialChain(int firstTutorialId, int secondTutorialId, int lastTutorialId);

    // =================================================================================================
    // Launch energy (UserServiceLaunchEnergy.cpp)
    // =================================================================================================
public:
    // The launch energies the player can choose from, in the chooser's order.
    static constexpr std::array<int, 5> kLaunchEnergies{1, 2, 3, 5, 10};
    std::shared_ptr<::kvx::UserLaunchEnergyConfig> GetUserLaunchEnergyConfig(int launchEnergy);  // or null
    // Sets UserData.LaunchEnergy and saves; an amount without a launch_energy_config row is refused with a
    // log line: false.
    bool UpdateLaunchEnergy(int launchEnergy);
    // UserEnergy + StackEnergy >= LaunchEnergy.
    bool CanLaunchBall();
    // Spends the launch energy, ShootCount + 1 (save), ShootEarnCoin = 0; does not test CanLaunchBall.
    void LaunchBall();
    // Start-up: a player row (timer 0) per launch-energy row, each linked.
    void InitUserLaunchEnergyConfig();
    // Start-up: makes UserRuntime when absent, coin multiplier 1, energy cap and recharge period.
    void InitUserRuntime();
    // UserRuntime.CoinMultiplier = 1.
    void ResetMapRuntime();
    // TotalEnergy = (int) "TotalEnergy" + (int) passive 201.
    void UpdateTotalEnergy();
    // EnergyRechargeTime = (int)((1 - passive 202) x "EnergyRechargeTime"); f <= 0 logs
    // "energy recharge time multiplier = " + f; the period is floored at 1 s.
    void UpdateEnergyRechargeTime();
    // CanUpgradeCount = buildings of the current map whose next level costs "Coin" within UserCoin (also
    // called every game second and after upgrades and repairs).
    void UpdateCanUpgradeCount();
    // The activation time of a granted "TimesFive" / "TimesFiveAndTen" reward row: adds (int) seconds to
    // the ActiveRemainTime of that launch energy and saves the row; false (with a warning) when the row is
    // missing.
    bool AddLaunchEnergyActiveTime(int launchEnergy, float seconds);

    // The running game's derived state, made by InitUserRuntime (at start-up, or by the first rule that
    // needs it); null until then. Views read it; the rules reach it only through Runtime().
    std::shared_ptr<::kvx::UserRuntime> UserRuntime;

    // =================================================================================================
    // Pets and skills: lookups, levels and skill amounts (UserServicePets.cpp)
    // =================================================================================================
public:
    std::shared_ptr<::kvx::Pet> GetPet(int petId);                       // or null
    std::shared_ptr<::kvx::PetLevel> GetPetLevel(int petId, int level);  // first row, or null
    std::shared_ptr<::kvx::UserPet> GetUserPet(int petId);               // or null
    // Start-up: a player row (level 0) per pet, linked and levelled; fills ActiveSkillPetDict (a pet without
    // an active skill: warning "pet " + id + " does not have active skill"; a repeated skill id: the first
    // pet wins, with a warning). The first of the start-up steps.
    void InitUserPet();
    // CurrentPetLevel = (PetId, Level), NextPetLevel = (PetId, Level + 1).
    void UpdatePetLevel(const std::shared_ptr<::kvx::UserPet>& userPet);
    // Sum of PassiveSkillAmount over owned pets with that passive skill; 0 when none.
    float GetPassiveSkillAmount(int passiveSkillId);
    // The amount of the skill's pet while it is owned and its skill runs; else 0.
    float GetActiveSkillAmount(int activeSkillId);
    // The pet registered for that active skill (owned or not), or null.
    std::shared_ptr<::kvx::UserPet> GetUserPetByActiveSkillId(int activeSkillId);

    // The pet that owns each active skill (101 to 110), owned or not; filled at start-up only.
    OrderedMap<int, std::shared_ptr<::kvx::UserPet>> ActiveSkillPetDict;

    // =================================================================================================
    // Pets and skills: level-ups, equipping and feeding (UserServicePetCare.cpp)
    // =================================================================================================
public:
    // One star, Level + 1, relink, save; first pet obtained is equipped; passive 201/202 recomputed.
    // At the top level (no next level row) the level-up is refused with a log line and no star: false.
    bool UpgradeUserPet(const std::shared_ptr<::kvx::UserPet>& userPet);
    // EquippedPetId = the pet's id, save.
    void EquipPet(const std::shared_ptr<::kvx::UserPet>& userPet);
    // Owned (CurrentPetLevel set) and UserFood >= ActivePetFood; the cooldown is not tested.
    bool CanCastActiveSkill(const std::shared_ptr<::kvx::UserPet>& userPet);
    // Feeds the pet: food, the instant payout (106-108, TriggerSkillPetId) or running time (+ tutorial 903),
    // the cooldown, save. Does not test CanCastActiveSkill; a pet not owned: a log line, nothing.
    void CastActiveSkill(const std::shared_ptr<::kvx::UserPet>& userPet);

    // =================================================================================================
    // Quests (UserServiceQuests.cpp)
    // =================================================================================================
public:
    std::shared_ptr<::kvx::ServerEvent> GetServerEvent(int eventId);           // first row, or null
    std::shared_ptr<::kvx::UserQuest> GetUserQuestByEventType(int eventType);  // first row, or null
    // A new list of the event's tasks, in table order.
    std::vector<std::shared_ptr<::kvx::QuestTask>> GetQuestTaskList(int eventId);
    std::shared_ptr<::kvx::QuestReward> GetQuestReward(int eventId, int level);  // first row, or null
    // Start-up: a quest row per event type (type 2 gets event 1), tasks and reward linked; picks the two
    // running quests.
    void InitUserQuest();
    // Assigns the event to its type's quest row (level 1, exp 0, time = Duration), save; an unknown event
    // or a type without a quest row: a log line, nothing.
    void AssignQuest(int questId);
    // Credits the first matching task of every assigned quest to PendingExp; true when one gained.
    bool CheckCompleteQuestTask(std::string_view questTaskType);
    // PendingExp > 0: moved into Exp, save; otherwise nothing.
    void ApplyPendingExp(const std::shared_ptr<::kvx::UserQuest>& userQuest);
    // Exp >= RequireExp: one level completed, next reward linked, save; otherwise (or no reward) nothing.
    void UserQuestLevelUp(const std::shared_ptr<::kvx::UserQuest>& userQuest);
    // GetOtherText("QuestTaskDescription", n) for the type; "" for a type outside the table.
    std::string GetQuestTaskText(std::string_view questTaskType);

    // The quest rows of type 1 and 2; null until this group finds them (the map screen reads TypeBQuest).
    std::shared_ptr<::kvx::UserQuest> TypeAQuest;
    std::shared_ptr<::kvx::UserQuest> TypeBQuest;

    // =================================================================================================
    // Configuration consistency checks (UserServiceChecks.cpp)
    // =================================================================================================
public:
    // Developer checks: read whole configuration tables and log a warning per offending row; change nothing.
    void CheckCard();        // card coverage per map, rarity and low-rate group
    void CheckChest();       // chests with 10 or more reward tiles
    void CheckPetLevel();    // skill values of every pet level row (a row of an unknown pet: skipped, warning)
    void CheckReward();      // references and amounts of every reward row
    void CheckFakePlayer();  // a building-level row for every building of every simulated player's map
};

// The feature groups in calling order, by file (UserService<Group>.cpp): an operation that changes the player's
// state calls only groups before its own (Chests and Cards call each other); lookups (Get.., Is.., Has.., Can..)
// and Runtime() serve every group, and the frame's start-up steps run each group's Init.
//   frame, Texts, Pets, Currencies, Stats, LaunchEnergy, Quests, Store, Dungeons, DailySpin, Attacks, Maps,
//   Tutorial, Slots, FakePlayers, PetCare, Chests and Cards, DailyDeals, Progress, Checks.

}  // namespace kvx
