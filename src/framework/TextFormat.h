#pragma once
// The text forms that reach logs, analytics names and the screen. All are culture-invariant: digits
// 0-9, '.' as the decimal point and ',' between groups of three.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace kvx {

// "True" or "False".
constexpr std::string_view FormatBool(bool value) { return value ? "True" : "False"; }

// Decimal with at least `digits` digits, zero-padded after the sign ("D3": 7 -> "007", -7 -> "-007").
std::string FormatPadded(std::int64_t value, int digits);

// Decimal with ',' between groups of three ("n0": 1234567 -> "1,234,567", -1000 -> "-1,000").
std::string FormatGrouped(std::int64_t value);

// A single-precision float in the general form: the fewest significant digits (at most 7) that read
// back as the same float, no trailing zeros, fixed notation for exponents -5 < e < 7 and "1E+07" /
// "1E-05" outside. 10 -> "10", 0.5 -> "0.5", 4.99 -> "4.99", 1/3 -> "0.3333333". Negative zero is "0";
// "NaN", "Infinity" and "-Infinity" for the rest.
std::string FormatGeneral(float value);

// Replaces "{0}", "{1}", ... of `pattern` by args[0], args[1], ... in one pass. A placeholder whose
// index has no argument stays as it is, and inserted text is never expanded again.
std::string FormatComposite(std::string_view pattern, std::span<const std::string> args);
std::string FormatComposite(std::string_view pattern, std::initializer_list<std::string_view> args);

// `text` with every `token` replaced by `value`, left to right; inserted text is not searched again.
std::string ReplaceAll(std::string text, std::string_view token, std::string_view value);

}  // namespace kvx
