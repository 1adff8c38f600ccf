#pragma once
// One SQLite connection with the object-relational calls the data layer needs: transactions with nested
// savepoints, insert / update / delete by key and whole-table reads of row classes described by a TableDesc,
// single statements with bound parameters, and the "create table if missing" schema sync.

#include "data/orm/SQLiteStatement.h"
#include "data/orm/TableDesc.h"
#include "engine/core/Event.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;

namespace tavro {

// A row class: a plain struct that names its table through a static Table(). Rows have no equality of
// their own; two rows are the same only when they are the same object.
template <class Row>
concept IDataAccessObject = requires {
    { Row::Table() } -> std::same_as<const TableDesc&>;
};

class SQLiteConnection {
public:
    // SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX.
    static constexpr int kDefaultOpenFlags = 0x2 | 0x4 | 0x10000;
    // SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX: an existing file only (a journal a crash left is
    // rolled back as SQLite does on any open).
    static constexpr int kExistingFileFlags = 0x2 | 0x10000;

    // How long a statement waits for a lock another connection or process holds before it fails with
    // "database is locked".
    static constexpr int kBusyTimeoutMilliseconds = 5000;

    // Opens `path`; throws SQLiteException. Date-times are always stored as text.
    explicit SQLiteConnection(const std::string& path, int openFlags = kDefaultOpenFlags);
    ~SQLiteConnection();
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    const std::string& DatabasePath() const { return path_; }
    bool IsOpen() const { return db_ != nullptr; }
    // Closes the connection; the handle is released even when SQLite reports a failure, which is then thrown.
    // An open transaction is rolled back by the close.
    void Close();
    // The raw handle, for build tools and tests.
    sqlite3* Handle() const { return db_; }

    // --- Statements -------------------------------------------------------------------------------------
    // Runs one statement with the given parameters (bound as ?1, ?2, ...) and answers the changed rows.
    template <class... Args>
    int Execute(std::string_view sql, const Args&... args) {
        SQLiteStatement st(db_, sql);
        int index = 1;
        (BindColumn(st, index++, args), ...);
        return st.Run();
    }
    // Runs one query with the given parameters and calls `onRow` for each row.
    template <class... Args>
    void Query(std::string_view sql, const std::function<void(const SQLiteStatement&)>& onRow, const Args&... args) {
        SQLiteStatement st(db_, sql);
        int index = 1;
        (BindColumn(st, index++, args), ...);
        while (st.Step()) onRow(st);
    }
    // The first column of the first row as an integer (0 when there is no row).
    template <class... Args>
    std::int64_t ExecuteScalar(std::string_view sql, const Args&... args) {
        std::int64_t result = 0;
        bool first = true;
        Query(
            sql,
            [&](const SQLiteStatement& row) {
                if (first) result = row.ColumnInt64(0);
                first = false;
            },
            args...);
        return result;
    }

    // --- Transactions -----------------------------------------------------------------------------------
    // Fails with InvalidOperationException "Cannot begin a transaction while already in a transaction."
    void BeginTransaction();
    // Commits the open transaction (nothing when none is open). On a failure that leaves the transaction
    // open it stays open (the caller rolls back); one that ends it counts as a rollback.
    void Commit();
    // Rolls the open transaction back (nothing when none is open).
    void Rollback();
    bool IsInTransaction() const { return depth_ > 0; }
    // Runs `action` inside the open transaction, or inside a savepoint that is a transaction of its own.
    // When `action` (or the release) fails, the whole open transaction is rolled back and the failure
    // continues to the caller. (A nested savepoint would add nothing: a failure never rolls back less.)
    void RunInTransaction(const std::function<void()>& action);
    // Raised when the outermost transaction ends: true when it was committed, false when it was rolled back.
    engine::Event<bool> TransactionEnded;

    // --- Rows -------------------------------------------------------------------------------------------
    // Inserts every column; an autoincrement key that is 0 is left to the database and the new key is
    // written back into the row; any other key is inserted as it is. Answers the inserted rows (1).
    int Insert(void* row, const TableDesc& table);
    // By primary key; answer the number of rows changed.
    int Update(const void* row, const TableDesc& table);
    int Delete(const void* row, const TableDesc& table);
    // Reads every row of the table, in rowid order, calling `onRow` with the statement at each row. A
    // failure of SQLite is thrown as a SQLiteException that names the table and its file ("cannot read the
    // table user_map of data/user.gamedata: database disk image is malformed").
    void SelectAll(const TableDesc& table, const std::function<void(const SQLiteStatement&)>& onRow);

    template <IDataAccessObject Row>
    int Insert(Row& row) {
        return Insert(&row, Row::Table());
    }
    template <IDataAccessObject Row>
    int Update(const Row& row) {
        return Update(&row, Row::Table());
    }
    template <IDataAccessObject Row>
    int Delete(const Row& row) {
        return Delete(&row, Row::Table());
    }
    // Every row of Row's table as a new row object, in the table's order. The table is named without a
    // schema, so a table of an attached file is found when the main file has none of that name.
    template <IDataAccessObject Row>
    std::vector<std::shared_ptr<Row>> Table() {
        const TableDesc& desc = Row::Table();
        std::vector<std::shared_ptr<Row>> rows;
        SelectAll(desc, [&](const SQLiteStatement& st) {
            auto row = std::make_shared<Row>();
            ReadRow(desc, row.get(), st);
            rows.push_back(std::move(row));
        });
        return rows;
    }

    // --- Schema -----------------------------------------------------------------------------------------
    // Creates the table in `schema` when it is missing; otherwise adds every column the table lacks (columns
    // are never dropped or changed); then creates the indexed columns' indexes when missing.
    void SchemaSync(const TableDesc& table, std::string_view schema = "main");
    // What a schema holds, read with two statements: the columns of every table and view (in their order) and
    // the names of its indexes. Lookups compare names as SQLite does, without regard to ASCII case.
    struct SchemaSnapshot {
        std::vector<std::pair<std::string, std::vector<std::string>>> tables;
        std::vector<std::string> indexes;
        // The columns of `table`, or null when the schema has no such table.
        const std::vector<std::string>* ColumnsOf(std::string_view table) const;
        bool HasIndex(std::string_view name) const;
    };
    SchemaSnapshot ReadSchema(std::string_view schema = "main");
    // SchemaSync with what the schema held read beforehand (ReadSchema), for syncing many tables at once;
    // the snapshot must be current for `table` (each table synced once after the read).
    void SchemaSync(const TableDesc& table, const SchemaSnapshot& snapshot, std::string_view schema = "main");
    // The column names of a table, in the table's order (pragma table_info).
    std::vector<std::string> ColumnNames(std::string_view table, std::string_view schema = "main");
    // The names of the tables of a schema, sorted.
    std::vector<std::string> TableNames(std::string_view schema = "main");

private:
    // A cached prepared statement, reset when the lease ends; a statement already leased (a nested use of
    // the same text) gets a private one.
    class Lease {
    public:
        Lease(SQLiteConnection& owner, const std::string& sql);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SQLiteStatement& operator*() { return *statement_; }
        SQLiteStatement* operator->() { return statement_; }

    private:
        bool* leased_ = nullptr;
        std::unique_ptr<SQLiteStatement> own_;
        SQLiteStatement* statement_ = nullptr;
    };
    struct CachedStatement {
        std::unique_ptr<SQLiteStatement> statement;
        bool leased = false;
    };
    friend class Lease;

    // Reads every column of the row at `st`; a value that does not fit its member is saturated and logged
    // as a warning naming the table, the column and the row's key. So is a value stored as another type
    // than its column's (a text in an integer column): it is read as SQLite converts it, as before.
    static void ReadRow(const TableDesc& table, void* row, const SQLiteStatement& st);
    // The file a table of this connection is in: the attached file for a configuration table when one is
    // attached, else the connection's own.
    std::string FileOf(const TableDesc& table);
    void EndTransaction(bool committed);
    void RollbackEverything();

    sqlite3* db_ = nullptr;
    std::string path_;
    int depth_ = 0;
    std::unordered_map<std::string, CachedStatement> cache_;
};

}  // namespace tavro
