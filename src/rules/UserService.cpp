// The frame of the rules service: links, the commit pair, general configuration, the current map, the
// queue-row lookups and the start-up steps.
#include "rules/UserService.h"

#include "data/ProjectSQLiteDatabaseService.h"
#include "data/UnitOfWork.h"
#include "data/dao/Daos.h"
#include "data/orm/Transaction.h"
#include "engine/core/Log.h"
#include "framework/SC.h"
#include "rules/caches/CacheStore.h"
#include "sdk/AttributionClient.h"

#include <algorithm>

namespace kvx {

// Saving runs in two stages: CommitUnitOfWork flushes the marked rows into an open transaction,
// and CommitDatabase later ends that transaction. Both reach their services through links that are
// looked up on demand, so a null link is a normal state that they test for. Start-up takes another
// path: InitialisePlayerRows runs the StartUpSteps list in order inside one transaction of its own
// and reports failure as text. The small rules in between change a cached row first and then save
// it through its Dao.
UserService::UserService() : _caches(std::make_unique<CacheStore>()) {}
// Defined here because the header only declares CacheStore, and unique_ptr needs the complete type
// to delete it.
UserService::~UserService() = default;

std::shared_ptr<tavro::IUnitOfWork> UserService::UnitOfWork() {
    auto unitOfWork = _unitOfWork.lock();
    if (!unitOfWork) {
        tavro::SC::TryResolve(unitOfWork);
        // When nothing was resolved this stores an empty link, so the next call asks the container
        // again.
        _unitOfWork = unitOfWork;
    }
    return unitOfWork;
}

std::shared_ptr<tavro::SQLiteConnection> UserService::Connection() {
    auto connection = _connection.lock();
    // The open test is needed besides the null test: another owner can keep a closed connection
    // alive, and the weak link would still lock.
    if (!connection || !connection->IsOpen()) {
        std::shared_ptr<ProjectSQLiteDatabaseService> database;
        connection = tavro::SC::TryResolve(database) && database ? database->Connection() : nullptr;
        _connection = connection;
    }
    return connection;
}

// Drops only this link and closes nothing; the next Connection() call asks the database service
// again.
void UserService::ResetConnection() { _connection.reset(); }

std::shared_ptr<sdk::IAttributionService> UserService::TenjinService() {
    // Held strongly, unlike the two links above: once found, it is not looked up again.
    if (!_tenjinService) tavro::SC::TryResolve(_tenjinService);
    return _tenjinService;
}

void UserService::CommitUnitOfWork() {
    std::lock_guard lock(_dbLock);
    // An open transaction is reused, so several calls can gather their rows before one
    // CommitDatabase; SQLite refuses a BEGIN inside a transaction.
    if (auto connection = Connection(); connection && !connection->IsInTransaction()) connection->BeginTransaction();
    if (auto unitOfWork = UnitOfWork()) unitOfWork->Commit();
}

void UserService::CommitDatabase() {
    std::lock_guard lock(_dbLock);
    auto connection = Connection();
    if (!connection) return;
    try {
        // A failed commit is rolled back as the guard goes; the unit of work hears of it and marks the
        // rows it had flushed again.
        auto transaction = tavro::Transaction::Join(*connection);
        transaction.Commit();
    } catch (const std::exception& e) {
        LogSaveFailure(e);
    }
}

void UserService::LogSaveFailure(const std::exception& failure) {
    engine::Log::Error(std::string("DB exception: ") + failure.what() + std::string(kSaveRetried));
}

float UserService::GetGeneralConfig(std::string_view key) {
    // Find points at the stored shared_ptr, hence the double dereference. A row holding 0 also
    // returns 0, so only the log tells it from a missing key.
    if (const auto* row = GeneralConfigDict().Find(key)) return (*row)->Value;
    engine::Log::Info(std::string("general config ").append(key).append(" not found!"));
    return 0;
}

std::shared_ptr<::kvx::Map> UserService::GetMap(int mapId) { return FindRecord(MapDict(), mapId); }

void UserService::UpdateCurrentMapId(int mapId) {
    const auto& data = UserData();
    // The id is stored even when no map has it; CurrentMap then becomes null.
    data->SetCurrentMapId(mapId);
    UserDataDao::Save(*data);
    data->SetCurrentMap(GetMap(mapId));
}

void UserService::UpdateDisplayStar() { UserData()->SetDisplayStar(UserData()->UserStar()); }

void UserService::UpdateUserPlayer(const std::string& playerName) {
    const auto& player = UserPlayer();
    player->SetPlayerName(playerName);
    UserPlayerDao::Save(*player);
}

std::shared_ptr<::kvx::MapPieceSlotRewardQueue> UserService::GetMapPieceSlotRewardQueue(int index) {
    return FirstRow(MapPieceSlotRewardQueueList(), [index](const auto& row) { return row.Index == index; });
}

std::shared_ptr<::kvx::QuestExpSlotRewardQueue> UserService::GetQuestExpSlotRewardQueue(int index) {
    return FirstRow(QuestExpSlotRewardQueueList(), [index](const auto& row) { return row.Index == index; });
}

// The macro makes label and call from one method name, so the step named in a failure is the one
// that ran.
const std::vector<UserService::StartUpStep>& UserService::StartUpSteps() {
    // Binding order: pets before the runtime record (their passive skills set the energy cap), buildings
    // before maps (map experience sums building levels).
#define KVX_STEP(Name)                           \
    StartUpStep {                                \
#Name, [](UserService & s) { s.Name(); } \
    }
    static const std::vector<StartUpStep> steps{
        KVX_STEP(InitUserPet),
        KVX_STEP(InitUserRuntime),
        KVX_STEP(InitUserNode),
        KVX_STEP(InitUserMap),
        KVX_STEP(InitUserCard),
        KVX_STEP(InitUserCardSet),
        KVX_STEP(InitUserCardRarity),
        KVX_STEP(InitUserChestSequence),
        KVX_STEP(InitUserBonusCardConfig),
        KVX_STEP(InitUserDailyDeal),
        KVX_STEP(InitUserLaunchEnergyConfig),
        KVX_STEP(InitUserQuest),
        KVX_STEP(InitUserSlotAndUserRewardQueue),
        KVX_STEP(InitUserStoreProduct),
        KVX_STEP(InitUserTutorial),
        KVX_STEP(InitUserHistory),
    };
#undef KVX_STEP
    return steps;
}

std::optional<std::string> UserService::InitialisePlayerRows(tavro::SQLiteConnection& connection,
                                                             const std::vector<StartUpStep>& steps) {
    // Declared outside the try so the handler can read it; this first value covers a failure to
    // begin.
    std::string_view step = "the start-up transaction";
    try {
        tavro::Transaction transaction(connection);
        for (const auto& s : steps) {
            // Set before the call, so a throw from InitUserMap is reported as "InitUserMap failed:
            // ...".
            step = s.Name;
            s.Run(*this);
        }
        // Without this, a failed commit would be blamed on the last step.
        step = "the start-up commit";
        transaction.Commit();
        return std::nullopt;
    } catch (const std::exception& e) {
        // By now unwinding has destroyed the transaction guard, so its clean-up comes before this
        // text is built.
        return std::string(step).append(" failed: ").append(e.what());
    }
}

}  // namespace kvx
