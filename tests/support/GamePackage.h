#pragma once
// Support of the rules and start-up tests (header only; for test executables that link the data layer):
//
// - GameState (support/GameState.h): every process-wide table of the game emptied when a test starts
//   and ends.
// - GamePackage: an application package in a temporary folder: "user.gamedata" with the empty progress
//   tables, "app.gamedata" with the configuration tables filled by a small SQL fixture, and assets/ with
//   the game's scenes copied from the source tree (tests may patch them).
// - ConnectedDatabase: the database service on a package and a data folder, wired to a unit of work and
//   the data access helpers and registered in the container, as the start-up root does it.

#include "data/IDataAccessObjectExtensionMethods.h"
#include "data/ProjectSQLiteDatabaseService.h"
#include "data/Schema.h"
#include "data/UnitOfWork.h"
#include "data/dao/Daos.h"
#include "data/orm/SQLiteConnection.h"
#include "data/orm/Transaction.h"
#include "framework/ApplicationDetails.h"
#include "framework/GameTime.h"
#include "framework/SC.h"
#include "sdk/LocalNotificationSdk.h"
#include "sdk/RewardedVideoSdk.h"
#include "sdk/SocialNetworkSdk.h"
#include "support/AssetFile.h"
#include "support/GameState.h"
#include "support/TempDir.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testing_support {

// Runs a script of several statements.
inline void RunSql(tavro::SQLiteConnection& connection, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(connection.Handle(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("fixture SQL failed: " + message);
    }
}

// The configuration most tests need: the first-run values and map 1 with its two queue rows.
inline constexpr std::string_view kSmallSeed = R"(
INSERT INTO general_config ("key", "value") VALUES
  ('InitialCoin', 1000), ('InitialGem', 10), ('InitialEnergy', 50), ('InitialFood', 3),
  ('EnergyRechargeTime', 300), ('FakePlayerOnlineAttackInterval', 600), ('FakePlayerStealInterval', 1800),
  ('ChangeStealShootCount', 10), ('VideoChangeStealWatchCount', 1), ('DailySpinCount', 1);
INSERT INTO map (map_id, require_map_id, require_map_piece_count) VALUES (1, 0, 3);
INSERT INTO map_piece_slot_reward_queue ("index", require_shoot_count, rarity, reward_amount) VALUES (1, 12, 1, 1);
INSERT INTO quest_exp_slot_reward_queue ("index", require_shoot_count, rarity) VALUES (1, 7, 1);
)";

class GamePackage {
public:
    explicit GamePackage(std::string_view seedSql = kSmallSeed) {
        {
            tavro::SQLiteConnection user((dir_.Path() / "user.gamedata").string());
            tavro::Transaction transaction(user);
            kvx::ProjectSQLiteDatabaseService::CreateProgressTables(user);
            transaction.Commit();
        }
        {
            tavro::SQLiteConnection app((dir_.Path() / "app.gamedata").string());
            tavro::Transaction transaction(app);
            for (const tavro::TableDesc* table : kvx::ConfigTables()) app.SchemaSync(*table);
            RunSql(app, std::string(seedSql));
            transaction.Commit();
        }
        std::filesystem::create_directories(Content() / "scenes");
        for (const auto& entry : std::filesystem::directory_iterator(kAssetDir / "scenes"))
            std::filesystem::copy_file(entry.path(), Content() / "scenes" / entry.path().filename());
    }

    const std::filesystem::path& Path() const { return dir_.Path(); }
    std::filesystem::path Content() const { return dir_.Path() / "assets"; }

    // Replaces `from` by `to` in a scene file of the package ("MainScene.json").
    void PatchScene(const std::string& file, const std::string& from, const std::string& to) const {
        const auto path = Content() / "scenes" / file;
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const auto at = s.find(from);
        if (at == std::string::npos) throw std::runtime_error("nothing to patch in " + file + ": " + from);
        s.replace(at, from.size(), to);
        std::ofstream(path, std::ios::trunc) << s;
    }

private:
    engine::TempDir dir_;
};

class ConnectedDatabase {
public:
    ConnectedDatabase(const GamePackage& package, const std::filesystem::path& dataDir)
        : unitOfWork(std::make_shared<tavro::UnitOfWork>()),
          service(std::make_shared<kvx::ProjectSQLiteDatabaseService>(dataDir.string(), package.Path().string())) {
        tavro::SC::RegisterSingleton<tavro::IUnitOfWork>(unitOfWork);
        connected_ = service->Connected.Subscribe([this](const std::shared_ptr<tavro::SQLiteConnection>& c) {
            service->Upgrade({});
            tavro::IDataAccessObjectExtensionMethods::Wire(unitOfWork, c);
        });
        service->Init("user.gamedata", "app.gamedata");
        tavro::SC::RegisterSingleton<kvx::ProjectSQLiteDatabaseService>(service);
    }
    ~ConnectedDatabase() {
        service->Disconnect();
        tavro::IDataAccessObjectExtensionMethods::ResetForTests();
    }
    ConnectedDatabase(const ConnectedDatabase&) = delete;
    ConnectedDatabase& operator=(const ConnectedDatabase&) = delete;

    tavro::SQLiteConnection& Connection() { return *service->Connection(); }
    std::int64_t Scalar(const std::string& sql) { return Connection().ExecuteScalar(sql); }
    std::string Text(const std::string& sql) {
        std::string out;
        Connection().Query(sql, [&](const tavro::SQLiteStatement& row) { out = row.ColumnText(0); });
        return out;
    }

    std::shared_ptr<tavro::UnitOfWork> unitOfWork;
    std::shared_ptr<kvx::ProjectSQLiteDatabaseService> service;

private:
    engine::Subscription connected_;
};

}  // namespace testing_support
