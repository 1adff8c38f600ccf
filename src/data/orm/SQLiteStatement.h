#pragma once
// One prepared SQLite statement (RAII). Values always go in through bound parameters; the text of a statement
// never carries a value.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace tavro {

// How a value is stored.
enum class StoredType { Integer, Real, Text, Blob, Null };

// One value of a statement's current row, fetched once (SQLiteStatement::ValueAt): its reads take no lock
// of their own, so read it while the statement's RowLock is held. Valid until the statement steps or resets.
class ColumnValue {
public:
    explicit ColumnValue(sqlite3_value* value) : value_(value) {}
    // How the value is stored. Ask before reading it: a read as another type may convert it.
    StoredType Type() const;
    bool IsNull() const { return Type() == StoredType::Null; }
    bool IsReal() const { return Type() == StoredType::Real; }
    std::int64_t Int64() const;
    double Double() const;
    // NULL reads as the empty text; the view lasts as long as the value.
    std::string_view Text() const;

private:
    sqlite3_value* value_;
};

class SQLiteStatement {
public:
    // Prepares exactly one statement; text after it (other than blanks and a ';') is refused, so a value that
    // slipped into the text can never run as a second statement. Throws SQLiteException.
    SQLiteStatement(sqlite3* db, std::string_view sql);
    ~SQLiteStatement();
    SQLiteStatement(SQLiteStatement&& other) noexcept;
    SQLiteStatement& operator=(SQLiteStatement&& other) noexcept;
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;

    // Parameters are numbered from 1.
    void BindNull(int index);
    void BindInt64(int index, std::int64_t value);
    void BindDouble(int index, double value);
    void BindText(int index, std::string_view value);
    int ParameterCount() const;

    // Runs to the next row: true when a row is ready, false when the statement is done. Throws SQLiteException.
    bool Step();
    // Steps until done and answers the number of rows the statement changed.
    int Run();
    // Makes the statement ready to run again and clears its bindings.
    void Reset();

    int ColumnCount() const;
    // How the value at `column` is stored. Ask before reading it: a read as another type may convert it.
    using Stored = StoredType;
    Stored TypeOf(int column) const;
    bool IsNull(int column) const;
    // The value is stored as a real (a floating-point number).
    bool IsReal(int column) const;
    std::int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    // NULL reads as the empty text.
    std::string ColumnText(int column) const;

    // The value at `column` of the current row, for reads under a RowLock.
    ColumnValue ValueAt(int column) const;
    // Holds the connection's lock for a scope, so that the values of the current row can be read without
    // taking it once per call (nothing when the connection has no lock of its own).
    class RowLock {
    public:
        explicit RowLock(const SQLiteStatement& statement);
        ~RowLock();
        RowLock(const RowLock&) = delete;
        RowLock& operator=(const RowLock&) = delete;

    private:
        void* mutex_;
    };

    const std::string& Sql() const { return sql_; }

private:
    void Check(int rc) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
};

}  // namespace tavro
