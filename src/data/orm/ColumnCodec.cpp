#include "data/orm/ColumnCodec.h"

#include "data/orm/SQLiteStatement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavro {

void BindColumn(SQLiteStatement& st, int index, std::int32_t value) { st.BindInt64(index, value); }
void BindColumn(SQLiteStatement& st, int index, std::int64_t value) { st.BindInt64(index, value); }
void BindColumn(SQLiteStatement& st, int index, float value) { st.BindDouble(index, static_cast<double>(value)); }
void BindColumn(SQLiteStatement& st, int index, bool value) { st.BindInt64(index, value ? 1 : 0); }
void BindColumn(SQLiteStatement& st, int index, const std::string& value) { st.BindText(index, value); }
void BindColumn(SQLiteStatement& st, int index, const char* value) { st.BindText(index, value); }
void BindColumn(SQLiteStatement& st, int index, const DateTime& value) { st.BindText(index, FormatDateTime(value)); }

bool ReadColumn(const SQLiteStatement& st, int column, std::int32_t& out) {
    const std::int64_t stored = st.IsNull(column) ? 0 : st.ColumnInt64(column);
    out = static_cast<std::int32_t>(std::clamp<std::int64_t>(stored, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
    return out == stored;
}
bool ReadColumn(const SQLiteStatement& st, int column, std::int64_t& out) {
    out = st.IsNull(column) ? 0 : st.ColumnInt64(column);
    if (!st.IsReal(column)) return true;
    // SQLite itself saturates a real beyond the 64-bit range.
    constexpr double kBound = 9223372036854775808.0;  // 2^63
    const double stored = st.ColumnDouble(column);
    return stored >= -kBound && stored < kBound;
}
bool ReadColumn(const SQLiteStatement& st, int column, float& out) {
    const double stored = st.IsNull(column) ? 0.0 : st.ColumnDouble(column);
    constexpr double kLargest = std::numeric_limits<float>::max();
    out = static_cast<float>(std::clamp(stored, -kLargest, kLargest));
    return std::isnan(stored) || (stored >= -kLargest && stored <= kLargest);
}
bool ReadColumn(const SQLiteStatement& st, int column, bool& out) {
    out = !st.IsNull(column) && st.ColumnInt64(column) != 0;
    return true;
}
bool ReadColumn(const SQLiteStatement& st, int column, std::string& out) {
    out = st.ColumnText(column);
    return true;
}
bool ReadColumn(const SQLiteStatement& st, int column, DateTime& out) {
    out = st.IsNull(column) ? DateTime() : ParseDateTime(st.ColumnText(column));
    return true;
}

std::string FormatDateTime(const DateTime& value) { return value.ToString(); }

DateTime ParseDateTime(const std::string& text) {
    if (text.empty()) return DateTime();
    return DateTime::Parse(text).value_or(DateTime());
}

}  // namespace tavro
