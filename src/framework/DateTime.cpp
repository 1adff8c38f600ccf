/*
 * Converts between a count of microsecond ticks since 0001-01-01 and calendar fields, Unix seconds
 * and text. Calendar fields pass through FromParts, which checks them before DaysFromCivil turns
 * them into a day number; CivilFromDays goes the other way for Year, Month and Day. Unix times and
 * arithmetic go through Clamp, which keeps ticks between 0 and kMaxTicks. Since ticks are never
 * negative, the plain divisions and remainders in the getters round down as they need to.
 */
#include "framework/DateTime.h"

#include "framework/Numeric.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace tavro {
namespace {

constexpr std::int64_t kTicksPerDay = TimeSpan::kTicksPerDay;
constexpr std::int64_t kMaxTicks = DateTime::kMaxTicks;

// Days from 0001-01-01 to y-m-d in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as months of the year before, so the leap day falls at the end of
    // the shifted year and needs no special case.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March; 153 days per five months gives the 31/30 pattern. For
    // 2024-02-29 the shifted month is 11, so (153 * 11 + 2) / 5 + 29 - 1 = 365.
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t daysFrom1970 = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    return daysFrom1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

struct Civil {
    int year, month, day;
};

// Inverse of DaysFromCivil, working on the same 400-year eras of 146097 days and years that start
// in March.
Civil CivilFromDays(std::int64_t daysFrom0001) {
    std::int64_t z = daysFrom0001 - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. Day 1460, the leap day closing the fourth
    // year, gives 1459 / 365 = 3; uncorrected it would land in year 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The limits are tested before the cast because converting an out-of-range floating value to an
// integer is undefined. A fraction of a tick is cut.
std::int64_t Clamp(long double ticks) {
    if (std::isnan(static_cast<double>(ticks)) || ticks <= 0) return 0;
    if (ticks >= static_cast<long double>(kMaxTicks)) return kMaxTicks;
    return static_cast<std::int64_t>(ticks);
}

// Accepts digits only, so a sign or blank fails; `out` is written only on success.
bool ReadInt(std::string_view text, std::size_t pos, std::size_t len, int& out) {
    if (pos + len > text.size()) return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + len; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    long double t = static_cast<long double>(seconds) * kTicksPerSecond;
    if (std::isnan(seconds)) return TimeSpan(0);
    constexpr auto kMax = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
    if (t >= kMax) return TimeSpan(std::numeric_limits<std::int64_t>::max());
    // The lower limit is -max, not the type's minimum, so negating the result cannot overflow.
    if (t <= -kMax) return TimeSpan(-std::numeric_limits<std::int64_t>::max());
    return TimeSpan(static_cast<std::int64_t>(std::llround(t)));
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    // The month is tested before DaysInMonth runs, since that indexes its table with month - 1.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::invalid_argument(
            fmt::format("invalid date-time {}-{}-{} {}:{}:{}", year, month, day, hour, minute, second));
    std::int64_t seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return DateTime(seconds * kTicksPerSecond);
}

DateTime DateTime::FromUnixSecondsUtc(std::int64_t unixSeconds) {
    constexpr std::int64_t kUnixEpochSeconds = 719162LL * 86400;
    // Summed as long double: unixSeconds + the epoch offset overflows 64 bits near the limits.
    return DateTime(
        Clamp((static_cast<long double>(unixSeconds) + kUnixEpochSeconds) * static_cast<long double>(kTicksPerSecond)));
}

DateTime DateTime::FromUnixSecondsLocal(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return FromUnixSecondsUtc(unixSeconds);
    // Shifting by the UTC offset in force at that moment makes the UTC conversion yield local
    // clock time: with an offset of 3600, Unix time 0 becomes 1970-01-01 01:00:00.
    return FromUnixSecondsUtc(kvx::SaturatingAdd<std::int64_t>(unixSeconds, local.tm_gmtoff));
}

DateTime DateTime::Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto us = duration_cast<microseconds>(now.time_since_epoch()).count();
    std::int64_t secs = us / 1'000'000;
    std::int64_t frac = us % 1'000'000;
    // One tick is one microsecond, so the remainder is added back unscaled.
    return FromUnixSecondsLocal(secs) + TimeSpan(frac);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The length test comes first because the separators below are read at fixed positions.
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (!ReadInt(text, 0, 4, y) || text[4] != '-' || !ReadInt(text, 5, 2, mo) || text[7] != '-' ||
        !ReadInt(text, 8, 2, d))
        return std::nullopt;
    if (text.size() == 19) {
        if ((text[10] != ' ' && text[10] != 'T') || !ReadInt(text, 11, 2, h) || text[13] != ':' ||
            !ReadInt(text, 14, 2, mi) || text[16] != ':' || !ReadInt(text, 17, 2, s))
            return std::nullopt;
    }
    try {
        // Digits can still name an impossible date such as 2023-02-29; FromParts throws for it and
        // the caller gets no value.
        return FromParts(y, mo, d, h, mi, s);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(), Second());
}

int DateTime::Year() const { return CivilFromDays(ticks_ / kTicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(ticks_ / kTicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(ticks_ / kTicksPerDay).day; }

int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7);
}

double DateTime::SecondsToNextMidnight() const {
    // The remainder is below a full day, so the result is always above zero: 23:59:59 gives 1.
    std::int64_t intoDay = ticks_ % kTicksPerDay;
    return static_cast<double>(kTicksPerDay - intoDay) / kTicksPerSecond;
}

DateTime DateTime::AddSeconds(double seconds) const {
    if (std::isnan(seconds)) return *this;  // not a number of seconds: no change, rather than the empty date
    return DateTime(Clamp(static_cast<long double>(ticks_) + static_cast<long double>(seconds) * kTicksPerSecond));
}

DateTime DateTime::operator+(TimeSpan span) const {
    return DateTime(Clamp(static_cast<long double>(ticks_) + static_cast<long double>(span.Ticks())));
}

}  // namespace tavro
