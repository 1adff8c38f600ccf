#pragma once
// The game's database service: its schema upgrade creates the 20 progress tables (and adds the columns an
// older progress file lacks).

#include "data/SQLiteDatabaseService.h"

namespace kvx {

class ProjectSQLiteDatabaseService : public tavro::SQLiteDatabaseService {
public:
    using SQLiteDatabaseService::SQLiteDatabaseService;

    // First refuses a progress file whose existing tables lack their key column (RequireProgressKeys; that
    // failure passes to the caller, the file untouched). Then, in one transaction, creates every progress
    // table that is missing, in their fixed order. A failure there is logged as "Database Upgrade error: " +
    // its message and rolled back; the caller goes on. The previous version is not needed.
    void Upgrade(const std::vector<int>& previousVersion) override;

    // The schema work of Upgrade on any connection, without a transaction of its own; throws. The package
    // build makes the empty progress file with it.
    static void CreateProgressTables(tavro::SQLiteConnection& connection);
    // The same with the connection's schema read beforehand (SQLiteConnection::ReadSchema).
    static void CreateProgressTables(tavro::SQLiteConnection& connection,
                                     const tavro::SQLiteConnection::SchemaSnapshot& schema);
    // Throws SQLiteException naming the table and column when a progress table of the connection exists
    // without its key column: its rows could be read but no update would ever find them again.
    static void RequireProgressKeys(tavro::SQLiteConnection& connection);
    static void RequireProgressKeys(const tavro::SQLiteConnection::SchemaSnapshot& schema);
    // Whether the progress file at `path` shows the initial tutorial finished (its last step, 501, is
    // "Finished"); false for a file that is missing or cannot be read.
    static bool ShowsInitialTutorialFinished(const std::string& path);

protected:
    std::string_view ClassName() const override { return "ProjectSQLiteDatabaseService"; }
    // A progress file that holds the player's row, or that cannot be read to tell, is kept as a backup
    // before a fresh copy replaces it.
    bool MustKeep(const std::string& fileName, const std::string& path) override;
};

}  // namespace kvx
