#include "data/orm/SQLiteConnection.h"

#include "data/orm/SQLiteException.h"
#include "engine/core/Log.h"
#include "framework/Exceptions.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tavro {

SQLiteConnection::SQLiteConnection(const std::string& path, int openFlags) : path_(path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, openFlags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw SQLiteException(rc, message + ": " + path);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
}

SQLiteConnection::~SQLiteConnection() {
    try {
        Close();
    } catch (...) {
        // A destructor never throws; the handle is released by Close in any case.
    }
}

void SQLiteConnection::Close() {
    if (!db_) return;
    const bool hadTransaction = depth_ > 0;
    cache_.clear();
    int rc = sqlite3_close(db_);
    std::string message;
    if (rc != SQLITE_OK) {
        message = sqlite3_errmsg(db_);
        // Statements still alive elsewhere: let SQLite finish the close when they are gone.
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
    depth_ = 0;
    if (hadTransaction) TransactionEnded.Invoke(false);
    if (rc != SQLITE_OK) throw SQLiteException(rc, message);
}

// --- Statement cache ---------------------------------------------------------------------------------------

SQLiteConnection::Lease::Lease(SQLiteConnection& owner, const std::string& sql) {
    if (!owner.db_) throw SQLiteException(SQLITE_MISUSE, "the connection is closed");
    auto& entry = owner.cache_[sql];
    if (!entry.statement) entry.statement = std::make_unique<SQLiteStatement>(owner.db_, sql);
    if (entry.leased) {
        own_ = std::make_unique<SQLiteStatement>(owner.db_, sql);
        statement_ = own_.get();
    } else {
        entry.leased = true;
        leased_ = &entry.leased;
        statement_ = entry.statement.get();
    }
}

SQLiteConnection::Lease::~Lease() {
    statement_->Reset();
    if (leased_) *leased_ = false;
}

// --- Transactions ------------------------------------------------------------------------------------------

void SQLiteConnection::BeginTransaction() {
    if (depth_ > 0) throw InvalidOperationException("Cannot begin a transaction while already in a transaction.");
    Lease st(*this, "BEGIN TRANSACTION");
    st->Run();
    depth_ = 1;
}

void SQLiteConnection::EndTransaction(bool committed) {
    depth_ = 0;
    TransactionEnded.Invoke(committed);
}

void SQLiteConnection::Commit() {
    if (depth_ == 0) return;
    try {
        Lease st(*this, "COMMIT");
        st->Run();
    } catch (...) {
        // SQLite may have ended the transaction itself (and rolled it back); otherwise it is still open.
        if (sqlite3_get_autocommit(db_)) EndTransaction(false);
        throw;
    }
    EndTransaction(true);
}

void SQLiteConnection::Rollback() {
    if (depth_ == 0) return;
    RollbackEverything();
}

void SQLiteConnection::RollbackEverything() {
    // A nested savepoint that failed has already rolled everything back for its callers.
    if (depth_ == 0) return;
    if (db_ && !sqlite3_get_autocommit(db_)) {
        try {
            Lease st(*this, "ROLLBACK");
            st->Run();
        } catch (...) {
            // Nothing more can be done; SQLite ends the transaction when the connection closes.
        }
    }
    EndTransaction(false);
}

void SQLiteConnection::RunInTransaction(const std::function<void()>& action) {
    if (depth_ > 0) {
        // Nested: the open transaction holds the writes, and a failure rolls all of it back.
        const int depth = ++depth_;
        try {
            action();
            if (depth_ != depth) throw InvalidOperationException("the transaction ended inside a nested one");
        } catch (...) {
            RollbackEverything();
            throw;
        }
        --depth_;
        return;
    }
    // The outermost: a savepoint, which is a transaction of its own; its two statements are prepared once.
    {
        Lease st(*this, "SAVEPOINT \"D0\"");
        st->Run();
    }
    depth_ = 1;
    try {
        action();
        Lease st(*this, "RELEASE \"D0\"");
        st->Run();
    } catch (...) {
        RollbackEverything();
        throw;
    }
    depth_ = 0;
    TransactionEnded.Invoke(true);
}

// --- Rows --------------------------------------------------------------------------------------------------

int SQLiteConnection::Insert(void* row, const TableDesc& table) {
    const auto& columns = table.Columns();
    const bool withKey = !table.Key().IsAutoIncrement() || table.KeyOf(row) != 0;
    Lease st(*this, table.InsertSql(withKey));
    int index = 1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!withKey && i == table.KeyIndex()) continue;
        columns[i].Bind(row, *st, index++);
    }
    int changed = st->Run();
    if (!withKey) table.SetKey(row, sqlite3_last_insert_rowid(db_));
    return changed;
}

int SQLiteConnection::Update(const void* row, const TableDesc& table) {
    const auto& columns = table.Columns();
    Lease st(*this, table.UpdateSql());
    int index = 1;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (i != table.KeyIndex()) columns[i].Bind(row, *st, index++);
    table.Key().Bind(row, *st, index);
    return st->Run();
}

int SQLiteConnection::Delete(const void* row, const TableDesc& table) {
    Lease st(*this, table.DeleteSql());
    table.Key().Bind(row, *st, 1);
    return st->Run();
}

void SQLiteConnection::SelectAll(const TableDesc& table, const std::function<void(const SQLiteStatement&)>& onRow) {
    try {
        Lease st(*this, table.SelectAllSql());
        while (st->Step()) onRow(*st);
    } catch (const SQLiteException& e) {
        throw SQLiteException(e.Code(), "cannot read the table " + table.Name() + " of " + FileOf(table) + ": " + e.what());
    }
}

std::string SQLiteConnection::FileOf(const TableDesc& table) {
    if (table.File() != DatabaseFile::App) return path_;
    std::string attached;
    try {
        Query("SELECT file FROM pragma_database_list WHERE name NOT IN ('main', 'temp')", [&](const SQLiteStatement& row) {
            if (attached.empty()) attached = row.ColumnText(0);
        });
    } catch (const SQLiteException&) {
        // The list lives in memory; should it fail, the connection's own file is named.
    }
    return attached.empty() ? path_ : attached;
}

namespace {

using Stored = SQLiteStatement::Stored;

// Why the value stored as `stored` does not belong in `column` ("the text \"lots\" is not an integer; 0 is
// used"), or nothing when it does: NULL belongs in every column, any value in a text column, a real in a
// numeric one (where only its range can be wrong).
std::optional<std::string> WrongType(const ColumnDesc& column, Stored stored, const void* row, const SQLiteStatement& st,
                                     int index) {
    if (stored == Stored::Null || column.Type == ColumnType::Text) return std::nullopt;
    std::string kind;
    std::string used;
    switch (column.Type) {
        case ColumnType::Int:
        case ColumnType::Long:
        case ColumnType::Bool:
            if (stored != Stored::Text && stored != Stored::Blob) return std::nullopt;
            kind = "an integer";
            used = std::to_string(column.GetInteger(row));
            break;
        case ColumnType::Float:
            if (stored != Stored::Text && stored != Stored::Blob) return std::nullopt;
            kind = "a number";
            used = fmt::format("{}", static_cast<float>(st.ColumnDouble(index)));
            break;
        case ColumnType::DateTime:
            if (stored == Stored::Text) {
                const std::string text = st.ColumnText(index);
                if (text.empty() || DateTime::Parse(text)) return std::nullopt;
            }
            kind = "a date-time";
            used = "the empty date-time";
            break;
        case ColumnType::Text: return std::nullopt;
    }
    std::string what;
    switch (stored) {
        case Stored::Text: what = "the text \"" + engine::Log::Outside(st.ColumnText(index), 80) + "\""; break;
        case Stored::Blob: what = fmt::format("a blob of {} bytes", st.ColumnText(index).size()); break;
        case Stored::Integer: what = "the integer " + st.ColumnText(index); break;
        case Stored::Real: what = "the real " + st.ColumnText(index); break;
        case Stored::Null: break;
    }
    return what + " is not " + kind + "; " + used + " is used";
}

}  // namespace

void SQLiteConnection::ReadRow(const TableDesc& table, void* row, const SQLiteStatement& st) {
    const auto& columns = table.Columns();
    // The cells to look at again once the whole row, and so its key, is read: a value out of range, or one
    // whose stored type may not belong in its column. Rare, so nothing is allocated for a sound row.
    struct Flagged {
        int index;
        Stored stored;
        bool outOfRange;
    };
    std::vector<Flagged> flagged;
    {
        SQLiteStatement::RowLock lock(st);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const ColumnDesc& column = columns[i];
            const ColumnValue value = st.ValueAt(static_cast<int>(i));
            const Stored stored = value.Type();  // before the read, which may convert the value
            const bool fits = column.Read(row, value);
            // Only these can be of the wrong type (WrongType says whether they are).
            const bool mayBeWrong =
                stored != Stored::Null && column.Type != ColumnType::Text &&
                (column.Type == ColumnType::DateTime || stored == Stored::Text || stored == Stored::Blob);
            if (!fits || mayBeWrong) flagged.push_back({static_cast<int>(i), stored, !fits});
        }
    }
    for (const Flagged& cell : flagged) {
        const ColumnDesc& column = columns[static_cast<std::size_t>(cell.index)];
        if (auto why = WrongType(column, cell.stored, row, st, cell.index)) {
            engine::Log::Warning("{}.{} of the row with {} {}: {}", table.Name(), column.Name, table.Key().Name,
                                 table.KeyOf(row), *why);
        } else if (cell.outOfRange) {
            engine::Log::Warning("{}.{} of the row with {} {}: {} is out of range; the nearest value in range is used",
                                 table.Name(), column.Name, table.Key().Name, table.KeyOf(row),
                                 st.ColumnText(cell.index));
        }
    }
}

// --- Schema ------------------------------------------------------------------------------------------------

std::vector<std::string> SQLiteConnection::ColumnNames(std::string_view table, std::string_view schema) {
    std::vector<std::string> names;
    Query(
        "SELECT name FROM pragma_table_info(?1, ?2) ORDER BY cid",
        [&](const SQLiteStatement& row) { names.push_back(row.ColumnText(0)); }, std::string(table),
        std::string(schema));
    return names;
}

std::vector<std::string> SQLiteConnection::TableNames(std::string_view schema) {
    std::vector<std::string> names;
    Query("SELECT name FROM " + QuoteIdentifier(schema) +
              ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
          [&](const SQLiteStatement& row) { names.push_back(row.ColumnText(0)); });
    return names;
}

namespace {

// Adds what `table` lacks in `schema`, given the columns it has there (none: the table is missing) and
// whether an index of a name exists.
template <class HasIndex>
void SyncTable(SQLiteConnection& connection, const TableDesc& table, std::string_view schema,
               const std::vector<std::string>& existing, HasIndex hasIndex) {
    if (existing.empty()) {
        connection.Execute(table.CreateTableSql(schema));
    } else {
        for (const auto& column : table.Columns())
            if (std::none_of(existing.begin(), existing.end(),
                             [&](const std::string& name) { return SameIdentifier(name, column.Name); }))
                connection.Execute(table.AddColumnSql(schema, column));
    }
    for (const auto& column : table.Columns())
        if (column.IsIndexed() && !hasIndex(table.IndexName(column))) connection.Execute(table.CreateIndexSql(schema, column));
}

}  // namespace

void SQLiteConnection::SchemaSync(const TableDesc& table, std::string_view schema) {
    // Each index is created "if not exists"; nothing needs to be known about them beforehand.
    SyncTable(*this, table, schema, ColumnNames(table.Name(), schema), [](const std::string&) { return false; });
}

const std::vector<std::string>* SQLiteConnection::SchemaSnapshot::ColumnsOf(std::string_view table) const {
    for (const auto& [name, columns] : tables)
        if (SameIdentifier(name, table)) return &columns;
    return nullptr;
}

bool SQLiteConnection::SchemaSnapshot::HasIndex(std::string_view name) const {
    return std::any_of(indexes.begin(), indexes.end(), [&](const std::string& index) { return SameIdentifier(index, name); });
}

SQLiteConnection::SchemaSnapshot SQLiteConnection::ReadSchema(std::string_view schema) {
    SchemaSnapshot snapshot;
    const std::string master = QuoteIdentifier(schema) + ".sqlite_master";
    // One walk of every table's columns instead of a pragma statement per table; pragma_table_info
    // answers each table's columns in their order. A view counts as well, as it does for ColumnNames.
    Query("SELECT m.name, p.name FROM " + master +
              " AS m, pragma_table_info(m.name, ?1) AS p WHERE m.type IN ('table', 'view')",
          [&](const SQLiteStatement& row) {
              std::string table = row.ColumnText(0);
              if (snapshot.tables.empty() || snapshot.tables.back().first != table)
                  snapshot.tables.emplace_back(std::move(table), std::vector<std::string>());
              snapshot.tables.back().second.push_back(row.ColumnText(1));
          },
          std::string(schema));
    Query("SELECT name FROM " + master + " WHERE type = 'index'",
          [&](const SQLiteStatement& row) { snapshot.indexes.push_back(row.ColumnText(0)); });
    return snapshot;
}

void SQLiteConnection::SchemaSync(const TableDesc& table, const SchemaSnapshot& snapshot, std::string_view schema) {
    static const std::vector<std::string> none;
    const std::vector<std::string>* existing = snapshot.ColumnsOf(table.Name());
    SyncTable(*this, table, schema, existing ? *existing : none,
              [&](const std::string& index) { return snapshot.HasIndex(index); });
}

}  // namespace tavro
