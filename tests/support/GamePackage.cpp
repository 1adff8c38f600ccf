/*
 * Builds the databases and scenes that tests run on, then connects the game's database service to
 * them. GamePackage writes both database files and copies the scenes; ConnectedDatabase takes such
 * a package with a separate data folder and offers short queries on the open connection. The
 * package must exist before the service's Init, which is given the names of its two files.
 */
#include "support/GamePackage.h"

#include "data/IDataAccessObjectExtensionMethods.h"
#include "data/Schema.h"
#include "data/orm/Transaction.h"
#include "framework/SC.h"
#include "support/AssetFile.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

void RunSql(tavro::SQLiteConnection& connection, const std::string& sql) {
    char* error = nullptr;
    // Runs the statements in order and stops at the first that fails. The message is allocated by
    // SQLite, so it is copied before it is freed and thrown.
    if (sqlite3_exec(connection.Handle(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("fixture SQL failed: " + message);
    }
}

GamePackage::GamePackage(std::string_view seedSql) {
    {
        // The block closes this connection before the package is used.
        tavro::SQLiteConnection user((dir_.Path() / "user.gamedata").string());
        tavro::Transaction transaction(user);
        kvx::ProjectSQLiteDatabaseService::CreateProgressTables(user);
        transaction.Commit();
    }
    {
        tavro::SQLiteConnection app((dir_.Path() / "app.gamedata").string());
        tavro::Transaction transaction(app);
        // The tables must exist before the seed inserts its rows.
        for (const tavro::TableDesc* table : kvx::ConfigTables()) app.SchemaSync(*table);
        RunSql(app, std::string(seedSql));
        transaction.Commit();
    }
    std::filesystem::create_directories(Content() / "scenes");
    for (const auto& entry : std::filesystem::directory_iterator(kAssetDir / "scenes"))
        std::filesystem::copy_file(entry.path(), Content() / "scenes" / entry.path().filename());
}

// Replaces the first occurrence only. Text that is not found throws, so a test cannot go on with
// an unpatched scene.
void GamePackage::PatchScene(const std::string& file, const std::string& from, const std::string& to) const {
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

ConnectedDatabase::ConnectedDatabase(const GamePackage& package, const std::filesystem::path& dataDir)
    : unitOfWork(std::make_shared<tavro::UnitOfWork>()),
      service(std::make_shared<kvx::ProjectSQLiteDatabaseService>(dataDir.string(), package.Path().string())) {
    tavro::SC::RegisterSingleton<tavro::IUnitOfWork>(unitOfWork);
    // Subscribed before Init, so a connection announced during Init is not missed. Upgrade runs
    // before the helpers are wired to that connection.
    connected_ = service->Connected.Subscribe([this](const std::shared_ptr<tavro::SQLiteConnection>& c) {
        service->Upgrade({});
        tavro::IDataAccessObjectExtensionMethods::Wire(unitOfWork, c);
    });
    service->Init("user.gamedata", "app.gamedata");
    tavro::SC::RegisterSingleton<kvx::ProjectSQLiteDatabaseService>(service);
}

// Also unwires the helpers, which are process-wide and would otherwise outlast this object.
ConnectedDatabase::~ConnectedDatabase() {
    service->Disconnect();
    tavro::IDataAccessObjectExtensionMethods::ResetForTests();
}

tavro::SQLiteConnection& ConnectedDatabase::Connection() { return *service->Connection(); }

std::int64_t ConnectedDatabase::Scalar(const std::string& sql) { return Connection().ExecuteScalar(sql); }

std::string ConnectedDatabase::Text(const std::string& sql) {
    std::string out;
    // Each row overwrites the text, so the last one wins; without rows the result is empty.
    Connection().Query(sql, [&](const tavro::SQLiteStatement& row) { out = row.ColumnText(0); });
    return out;
}

}  // namespace testing_support
