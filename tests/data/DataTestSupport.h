#pragma once
// Helpers of the data layer tests: a temporary folder, a fresh progress database with the data access
// helpers pointed at it, and a counter of the row changes SQLite makes.

#include "data/IDataAccessObjectExtensionMethods.h"
#include "data/ProjectSQLiteDatabaseService.h"
#include "data/UnitOfWork.h"
#include "data/dao/Daos.h"
#include "data/orm/SQLiteConnection.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace datatest {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvell-data-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Counts the rows SQLite inserts, updates and deletes on a connection.
class ChangeCounter {
public:
    explicit ChangeCounter(tavro::SQLiteConnection& connection) : db_(connection.Handle()) {
        sqlite3_update_hook(db_, &ChangeCounter::Hook, this);
    }
    ~ChangeCounter() { sqlite3_update_hook(db_, nullptr, nullptr); }
    int inserts = 0, updates = 0, deletes = 0;

private:
    static void Hook(void* self, int op, const char*, const char*, sqlite3_int64) {
        auto* counter = static_cast<ChangeCounter*>(self);
        if (op == SQLITE_INSERT) ++counter->inserts;
        if (op == SQLITE_UPDATE) ++counter->updates;
        if (op == SQLITE_DELETE) ++counter->deletes;
    }
    sqlite3* db_;
};

// A progress database in a temporary file with every progress table, wired to the data access helpers and
// a unit of work as the start-up root wires them; the row caches start empty.
class ProgressDatabase {
public:
    ProgressDatabase() {
        connection = std::make_shared<tavro::SQLiteConnection>(dir / "user.gamedata");
        kvx::ProjectSQLiteDatabaseService::CreateProgressTables(*connection);
        unitOfWork = std::make_shared<tavro::UnitOfWork>();
        tavro::IDataAccessObjectExtensionMethods::Wire(unitOfWork, connection);
        kvx::ResetDaoCachesForTests();
    }
    ~ProgressDatabase() {
        tavro::IDataAccessObjectExtensionMethods::ResetForTests();
        kvx::ResetDaoCachesForTests();
    }
    std::int64_t Count(const std::string& table) {
        return connection->ExecuteScalar("SELECT count(*) FROM " + tavro::QuoteIdentifier(table));
    }

    TempDir dir;
    std::shared_ptr<tavro::SQLiteConnection> connection;
    std::shared_ptr<tavro::UnitOfWork> unitOfWork;
};

}  // namespace datatest
