#include "data/ProjectSQLiteDatabaseService.h"

#include "data/Schema.h"
#include "data/orm/Transaction.h"
#include "engine/core/Log.h"

namespace kvx {

void ProjectSQLiteDatabaseService::CreateProgressTables(tavro::SQLiteConnection& connection) {
    for (const tavro::TableDesc* table : ProgressTables()) connection.SchemaSync(*table);
}

void ProjectSQLiteDatabaseService::Upgrade(const std::vector<int>&) {
    auto connection = Connection();
    if (!connection) return;
    try {
        tavro::Transaction transaction(*connection);
        CreateProgressTables(*connection);
        transaction.Commit();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Database Upgrade error: ") + e.what());
    }
}

}  // namespace kvx
