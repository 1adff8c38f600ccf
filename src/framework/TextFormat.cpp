/*
 * Formats numbers and fills text patterns without consulting the locale for digits or separators.
 * The integer forms take the magnitude first and add the sign themselves, so the most negative
 * value works too. FormatGeneral finds a short precision by trial, then picks fixed or exponent
 * notation from the rounded result. Both FormatComposite overloads share Compose, which, like
 * ReplaceAll, moves past inserted text instead of scanning it again.
 */
#include "framework/TextFormat.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace kvx {
namespace {

// |value| as unsigned digits, without overflow for the most negative value.
std::uint64_t Magnitude(std::int64_t value) {
    // Negating in unsigned arithmetic is defined for every input; the most negative value gives
    // 2^63.
    return value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// A template because a span of strings and an initializer list of views share only begin() and
// size().
template <class Args>
std::string Compose(std::string_view pattern, const Args& args) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '{') {
            std::size_t j = i + 1;
            std::size_t index = 0;
            // At most nine digits are read, so index cannot overflow; a longer number fails the
            // '}' test below and stays as text.
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i <= 9) {
                index = index * 10 + static_cast<std::size_t>(pattern[j] - '0');
                ++j;
            }
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
                out.append(std::string_view(args.begin()[index]));
                i = j + 1;
                continue;
            }
        }
        // Only this one character is copied, so a placeholder right behind a stray brace still
        // works: "{{0}" with "x" gives "{x".
        out.push_back(c);
        ++i;
    }
    return out;
}

std::string StripFraction(std::string text) {
    // Without a point the zeros are significant: "100" must not become "1", whereas "2.50" becomes
    // "2.5" and "2.00" becomes "2".
    if (text.find('.') == std::string::npos) return text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string FormatPadded(std::int64_t value, int digits) {
    // The sign is added afterwards, so it does not use up a digit of the width.
    std::string text = fmt::format("{:0{}}", Magnitude(value), digits < 1 ? 1 : digits);
    return value < 0 ? "-" + text : text;
}

std::string FormatGrouped(std::int64_t value) {
    const std::string digits = std::to_string(Magnitude(value));
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: in 1234567 before the 2 and
        // the 5. The i > 0 test prevents a leading comma in 123.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string FormatGeneral(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";
    const double v = value;
    // The fewest significant digits that read back as the same float, at most 7.
    int precision = 7;
    for (int p = 1; p < 7; ++p) {
        std::string probe = fmt::format("{:.{}e}", v, p - 1);
        if (std::strtof(probe.c_str(), nullptr) == value) {
            precision = p;
            break;
        }
    }
    const std::string scientific = fmt::format("{:.{}e}", v, precision - 1);  // "-d.ddde+XX"
    const std::size_t ePos = scientific.find('e');
    // Read from the rounded text, so a carry in rounding is already counted.
    const int exponent = std::atoi(scientific.c_str() + ePos + 1);
    if (exponent > -5 && exponent < 7) {
        // 1234.5 has precision 5 and exponent 3, leaving 1 decimal; 100 has precision 1 and
        // exponent 2, and the resulting -2 is raised to 0.
        const int decimals = precision - 1 - exponent;
        return StripFraction(fmt::format("{:.{}f}", v, decimals < 0 ? 0 : decimals));
    }
    std::string mantissa = StripFraction(scientific.substr(0, ePos));
    return fmt::format("{}E{}{:02}", mantissa, exponent < 0 ? '-' : '+', std::abs(exponent));
}

std::string FormatComposite(std::string_view pattern, std::span<const std::string> args) {
    return Compose(pattern, args);
}

std::string FormatComposite(std::string_view pattern, std::initializer_list<std::string_view> args) {
    return Compose(pattern, args);
}

std::string ReplaceAll(std::string text, std::string_view token, std::string_view value) {
    // An empty token matches at every position, so the loop below would never end.
    if (token.empty()) return text;
    // Resuming behind the inserted value lets "a" be replaced by "aa" without looping forever.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
    return text;
}

}  // namespace kvx
