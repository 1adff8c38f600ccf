#include "data/orm/ColumnCodec.h"

#include "data/orm/SQLiteStatement.h"

namespace tavro {

void BindColumn(SQLiteStatement& st, int index, std::int32_t value) { st.BindInt64(index, value); }
void BindColumn(SQLiteStatement& st, int index, std::int64_t value) { st.BindInt64(index, value); }
void BindColumn(SQLiteStatement& st, int index, float value) { st.BindDouble(index, static_cast<double>(value)); }
void BindColumn(SQLiteStatement& st, int index, bool value) { st.BindInt64(index, value ? 1 : 0); }
void BindColumn(SQLiteStatement& st, int index, const std::string& value) { st.BindText(index, value); }
void BindColumn(SQLiteStatement& st, int index, const char* value) { st.BindText(index, value); }
void BindColumn(SQLiteStatement& st, int index, const DateTime& value) { st.BindText(index, FormatDateTime(value)); }

void ReadColumn(const SQLiteStatement& st, int column, std::int32_t& out) {
    out = st.IsNull(column) ? 0 : static_cast<std::int32_t>(st.ColumnInt64(column));
}
void ReadColumn(const SQLiteStatement& st, int column, std::int64_t& out) {
    out = st.IsNull(column) ? 0 : st.ColumnInt64(column);
}
void ReadColumn(const SQLiteStatement& st, int column, float& out) {
    out = st.IsNull(column) ? 0.0f : static_cast<float>(st.ColumnDouble(column));
}
void ReadColumn(const SQLiteStatement& st, int column, bool& out) {
    out = !st.IsNull(column) && st.ColumnInt64(column) != 0;
}
void ReadColumn(const SQLiteStatement& st, int column, std::string& out) { out = st.ColumnText(column); }
void ReadColumn(const SQLiteStatement& st, int column, DateTime& out) {
    out = st.IsNull(column) ? DateTime() : ParseDateTime(st.ColumnText(column));
}

std::string FormatDateTime(const DateTime& value) { return value.ToString(); }

DateTime ParseDateTime(const std::string& text) {
    if (text.empty()) return DateTime();
    return DateTime::Parse(text).value_or(DateTime());
}

}  // namespace tavro
