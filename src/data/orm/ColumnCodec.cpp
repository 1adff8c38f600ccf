/*
 * Converts between C++ values and SQLite's integer, real and text storage, with one overload per
 * column type in each direction. The reading overloads assign `out` in every case and answer
 * separately whether the value fitted, so a caller can keep the substitute and still report the
 * cell.
 */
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

bool ReadColumn(const ColumnValue& value, std::int32_t& out) {
    const std::int64_t stored = value.IsNull() ? 0 : value.Int64();
    // Saturation shows as a difference from the stored value: 3000000000 becomes 2147483647, and
    // the answer is false.
    out = static_cast<std::int32_t>(std::clamp<std::int64_t>(stored, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
    return out == stored;
}
bool ReadColumn(const ColumnValue& value, std::int64_t& out) {
    // Taken before Int64(), since a read may convert the value and with it the reported type.
    const StoredType type = value.Type();
    out = type == StoredType::Null ? 0 : value.Int64();
    if (type != StoredType::Real) return true;
    // SQLite itself saturates a real beyond the 64-bit range.
    constexpr double kBound = 9223372036854775808.0;  // 2^63
    const double stored = value.Double();
    // The upper bound is exclusive: 2^63 is one above the largest 64-bit integer, while -2^63 is
    // the smallest and fits.
    return stored >= -kBound && stored < kBound;
}
bool ReadColumn(const ColumnValue& value, float& out) {
    const double stored = value.IsNull() ? 0.0 : value.Double();
    constexpr double kLargest = std::numeric_limits<float>::max();
    // Clamped first, because casting a double beyond the float range is undefined.
    out = static_cast<float>(std::clamp(stored, -kLargest, kLargest));
    // NaN fails both comparisons, so it is accepted explicitly.
    return std::isnan(stored) || (stored >= -kLargest && stored <= kLargest);
}
bool ReadColumn(const ColumnValue& value, bool& out) {
    out = !value.IsNull() && value.Int64() != 0;
    return true;
}
bool ReadColumn(const ColumnValue& value, std::string& out) {
    out.assign(value.Text());
    return true;
}
bool ReadColumn(const ColumnValue& value, DateTime& out) {
    out = value.IsNull() ? DateTime() : ParseDateTime(std::string(value.Text()));
    // True even for unreadable text; SQLiteConnection's WrongType parses it again to report it.
    return true;
}

std::string FormatDateTime(const DateTime& value) { return value.ToString(); }

DateTime ParseDateTime(const std::string& text) {
    if (text.empty()) return DateTime();
    return DateTime::Parse(text).value_or(DateTime());
}

}  // namespace tavro
