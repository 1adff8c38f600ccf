#pragma once
// The game-rules service: one plain object with every rule of the player's progress and economy. The
// start-up root makes it once the database has connected and registers it in the service container
// under its own type; views, the game clock and the view manager resolve it once and keep it.
//
// The class is laid out in one block per feature group, each marked by a banner, and each group's
// definitions live in a source file of their own (UserService<Group>.cpp). Add a group's operations and
// state inside its own block only, so that groups grow without touching each other's lines.
//
// Failures: a rule meets a bad request or a missing row with one log line and a neutral result; only
// the data layer throws. Every operation is called from the main thread.

#include "data/entities/Entities.h"
#include "data/entities/Records.h"
#include "framework/DateTime.h"
#include "framework/OrderedMap.h"
#include "rules/InfoRecords.h"

#include <atomic>
#include <cstdint>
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
    // is logged as "DB exception: " + its message and rolled back (the unit of work then marks its rows
    // again for the next commit); it does not reach the caller.
    void CommitDatabase();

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
    // then 1.0, and ends at the next resumption.
    engine::Task PreloadAsync(std::function<void(float)> progress = {});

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

    // Shot coin records (the currency group fills them).
    OrderedMap<int, NodeCoinRecord> NodeCoinRecordDict;
    int AttackCoinRecord = 0;
    int StealCoinRecord = 0;
    std::int64_t SingleShootMaxCoin = 0;
    std::int64_t ShootEarnCoin = 0;
    bool DisableSlotReward = false;

private:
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

#define KVX_CONFIG_LIST(Accessor, Record) std::optional<RecordList<::kvx::Record>> Accessor##_;
#define KVX_CONFIG_MAP(Accessor, Record, Key, Field) std::optional<RecordMap<Key, ::kvx::Record>> Accessor##_;
#define KVX_USER_LIST(Accessor, Entity) std::optional<RecordList<::kvx::Entity>> Accessor##_;
#define KVX_USER_MAP(Accessor, Entity, Field) std::optional<RecordMap<int, ::kvx::Entity>> Accessor##_;
#define KVX_USER_SINGLE(Accessor, Entity) std::shared_ptr<::kvx::Entity> Accessor##_;
#include "rules/UserServiceCaches.def"

    std::weak_ptr<tavro::IUnitOfWork> _unitOfWork;
    std::weak_ptr<tavro::SQLiteConnection> _connection;
    std::shared_ptr<sdk::IAttributionService> _tenjinService;

    // The five locks.
    std::recursive_mutex _dbLock;
    std::recursive_mutex _dataLock;
    std::recursive_mutex _statsLock;
    StepLock gameProgressLock;
    std::recursive_mutex _tutorialLock;

public:
    // =================================================================================================
    // Progress over game time: the clock's step, the time away, the first launch, the sign-out.
    // (UserServiceProgress.cpp)
    // =================================================================================================

    // Seconds away that count as a new session.
    static constexpr int NEXT_SESSION_PERIOD = 900;
    // The longest time away the rules apply (ten years of seconds): keeps every counter's arithmetic in
    // range, whatever the stored sign-out time says.
    static constexpr double kMaxTimeAwaySeconds = 315'360'000.0;

    // One clock step: skipped when a step is running; otherwise the rules' game time advances by `time`
    // and each record with a one-second clock does at most one second's work.
    void UpdateGameProgress(float time, tavro::DateTime now);
    // Applies the time away from `signOut` to `now`.
    void ResumeUpdateGameTime(tavro::DateTime signOut, tavro::DateTime now, bool fromPause);
    // First-launch set-up; true when it ran (UserData.Inited was false).
    bool CheckFirstLaunch(tavro::DateTime now);
    // Stores the sign-out time and the game time.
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
    void UpdateUserDataProgress();
    void UpdateFakePlayerProgress();
    void UpdateLaunchEnergyProgress();
    void UpdateRuntimeProgress();
    void UpdatePetProgress();
    void UpdateQuestProgress();

    float _currentGameTime = 0;
    tavro::DateTime _currentDateTime;

public:
    // =================================================================================================
    // Currencies and energy (UserServiceCurrencies.cpp)
    // =================================================================================================

private:
    // The shield cap; 0 until first read.
    int _maxShieldCount = 0;

public:
    // =================================================================================================
    // Analytics events and player statistics (UserServiceStats.cpp)
    // =================================================================================================

    // Sends one event (its value as decimal text) through the analytics service's client; while the
    // service is absent or not initialised the event is skipped with a warning. False when skipped.
    bool SendStatsEvent(const std::string& name, std::int64_t value);

    // =================================================================================================
    // Maps and buildings (UserServiceMaps.cpp)
    // =================================================================================================

    void InitUserNode();
    void InitUserMap();

    // =================================================================================================
    // Dungeon rules (UserServiceDungeons.cpp)
    // =================================================================================================

    // The power-up stack cap.
    static constexpr int MAX_STACK_COUNT = 2;
    std::shared_ptr<::kvx::UserPowerUp> UserPowerUp;

    // =================================================================================================
    // Texts and language (UserServiceTexts.cpp)
    // =================================================================================================

    std::string CurrentLanguage = "EN";

    // =================================================================================================
    // Slots and reward queues (UserServiceSlots.cpp)
    // =================================================================================================

    void InitUserSlotAndUserRewardQueue();

private:
    // Rows of the tutorial's reward queue, counted when the slot reward queue is loaded.
    int _tutorialRewardQueueCount = 0;

public:
    // =================================================================================================
    // Daily spin (UserServiceDailySpin.cpp)
    // =================================================================================================

    // =================================================================================================
    // Chests and reward groups (UserServiceChests.cpp)
    // =================================================================================================

    void InitUserChestSequence();

    // =================================================================================================
    // Cards, card sets and bonus cards (UserServiceCards.cpp)
    // =================================================================================================

    void InitUserCard();
    void InitUserCardSet();
    void InitUserCardRarity();
    void InitUserBonusCardConfig();

    // =================================================================================================
    // Simulated players: attacks on the player, shields and history (UserServiceFakePlayers.cpp)
    // =================================================================================================

    void InitUserHistory();

    // =================================================================================================
    // The player's attacks and steals (UserServiceAttacks.cpp)
    // =================================================================================================

private:
    int _targetAttackPlayerId = 0;
    bool _updateAttackQueue = true;

public:
    // =================================================================================================
    // Store catalogue and packs (UserServiceStore.cpp)
    // =================================================================================================

    void InitUserStoreProduct();

    // =================================================================================================
    // Daily deals (UserServiceDailyDeals.cpp)
    // =================================================================================================

    void InitUserDailyDeal();

private:
    bool _dailyDealRefreshed = false;

public:
    // =================================================================================================
    // Tutorial state (UserServiceTutorial.cpp)
    // =================================================================================================

    void InitUserTutorial();
    // True once tutorial step 501 is "Finished".
    bool IsInitTutorialFinished();

    // =================================================================================================
    // Launch energy (UserServiceLaunchEnergy.cpp)
    // =================================================================================================

    void InitUserRuntime();
    void InitUserLaunchEnergyConfig();

    // The running game's derived state, made by InitUserRuntime.
    std::shared_ptr<::kvx::UserRuntime> UserRuntime;

    // =================================================================================================
    // Pets and skills (UserServicePets.cpp)
    // =================================================================================================

    void InitUserPet();

    // The pet that owns each active skill (101 to 110).
    OrderedMap<int, std::shared_ptr<::kvx::UserPet>> ActiveSkillPetDict;

    // =================================================================================================
    // Quests (UserServiceQuests.cpp)
    // =================================================================================================

    void InitUserQuest();

    std::shared_ptr<::kvx::UserQuest> TypeAQuest;
    std::shared_ptr<::kvx::UserQuest> TypeBQuest;

    // =================================================================================================
    // Configuration consistency checks (UserServiceChecks.cpp)
    // =================================================================================================
};

}  // namespace kvx
