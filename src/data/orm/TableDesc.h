#pragma once
// The description of one table: its name, its columns in declaration order with their SQL declarations, and
// type-erased access to the members of its row class. Descriptors are made once per row class (see
// data/rows/Rows.h) and drive every statement the data layer runs, so no table has hand-written SQL.

#include "data/orm/ColumnCodec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tavro {

class SQLiteStatement;
class ColumnValue;

enum class ColumnType { Int, Long, Float, Bool, Text, DateTime };

// Data: a plain column. Key: the primary key, set by the code. AutoKey: the primary key, given by the
// database on insert. Indexed: a plain column with an index of its own.
enum class ColumnRole { Data, Key, AutoKey, Indexed };

// The database file a table lives in: the configuration file (read only) or the progress file.
enum class DatabaseFile { App, User };

struct ColumnDesc {
    std::string Property;  // the member's name, e.g. "CurrentRewardAmount"
    std::string Name;      // the column's name, e.g. "current_amount"
    ColumnType Type = ColumnType::Int;
    ColumnRole Role = ColumnRole::Data;
    void (*Bind)(const void* row, SQLiteStatement& statement, int index) = nullptr;
    // False when the stored value does not fit the member and was saturated (ReadColumn).
    bool (*Read)(void* row, const ColumnValue& value) = nullptr;
    // Integer columns only (Int, Long, Bool); null for the others.
    std::int64_t (*GetInteger)(const void* row) = nullptr;
    void (*SetInteger)(void* row, std::int64_t value) = nullptr;

    bool IsKey() const { return Role == ColumnRole::Key || Role == ColumnRole::AutoKey; }
    bool IsAutoIncrement() const { return Role == ColumnRole::AutoKey; }
    bool IsIndexed() const { return Role == ColumnRole::Indexed; }
    // "integer", "bigint", "float", "varchar" or "datetime".
    std::string_view DeclaredType() const;
    // The column's part of CREATE TABLE: quoted name, type and, for the key, its constraints.
    std::string Declaration() const;
};

// Doubles the quotes of `identifier` and puts it between double quotes.
std::string QuoteIdentifier(std::string_view identifier);
// Whether two identifiers name the same thing: SQLite compares them without regard to ASCII case.
bool SameIdentifier(std::string_view a, std::string_view b);

class TableDesc {
public:
    // `className` is the row class's name (the table name is its snake case); `typeName` the row's text form.
    // Exactly one column must be the key.
    TableDesc(std::string_view className, std::string_view typeName, DatabaseFile file,
              std::vector<ColumnDesc> columns);

    const std::string& ClassName() const { return className_; }
    const std::string& TypeName() const { return typeName_; }
    const std::string& Name() const { return name_; }
    DatabaseFile File() const { return file_; }
    const std::vector<ColumnDesc>& Columns() const { return columns_; }
    const ColumnDesc& Key() const { return columns_[keyIndex_]; }
    std::size_t KeyIndex() const { return keyIndex_; }
    const ColumnDesc* FindColumn(std::string_view name) const;

    std::int64_t KeyOf(const void* row) const { return Key().GetInteger(row); }
    void SetKey(void* row, std::int64_t key) const { Key().SetInteger(row, key); }

    // SELECT of every column FROM the table ORDER BY rowid (for an integer key: ascending key order).
    const std::string& SelectAllSql() const { return selectAll_; }
    // INSERT of every column, or of every column but the key (for an autoincrement key that is still 0).
    const std::string& InsertSql(bool withKey) const { return withKey ? insertWithKey_ : insertWithoutKey_; }
    // UPDATE of every column but the key WHERE key = last parameter.
    const std::string& UpdateSql() const { return update_; }
    const std::string& DeleteSql() const { return delete_; }
    std::string CreateTableSql(std::string_view schema) const;
    std::string AddColumnSql(std::string_view schema, const ColumnDesc& column) const;
    std::string CreateIndexSql(std::string_view schema, const ColumnDesc& column) const;
    // The name CreateIndexSql gives the index of `column`: "{table}_{column}".
    std::string IndexName(const ColumnDesc& column) const { return name_ + "_" + column.Name; }

private:
    std::string className_;
    std::string typeName_;
    std::string name_;
    DatabaseFile file_;
    std::vector<ColumnDesc> columns_;
    std::size_t keyIndex_ = 0;
    std::string selectAll_, insertWithKey_, insertWithoutKey_, update_, delete_;
};

namespace detail {

template <class>
struct MemberPointer;
template <class R, class T>
struct MemberPointer<T R::*> {
    using Row = R;
    using Type = T;
};

template <class T>
constexpr ColumnType ColumnTypeOf() {
    if constexpr (std::is_same_v<T, col::Int>)
        return ColumnType::Int;
    else if constexpr (std::is_same_v<T, col::Long>)
        return ColumnType::Long;
    else if constexpr (std::is_same_v<T, col::Float>)
        return ColumnType::Float;
    else if constexpr (std::is_same_v<T, col::Bool>)
        return ColumnType::Bool;
    else if constexpr (std::is_same_v<T, col::Text>)
        return ColumnType::Text;
    else {
        static_assert(std::is_same_v<T, col::DateTime>, "unsupported column type");
        return ColumnType::DateTime;
    }
}

}  // namespace detail

// The descriptor of the row member `Member`; `columnName` overrides the snake case of `property` when set.
template <auto Member>
ColumnDesc MakeColumn(std::string_view property, ColumnRole role, const char* columnName = nullptr) {
    using Traits = detail::MemberPointer<decltype(Member)>;
    using Row = typename Traits::Row;
    using T = typename Traits::Type;
    ColumnDesc c;
    c.Property = std::string(property);
    c.Name = columnName ? std::string(columnName) : std::string();
    c.Type = detail::ColumnTypeOf<T>();
    c.Role = role;
    c.Bind = [](const void* row, SQLiteStatement& st, int index) {
        BindColumn(st, index, static_cast<const Row*>(row)->*Member);
    };
    c.Read = [](void* row, const ColumnValue& value) { return ReadColumn(value, static_cast<Row*>(row)->*Member); };
    if constexpr (std::is_integral_v<T>) {
        c.GetInteger = [](const void* row) { return static_cast<std::int64_t>(static_cast<const Row*>(row)->*Member); };
        c.SetInteger = [](void* row, std::int64_t value) { static_cast<Row*>(row)->*Member = static_cast<T>(value); };
    }
    return c;
}

}  // namespace tavro
