/*
 * Brings the progress tables of the open connection in line with the row descriptors, and answers
 * two questions about progress files from their contents. Upgrade reads the schema once, checks
 * the key columns, and only then syncs the tables in one transaction. The two file checks open a
 * short-lived connection of their own on the given path. They read a failure in opposite ways: one
 * answers true, so the file is kept, the other false, so nothing counts as finished.
 */
#include "data/ProjectSQLiteDatabaseService.h"

#include "data/AppInfo.h"
#include "data/Schema.h"
#include "data/orm/SQLiteException.h"
#include "data/orm/Transaction.h"
#include "data/rows/Rows.h"
#include "engine/core/Log.h"
#include "framework/Constants.h"

#include <algorithm>

namespace kvx {

void ProjectSQLiteDatabaseService::CreateProgressTables(tavro::SQLiteConnection& connection) {
    CreateProgressTables(connection, connection.ReadSchema());
}

void ProjectSQLiteDatabaseService::CreateProgressTables(tavro::SQLiteConnection& connection,
                                                        const tavro::SQLiteConnection::SchemaSnapshot& schema) {
    // Every table is synced against the same snapshot, taken before the first of them was changed.
    for (const tavro::TableDesc* table : ProgressTables()) connection.SchemaSync(*table, schema);
}

void ProjectSQLiteDatabaseService::RequireProgressKeys(tavro::SQLiteConnection& connection) {
    RequireProgressKeys(connection.ReadSchema());
}

void ProjectSQLiteDatabaseService::RequireProgressKeys(const tavro::SQLiteConnection::SchemaSnapshot& schema) {
    for (const tavro::TableDesc* table : ProgressTables()) {
        const std::vector<std::string>* columns = schema.ColumnsOf(table->Name());
        if (!columns) continue;  // missing: the upgrade creates it
        const std::string& key = table->Key().Name;
        // One column matching the key is enough. Other missing columns do not fail the check,
        // since the sync can add them.
        if (std::none_of(columns->begin(), columns->end(),
                         [&](const std::string& c) { return tavro::SameIdentifier(c, key); }))
            throw tavro::SQLiteException(1, std::string(tavro::AppInfo::User) +
                                                " is not a progress file of this game: its table " + table->Name() +
                                                " has no column " + key + "; the file is left as it is");
    }
}

void ProjectSQLiteDatabaseService::Upgrade(const std::vector<int>&) {
    auto connection = Connection();
    if (!connection) return;
    // Read once for both steps: the columns of every table and the indexes.
    const auto schema = connection->ReadSchema();
    // Outside the caught part: rows of such a table could be read but never written back.
    RequireProgressKeys(schema);
    // SQLite can roll back schema changes, so a failure at the tenth table also undoes the nine
    // before it.
    try {
        tavro::Transaction transaction(*connection);
        CreateProgressTables(*connection, schema);
        transaction.Commit();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Database Upgrade error: ") + e.what());
    }
}

bool ProjectSQLiteDatabaseService::MustKeep(const std::string& fileName, const std::string& path) {
    // The progress file is the only one kept; the configuration file is replaced without a backup.
    if (fileName != tavro::AppInfo::User) return false;
    try {
        tavro::SQLiteConnection file(path, tavro::SQLiteConnection::kExistingFileFlags);
        const std::string& table = db::UserData::Table().Name();
        // No columns means the file opened but has no such table, so there is no player row to
        // keep. A table with 0 rows gives the same answer below.
        if (file.ColumnNames(table).empty()) return false;
        return file.ExecuteScalar("SELECT count(*) FROM " + tavro::QuoteIdentifier(table)) > 0;
    } catch (const std::exception&) {
        return true;  // unreadable: it may be a damaged progress file, which is not ours to destroy
    }
}

bool ProjectSQLiteDatabaseService::ShowsInitialTutorialFinished(const std::string& path) {
    try {
        tavro::SQLiteConnection file(path, tavro::SQLiteConnection::kExistingFileFlags);
        const std::string& table = db::UserTutorial::Table().Name();
        if (file.ColumnNames(table).empty()) return false;
        // The values are bound in order, the tutorial id as ?1 and the action type as ?2; one
        // matching row is enough for true.
        return file.ExecuteScalar("SELECT count(*) FROM " + tavro::QuoteIdentifier(table) +
                                      " WHERE tutorial_id = ?1 AND action_type = ?2",
                                  TutorialId::AutoShootDialog, std::string(TutorialActionType::Finished)) > 0;
    } catch (const std::exception&) {
        return false;  // missing or unreadable: nothing shows it
    }
}

}  // namespace kvx
