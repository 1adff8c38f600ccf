/*
 * Turns a list of column descriptions into the SQL for one table. The constructor completes the
 * column names, finds the single key and builds the row statements once; the schema statements are
 * put together on request, since they depend on the schema name. Names pass through
 * QuoteIdentifier on their way into SQL, while row values appear only as question marks. The order
 * of columns_ therefore fixes the parameter numbers that binding code must follow.
 */
#include "data/orm/TableDesc.h"

#include "data/orm/Naming.h"

#include <algorithm>
#include <stdexcept>

namespace tavro {

// An inner quote is doubled so that it cannot end the identifier early: a"b becomes "a""b".
std::string QuoteIdentifier(std::string_view identifier) {
    std::string out;
    out.reserve(identifier.size() + 2);
    out.push_back('"');
    for (char c : identifier) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// Only A to Z are folded, so the result does not depend on the locale: User_Map equals user_map,
// but accented letters must match exactly. Names of different length are unequal.
bool SameIdentifier(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string_view ColumnDesc::DeclaredType() const {
    switch (Type) {
        case ColumnType::Int:
        case ColumnType::Bool:
            return "integer";
        case ColumnType::Long:
            return "bigint";
        case ColumnType::Float:
            return "float";
        case ColumnType::Text:
            return "varchar";
        case ColumnType::DateTime:
            return "datetime";
    }
    return "integer";
}

// An AutoKey column gives, for example, "id" integer primary key autoincrement not null. SQLite
// accepts autoincrement only on a key typed integer, so such a column must not be a Long, which is
// declared bigint.
std::string ColumnDesc::Declaration() const {
    std::string out = QuoteIdentifier(Name);
    out += ' ';
    out += DeclaredType();
    if (IsKey()) {
        out += " primary key";
        if (IsAutoIncrement()) out += " autoincrement";
        out += " not null";
    }
    return out;
}

TableDesc::TableDesc(std::string_view className, std::string_view typeName, DatabaseFile file,
                     std::vector<ColumnDesc> columns)
    : className_(className),
      typeName_(typeName),
      name_(ToSnakeCase(className)),
      file_(file),
      columns_(std::move(columns)) {
    int keys = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        ColumnDesc& c = columns_[i];
        // Names are settled in this first pass because the statements below are built from them.
        if (c.Name.empty()) c.Name = ToSnakeCase(c.Property);
        if (c.IsKey()) {
            ++keys;
            keyIndex_ = i;
            // KeyOf and SetKey call the key's integer accessors without a null check, so a text,
            // float or date-time key is refused here.
            if (!c.GetInteger) throw std::logic_error(className_ + ": the key must be an integer column");
        }
    }
    if (keys != 1) throw std::logic_error(className_ + ": a table needs exactly one key column");

    const std::string table = QuoteIdentifier(name_);
    std::string all, allButKey, params, paramsButKey, sets;
    // Counts the columns other than the key, so commas come out right wherever the key stands.
    // With id (key), a and b, `params` is ?,?,? and `sets` is "a"=?,"b"=?; the update then takes a
    // as parameter 1, b as 2 and the key as 3.
    int m = 0;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::string quoted = QuoteIdentifier(columns_[i].Name);
        all += (i ? "," : "") + quoted;
        params += (i ? ",?" : "?");
        if (i == keyIndex_) continue;
        allButKey += (m ? "," : "") + quoted;
        paramsButKey += (m ? ",?" : "?");
        sets += (m ? "," : "") + quoted + "=?";
        ++m;
    }
    const std::string key = QuoteIdentifier(Key().Name);
    // A key declared integer is an alias of the rowid, so rows come in key order; a bigint key is
    // not, and the order is then that of the hidden rowid.
    selectAll_ = "SELECT " + all + " FROM " + table + " ORDER BY rowid";
    insertWithKey_ = "INSERT INTO " + table + " (" + all + ") VALUES (" + params + ")";
    // SQL has no INSERT with an empty column list, so a table of the key alone uses DEFAULT
    // VALUES.
    insertWithoutKey_ = m ? "INSERT INTO " + table + " (" + allButKey + ") VALUES (" + paramsButKey + ")"
                          : "INSERT INTO " + table + " DEFAULT VALUES";
    // A table of the key alone has nothing to update; the statement still finds the row and answers 1.
    update_ = m ? "UPDATE " + table + " SET " + sets + " WHERE " + key + "=?"
                : "UPDATE " + table + " SET " + key + "=" + key + " WHERE " + key + "=?";
    delete_ = "DELETE FROM " + table + " WHERE " + key + "=?";
}

// Compares case exactly, unlike SameIdentifier. The pointer refers into columns_ and is valid only
// as long as this descriptor; null means no such column.
const ColumnDesc* TableDesc::FindColumn(std::string_view name) const {
    for (const auto& c : columns_)
        if (c.Name == name) return &c;
    return nullptr;
}

// An existing table is left as it is, even if its columns differ; columns it lacks have to come
// through AddColumnSql.
std::string TableDesc::CreateTableSql(std::string_view schema) const {
    std::string out = "CREATE TABLE IF NOT EXISTS " + QuoteIdentifier(schema) + "." + QuoteIdentifier(name_) + " (";
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i) out += ", ";
        out += columns_[i].Declaration();
    }
    out += ")";
    return out;
}

// Rows already in the table read NULL in the new column, as no default is given.
std::string TableDesc::AddColumnSql(std::string_view schema, const ColumnDesc& column) const {
    // Constraints cannot be added to an existing table; a plain column is all ALTER TABLE can add.
    return "ALTER TABLE " + QuoteIdentifier(schema) + "." + QuoteIdentifier(name_) + " ADD COLUMN " +
           QuoteIdentifier(column.Name) + " " + std::string(column.DeclaredType());
}

// The schema goes before the index name only: SQLite takes a bare table name after ON and looks
// for it in the index's schema. An existing index is recognized by name alone, not by the columns
// it covers.
std::string TableDesc::CreateIndexSql(std::string_view schema, const ColumnDesc& column) const {
    return "CREATE INDEX IF NOT EXISTS " + QuoteIdentifier(schema) + "." + QuoteIdentifier(IndexName(column)) +
           " ON " + QuoteIdentifier(name_) + " (" + QuoteIdentifier(column.Name) + ")";
}

}  // namespace tavro
