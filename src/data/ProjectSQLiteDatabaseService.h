#pragma once
// The game's database service: its schema upgrade creates the 20 progress tables (and adds the columns an
// older progress file lacks).

#include "data/SQLiteDatabaseService.h"

namespace kvx {

class ProjectSQLiteDatabaseService : public tavro::SQLiteDatabaseService {
public:
    using SQLiteDatabaseService::SQLiteDatabaseService;

    // In one transaction, creates every progress table that is missing, in their fixed order. A failure is
    // logged as "Database Upgrade error: " + its message and rolled back; the caller goes on. The previous
    // version is not needed.
    void Upgrade(const std::vector<int>& previousVersion) override;

    // The schema work of Upgrade on any connection, without a transaction of its own; throws. The package
    // build makes the empty progress file with it.
    static void CreateProgressTables(tavro::SQLiteConnection& connection);

protected:
    std::string_view ClassName() const override { return "ProjectSQLiteDatabaseService"; }
};

}  // namespace kvx
