#pragma once
// How column values are stored: int and bool as integers (bool 0/1), long as a 64-bit integer, float as a
// real, text as text, a date-time as the text "yyyy-MM-dd HH:mm:ss". NULL (and, for a date-time, an empty or
// unreadable text) reads back as the type's default: 0, false, the empty text, the empty date-time.

#include "framework/DateTime.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace tavro {

class SQLiteStatement;
class ColumnValue;

// The C++ types of the column types the table declarations name.
namespace col {
using Int = std::int32_t;
using Long = std::int64_t;
using Float = float;
using Bool = bool;
using Text = std::string;
using DateTime = tavro::DateTime;

// What a getter answers: scalars by value, the rest by const reference.
template <class T>
using Get = std::conditional_t<std::is_scalar_v<T>, T, const T&>;
}  // namespace col

void BindColumn(SQLiteStatement& st, int index, std::int32_t value);
void BindColumn(SQLiteStatement& st, int index, std::int64_t value);
void BindColumn(SQLiteStatement& st, int index, float value);
void BindColumn(SQLiteStatement& st, int index, bool value);
void BindColumn(SQLiteStatement& st, int index, const std::string& value);
void BindColumn(SQLiteStatement& st, int index, const char* value);  // not read as a bool
void BindColumn(SQLiteStatement& st, int index, const DateTime& value);

// Each answers false when the stored value does not fit the type: an integer is then saturated to the
// type's smallest or largest value, a real beyond the float range to the largest float of its sign.
bool ReadColumn(const ColumnValue& value, std::int32_t& out);
bool ReadColumn(const ColumnValue& value, std::int64_t& out);
bool ReadColumn(const ColumnValue& value, float& out);
bool ReadColumn(const ColumnValue& value, bool& out);
bool ReadColumn(const ColumnValue& value, std::string& out);
bool ReadColumn(const ColumnValue& value, DateTime& out);

// The stored text of a date-time, and its reading (empty or unreadable text gives the empty date-time).
std::string FormatDateTime(const DateTime& value);
DateTime ParseDateTime(const std::string& text);

}  // namespace tavro
