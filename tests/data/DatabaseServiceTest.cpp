// The database service: finding and copying the two files, attaching the configuration, connect and
// disconnect, and the schema upgrade of the progress file.
#include "DataTestSupport.h"
#include "data/AppInfo.h"
#include "data/Schema.h"
#include "data/orm/SQLiteException.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using datatest::ReadFile;
using datatest::WriteFile;

// Gives the tests access to GetTrimName and lets them replace the package read, so that a copy can
// be made to break off halfway. Everything else runs the real service on real files.
class TestService : public kvx::ProjectSQLiteDatabaseService {
public:
    using ProjectSQLiteDatabaseService::ProjectSQLiteDatabaseService;
    using SQLiteDatabaseService::GetTrimName;

    // When set, replaces the reading of package files.
    std::function<void(const std::string&, const std::function<void(const char*, std::size_t)>&)> read;

protected:
    // The content is handed to write as blocks of bytes. While read is empty the call goes on to
    // the real reader, so a test can clear it to return to normal copying.
    void ReadPackageAsset(const std::string& fileName,
                          const std::function<void(const char*, std::size_t)>& write) override {
        if (read)
            read(fileName, write);
        else
            ProjectSQLiteDatabaseService::ReadPackageAsset(fileName, write);
    }
};

// Works with two folders: package holds the files as delivered, data holds the working copies the
// service opens. Tests change one or the other before connecting to set up a copy, an upgrade or a
// failure.
class DatabaseServiceTest : public ::testing::Test {
protected:
    // The folders come first because SQLite creates a missing database file but not its folder.
    // The service is not connected here, so a test can still alter either file before it calls
    // Connect.
    void SetUp() override {
        fs::create_directories(data);
        fs::create_directories(package);
        MakePackageConfiguration(1);
        WriteFile(package + "/user.gamedata", "");  // an empty progress file: the upgrade fills it
        service = std::make_unique<TestService>(data, package);
        connected = service->Connected.Subscribe([this](const auto&) { ++connects; });
        disconnected = service->Disconnected.Subscribe([this] { ++disconnects; });
    }
    // Destroys the service while the counters, the subscriptions and the temporary folder still
    // exist, since its handlers write to the counters.
    void TearDown() override { service.reset(); }

    // A package configuration file whose map table holds `maps` rows.
    void MakePackageConfiguration(int maps) {
        // Starting from no file keeps rows of an earlier call from being added to: a call with 3
        // after one with 1 must leave 3 rows. The local connection closes on return, before the
        // service copies the file.
        fs::remove(package + "/app.gamedata");
        tavro::SQLiteConnection app(package + "/app.gamedata");
        app.SchemaSync(kvx::db::Map::Table());
        for (int id = 1; id <= maps; ++id) app.Execute("INSERT INTO map (map_id) VALUES (?1)", id);
    }
    // The unqualified name is found in the attached configuration, because SQLite looks through
    // the attached databases when the main one has no such table.
    std::int64_t Maps() { return service->Connection()->ExecuteScalar("SELECT count(*) FROM map"); }
    // Init passes the two file names and connects. The service remembers the names, so later
    // reconnects in these tests call service->Connect() without them.
    void Connect() { service->Init(std::string(tavro::AppInfo::User), std::string(tavro::AppInfo::App)); }

    // Must stay declared before data and package, whose initialisers use it; members are
    // initialised in declaration order.
    datatest::TempDir dir;
    std::string data = dir / "data";
    std::string package = dir / "package";
    std::unique_ptr<TestService> service;
    int connects = 0, disconnects = 0;
    engine::Subscription connected, disconnected;
};

TEST_F(DatabaseServiceTest, TrimNameCapitalisesEveryPart) {
    // The dots are dropped and the first letter of each part is raised, so app.gamedata becomes
    // AppGamedata, the schema name under which the configuration is attached. An empty name stays
    // empty.
    const std::pair<const char*, const char*> cases[] = {
        {"app.gamedata", "AppGamedata"}, {"gamedata", "Gamedata"}, {"a.b.c", "ABC"}, {"", ""}};
    for (const auto& [name, trimmed] : cases) EXPECT_EQ(TestService::GetTrimName(name), trimmed) << name;
}

TEST_F(DatabaseServiceTest, ConnectCopiesTheConfigurationEveryTimeAndKeepsProgressUnlessForced) {
    Connect();
    ASSERT_TRUE(service->IsConnected());
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(Maps(), 1);
    // Marks the working copy: the package file has no such table, so a copy made over it would
    // change the bytes compared later.
    service->Connection()->Execute("CREATE TABLE progress (x integer)");
    service->Connect();  // already connected: nothing happens
    EXPECT_EQ(connects, 1);
    service->Disconnect();
    EXPECT_EQ(disconnects, 1);
    // Read after Disconnect, when the connection no longer has changes waiting to reach the file.
    const std::string progress = ReadFile(data + "/user.gamedata");

    // The package now has 3 maps where the working copy has 1, so the count after the reconnect
    // tells which file was attached.
    MakePackageConfiguration(3);
    service->Connect();
    EXPECT_EQ(connects, 2);
    EXPECT_EQ(Maps(), 3);
    service->Disconnect();
    EXPECT_EQ(ReadFile(data + "/user.gamedata"), progress);

    // A journal a crash left beside the old file must not be rolled back into the fresh copy.
    std::ofstream(data + "/user.gamedata-journal") << "stale journal";
    // The true argument forces a fresh copy even though the file exists; the reconnect above left
    // the progress file alone.
    service->GetFilePath("user.gamedata", true);
    EXPECT_EQ(ReadFile(data + "/user.gamedata"), ReadFile(package + "/user.gamedata"));
    EXPECT_FALSE(fs::exists(data + "/user.gamedata-journal"));
}

TEST_F(DatabaseServiceTest, AFailedCopyNeverReplacesTheFile) {
    Connect();
    service->Disconnect();
    const std::string before = ReadFile(data + "/app.gamedata");
    ASSERT_FALSE(before.empty());

    engine::LogCapture log;
    // Delivers half of the file and then throws, as an interrupted read would. A copy written
    // straight onto the target would leave it cut short.
    service->read = [&](const std::string& name, const std::function<void(const char*, std::size_t)>& write) {
        const std::string bytes = ReadFile(package + "/" + name);
        write(bytes.data(), bytes.size() / 2);
        throw std::runtime_error("read interrupted");
    };
    // The failure is logged and not thrown, because the earlier file is still usable and its path
    // can be returned.
    EXPECT_EQ(service->GetFilePath("app.gamedata", true), data + "/app.gamedata");
    EXPECT_EQ(ReadFile(data + "/app.gamedata"), before);
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Error, "ProjectSQLiteDatabaseService Copy app.gamedata failed, read interrupted"));
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(data)) files.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before the comparison. The
    // exact list also shows that no partly written file stays behind.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"app.gamedata", "user.gamedata"}));

    // With no file to keep, the connect fails and stays disconnected.
    service->read = nullptr;
    fs::remove(data + "/user.gamedata");
    // With the working copy and its source both gone there is nothing to fall back on, so the
    // error must reach the caller, and no empty progress file may appear in its place.
    fs::remove(package + "/user.gamedata");
    EXPECT_THROW(service->Connect(), std::runtime_error);
    EXPECT_FALSE(service->IsConnected());
    EXPECT_FALSE(fs::exists(data + "/user.gamedata"));
}

TEST_F(DatabaseServiceTest, APathWithQuotesAttachesAsAValue) {
    // The folder name holds both kinds of quote and a piece of SQL. Pasted into the ATTACH
    // statement as text, it would end the string early; passed as a value, it stays a plain path.
    data = dir / "da\"ta' AS x; --";
    fs::create_directories(data);
    // The service got its folder when SetUp built it, so it has to be told of the new one before
    // it connects.
    service->SetPersistentDataPath(data);
    Connect();
    ASSERT_TRUE(service->IsConnected());
    EXPECT_EQ(service->Connection()->ExecuteScalar("SELECT count(*) FROM \"AppGamedata\".map"), 1);
    EXPECT_EQ(Maps(), 1);
}

// The failing file is named: the progress file is read before the configuration file is attached.
TEST_F(DatabaseServiceTest, AFailedOpenOrAttachNamesItsFileClosesAndClearsTheConnection) {
    // Returns the text of the failed connect. Just SQLiteException is caught, so an error of
    // another type escapes and fails the test.
    auto failure = [&] {
        try {
            Connect();
        } catch (const tavro::SQLiteException& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    // These bytes lack the SQLite file header. The checks with rfind(text, 0) == 0 test how the
    // message starts and leave the rest open, as it may vary.
    const std::string garbage(4096, 'x');
    WriteFile(data + "/user.gamedata", garbage);
    EXPECT_EQ(failure().rfind("ProjectSQLiteDatabaseService Open user.gamedata failed, file is not a database", 0), 0u);
    EXPECT_FALSE(service->IsConnected());
    EXPECT_EQ(ReadFile(data + "/user.gamedata"), garbage) << "the file is left as it was";

    // With the broken progress file gone, the next connect copies the empty one from the package
    // and gets past the open, so the failure now comes from the attach.
    fs::remove(data + "/user.gamedata");
    WriteFile(package + "/app.gamedata", garbage);
    EXPECT_EQ(failure().rfind("ProjectSQLiteDatabaseService Attach app.gamedata failed, ", 0), 0u);
    EXPECT_FALSE(service->IsConnected());
    EXPECT_EQ(connects, 0);

    // The same service object must recover once the file is good: Connect reuses the names from
    // the failed Init and copies the repaired configuration.
    MakePackageConfiguration(2);
    service->Connect();
    EXPECT_TRUE(service->IsConnected());
    EXPECT_EQ(Maps(), 2);
}

TEST_F(DatabaseServiceTest, DisconnectCommitsAnOpenTransaction) {
    Connect();
    auto connection = service->Connection();
    connection->Execute("CREATE TABLE progress (x integer)");
    connection->BeginTransaction();
    connection->Execute("INSERT INTO progress VALUES (1)");
    service->Disconnect();
    EXPECT_FALSE(service->IsConnected());
    EXPECT_EQ(disconnects, 1);
    // A second call finds nothing connected and must not send the notice again.
    service->Disconnect();
    EXPECT_EQ(disconnects, 1);
    // A separate connection sees just what was committed to the file, so a count of 1 shows that
    // the pending insert was kept.
    tavro::SQLiteConnection reopened(data + "/user.gamedata");
    EXPECT_EQ(reopened.ExecuteScalar("SELECT count(*) FROM progress"), 1);
}

TEST_F(DatabaseServiceTest, AFailedCommitAtDisconnectIsLoggedAndRolledBack) {
    Connect();
    auto connection = service->Connection();
    connection->Execute("PRAGMA foreign_keys = ON");
    connection->Execute("CREATE TABLE parent (id integer primary key)");
    // A deferred constraint is checked at COMMIT, not at the statement, which moves the failure
    // into Disconnect.
    connection->Execute("CREATE TABLE child (parent_id integer REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
    connection->BeginTransaction();
    connection->Execute("INSERT INTO child VALUES (7)");  // fails only at COMMIT
    engine::LogCapture log;
    service->Disconnect();
    // 787 is SQLite's extended code for a foreign key failure: the base constraint code 19 plus 3
    // * 256.
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "ProjectSQLiteDatabaseService Commit FOREIGN KEY constraint failed, SQLiteException (787): "
                        "FOREIGN KEY constraint failed"));
    // The service still ends up disconnected and sends its notice once, although the commit
    // failed.
    EXPECT_EQ(disconnects, 1);
    tavro::SQLiteConnection reopened(data + "/user.gamedata");
    EXPECT_EQ(reopened.ExecuteScalar("SELECT count(*) FROM child"), 0);
}

TEST_F(DatabaseServiceTest, UpgradeCreatesTheProgressTablesInTheirOrder) {
    Connect();
    service->Upgrade({1, 0, 0});
    std::vector<std::string> created, expected;
    // The progress file starts empty, so the rowid order of sqlite_master is the order of
    // creation. The main prefix leaves out the tables of the attached configuration.
    service->Connection()->Query(
        "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name LIKE 'user%' ORDER BY rowid",
        [&](const tavro::SQLiteStatement& row) { created.push_back(row.ColumnText(0)); });
    for (const tavro::TableDesc* table : kvx::ProgressTables()) expected.push_back(table->Name());
    EXPECT_EQ(created, expected);
    // The comparison above would still pass if ProgressTables() itself were reordered; these three
    // names hold the order in place.
    EXPECT_EQ(expected.front(), "user_bonus_card_config");
    EXPECT_EQ(expected[2], "user_card_set");
    EXPECT_EQ(expected.back(), "user_tutorial");
    EXPECT_FALSE(service->Connection()->IsInTransaction());
}

TEST_F(DatabaseServiceTest, AnOlderProgressFileGainsItsMissingColumns) {
    {
        // This table has two of the columns UserStats needs. The inner block closes the connection
        // before the service copies the file.
        tavro::SQLiteConnection old(package + "/user.gamedata");
        old.Execute(
            "CREATE TABLE user_stats (user_stats_id integer primary key autoincrement not null, session_count "
            "integer)");
        old.Execute("INSERT INTO user_stats (session_count) VALUES (4)");
    }
    Connect();
    service->Upgrade({});
    // This fixture does not wire the data access helpers, so they are pointed at the service's
    // connection by hand, and rows cached under another connection are dropped.
    tavro::IDataAccessObjectExtensionMethods::SetConnection(service->Connection());
    kvx::ResetDaoCachesForTests();
    auto stats = kvx::UserStatsDao::GetAll();
    // Runs before the assertions, because a failed ASSERT_EQ leaves the test at once and the
    // helpers would keep this connection.
    tavro::IDataAccessObjectExtensionMethods::ResetForTests();
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0]->SessionCount(), 4);
    // The old row has no values for the added columns; they read back as false and 0, while the
    // stored count of 4 is kept.
    EXPECT_FALSE(stats[0]->FBConnected());
    EXPECT_EQ(stats[0]->HighestPurchasedIAPValue(), 0.0f);
    EXPECT_EQ(service->Connection()->ColumnNames("user_stats").size(), kvx::db::UserStats::Table().Columns().size());
}

// A fresh copy over a progress file that holds the player (or cannot be read to tell) keeps the old file
// beside it first.
TEST_F(DatabaseServiceTest, AForcedCopyKeepsAProgressFileThatHoldsThePlayer) {
    // Each case builds a progress file in its own way and says whether a forced copy must set it
    // aside. An empty file counts as holding no player, while an unreadable one is kept.
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        bool kept;
    };
    const Case cases[] = {
        {"a player row",
         [](const std::string& path) {
             tavro::SQLiteConnection c(path);
             kvx::ProjectSQLiteDatabaseService::CreateProgressTables(c);
             c.Execute("INSERT INTO user_data (user_coin) VALUES (777777)");
         },
         true},
        {"no player row",
         [](const std::string& path) {
             tavro::SQLiteConnection c(path);
             kvx::ProjectSQLiteDatabaseService::CreateProgressTables(c);
         },
         false},
        {"no tables", [](const std::string& path) { WriteFile(path, ""); }, false},
        {"garbage", [](const std::string& path) { WriteFile(path, std::string(2048, 'x')); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the folder so that a backup from the previous case is not counted in this one.
        fs::remove_all(data);
        fs::create_directories(data);
        const std::string path = data + "/user.gamedata";
        c.make(path);
        const std::string before = ReadFile(path);
        engine::LogCapture log;
        // Two forced copies in a row: the first replaces the file of the case, the second replaces
        // the copy the first one made. A kept file must therefore give one backup, not two.
        for (int replacement = 0; replacement < 2; ++replacement) service->GetFilePath("user.gamedata", true);
        EXPECT_EQ(ReadFile(path), ReadFile(package + "/user.gamedata"));
        std::vector<std::string> backups;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().extension() == ".bak") backups.push_back(entry.path().string());
        if (!c.kept) {
            EXPECT_TRUE(backups.empty());
            continue;
        }
        // The second replacement found the fresh copy, which holds no player.
        ASSERT_EQ(backups.size(), 1u);
        // The backup must match the old file byte for byte, which matters for the garbage case,
        // where its content cannot be checked in any other way.
        EXPECT_EQ(ReadFile(backups[0]), before);
        EXPECT_EQ(fs::path(backups[0]).filename().string().rfind("user.gamedata.20", 0), 0u) << backups[0];
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                            "ProjectSQLiteDatabaseService: the replaced " + path + " is kept as " + backups[0]));
    }
}

// A progress table without its key column could be read but never saved: the connect refuses it.
TEST_F(DatabaseServiceTest, AProgressTableWithoutItsKeyIsRefusedAndLeftAsItIs) {
    {
        // Written to the data folder, not the package, so Connect finds an existing progress file
        // and keeps it.
        tavro::SQLiteConnection old(data + "/user.gamedata");
        old.Execute("CREATE TABLE user_data (id integer primary key, user_coin bigint)");
        old.Execute("INSERT INTO user_data (user_coin) VALUES (777777)");
    }
    const std::string before = ReadFile(data + "/user.gamedata");
    Connect();
    try {
        // Connect accepts the file; the refusal comes from Upgrade, as an exception the caller has
        // to handle. Adding the missing column is no way out here, because user_id is the key.
        service->Upgrade({});
        ADD_FAILURE() << "the file was accepted";
    } catch (const tavro::SQLiteException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "user.gamedata is not a progress file of this game: its table user_data has no column user_id; "
                  "the file is left as it is");
    }
    // Closes the file before it is compared, so a change the refused upgrade had left pending
    // would show up as well.
    service->Disconnect();
    EXPECT_EQ(ReadFile(data + "/user.gamedata"), before);
}

TEST_F(DatabaseServiceTest, AFailedUpgradeIsLoggedAndRolledBack) {
    {
        tavro::SQLiteConnection old(package + "/user.gamedata");
        // A view takes the name of a progress table, so the upgrade fails partway through its
        // list.
        old.Execute("CREATE VIEW user_card AS SELECT 1 AS card_id");
    }
    Connect();
    engine::LogCapture log;
    // Unlike a missing key column, this failure is logged and does not throw, so the connection
    // stays open.
    service->Upgrade({});
    ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error)[0].rfind("Database Upgrade error: ", 0), 0u);
    EXPECT_FALSE(service->Connection()->IsInTransaction());
    // This table comes first in the creation order, ahead of the view's name. Its absence shows
    // that the work done before the failure was undone too.
    EXPECT_TRUE(service->Connection()->ColumnNames("user_bonus_card_config").empty());
}

}  // namespace
