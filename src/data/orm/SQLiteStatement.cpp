/*
 * Wraps one prepared statement from compilation to release. The constructor compiles the text and
 * accepts exactly one statement; values are then bound, Step moves from row to row, and the column
 * readers look at the row it stopped on. Run steps to the end when the rows don't matter, and
 * Reset prepares the object for another round. A refused prepare, bind or step becomes a
 * SQLiteException carrying the result code and the connection's message.
 */
#include "data/orm/SQLiteStatement.h"

#include "data/orm/SQLiteException.h"

#include <sqlite3.h>

#include <utility>

namespace tavro {
namespace {

// Anything but blanks and semicolons counts as further text, even a comment: "; " passes, "; --
// note" does not.
bool OnlyBlanks(const char* text) {
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n' && *text != ';') return false;
    return true;
}

}  // namespace

SQLiteStatement::SQLiteStatement(sqlite3* db, std::string_view sql) : db_(db), sql_(sql) {
    const char* tail = nullptr;
    // The length includes the terminating zero, which lets SQLite compile from the buffer without
    // copying it first. `tail` then points into sql_, just past the first statement.
    int rc = sqlite3_prepare_v2(db_, sql_.c_str(), static_cast<int>(sql_.size() + 1), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        // Copied first because a later call on the connection may overwrite the message. The
        // destructor does not run when a constructor throws, so each failing path finalizes by
        // itself.
        std::string message = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw SQLiteException(rc, message);
    }
    // Text holding only blanks or comments compiles without an error but yields no statement.
    if (!stmt_) throw SQLiteException(SQLITE_MISUSE, "empty statement: " + sql_);
    if (tail && !OnlyBlanks(tail)) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw SQLiteException(SQLITE_MISUSE, "more than one statement: " + sql_);
    }
}

SQLiteStatement::~SQLiteStatement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

// The source is left with a null handle, so its destructor finalizes nothing and the statement has
// one owner.
SQLiteStatement::SQLiteStatement(SQLiteStatement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), sql_(std::move(other.sql_)) {}

SQLiteStatement& SQLiteStatement::operator=(SQLiteStatement&& other) noexcept {
    if (this != &other) {
        if (stmt_) sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        sql_ = std::move(other.sql_);
    }
    return *this;
}

void SQLiteStatement::Check(int rc) const {
    if (rc != SQLITE_OK) throw SQLiteException(rc, sqlite3_errmsg(db_));
}

void SQLiteStatement::BindNull(int index) { Check(sqlite3_bind_null(stmt_, index)); }
void SQLiteStatement::BindInt64(int index, std::int64_t value) { Check(sqlite3_bind_int64(stmt_, index, value)); }
void SQLiteStatement::BindDouble(int index, double value) { Check(sqlite3_bind_double(stmt_, index, value)); }
void SQLiteStatement::BindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite take its own copy at once, so the caller's text may go away
    // before the statement is stepped.
    Check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
}
int SQLiteStatement::ParameterCount() const { return sqlite3_bind_parameter_count(stmt_); }

bool SQLiteStatement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    std::string message = sqlite3_errmsg(db_);
    // Resetting ends the failed run, so the statement holds no locks and can be run again; the
    // message is saved beforehand.
    sqlite3_reset(stmt_);
    throw SQLiteException(rc, message);
}

int SQLiteStatement::Run() {
    while (Step()) {
    }
    return sqlite3_changes(db_);
}

void SQLiteStatement::Reset() {
    // The result is ignored because it only repeats the error of the last step. A reset alone
    // keeps the bound values, hence the separate clearing.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

namespace {

StoredType StoredTypeOf(int type) {
    switch (type) {
        case SQLITE_INTEGER: return StoredType::Integer;
        case SQLITE_FLOAT: return StoredType::Real;
        case SQLITE_TEXT: return StoredType::Text;
        case SQLITE_BLOB: return StoredType::Blob;
        default: return StoredType::Null;
    }
}

}  // namespace

StoredType ColumnValue::Type() const { return StoredTypeOf(sqlite3_value_type(value_)); }
std::int64_t ColumnValue::Int64() const { return sqlite3_value_int64(value_); }
double ColumnValue::Double() const { return sqlite3_value_double(value_); }
std::string_view ColumnValue::Text() const {
    const auto* text = sqlite3_value_text(value_);
    if (!text) return {};
    // The size is asked for after the text: fetching the text may convert the value, and the byte
    // count must be that of the converted form.
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_value_bytes(value_))};
}

// SQLite hands out an unprotected value here, which is why reading it calls for the connection's
// mutex to be held.
ColumnValue SQLiteStatement::ValueAt(int column) const { return ColumnValue(sqlite3_column_value(stmt_, column)); }

// The mutex is recursive, so the holding thread can still make ordinary SQLite calls on this
// connection. It is null when the connection is not serialized, and entering or leaving null does
// nothing.
SQLiteStatement::RowLock::RowLock(const SQLiteStatement& statement) : mutex_(sqlite3_db_mutex(statement.db_)) {
    sqlite3_mutex_enter(static_cast<sqlite3_mutex*>(mutex_));
}
SQLiteStatement::RowLock::~RowLock() { sqlite3_mutex_leave(static_cast<sqlite3_mutex*>(mutex_)); }

int SQLiteStatement::ColumnCount() const { return sqlite3_column_count(stmt_); }
SQLiteStatement::Stored SQLiteStatement::TypeOf(int column) const { return StoredTypeOf(sqlite3_column_type(stmt_, column)); }
bool SQLiteStatement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

bool SQLiteStatement::IsReal(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_FLOAT; }
std::int64_t SQLiteStatement::ColumnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }
double SQLiteStatement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }
std::string SQLiteStatement::ColumnText(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

}  // namespace tavro
