#pragma once
// A calendar date-time in the device's local time, with microsecond resolution, counted from
// 0001-01-01 00:00:00 (the empty date-time). Stored as the text "yyyy-MM-dd HH:mm:ss".

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro {

// A signed duration with microsecond resolution.
class TimeSpan {
public:
    static constexpr std::int64_t kTicksPerSecond = 1'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    static TimeSpan FromSeconds(double seconds);

    constexpr std::int64_t Ticks() const { return ticks_; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
    // Whole-unit parts, truncated toward zero like the platform's time spans.
    std::int64_t Days() const { return ticks_ / kTicksPerDay; }
    int Hours() const { return static_cast<int>((ticks_ / (3600 * kTicksPerSecond)) % 24); }
    int Minutes() const { return static_cast<int>((ticks_ / (60 * kTicksPerSecond)) % 60); }
    int Seconds() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }

    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }

private:
    std::int64_t ticks_ = 0;
};

class DateTime {
public:
    static constexpr std::int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
    // 9999-12-31 23:59:59.999999, the last representable moment.
    static constexpr std::int64_t kMaxTicks = 3'652'059LL * TimeSpan::kTicksPerDay - 1;

    // The empty date-time 0001-01-01 00:00:00.
    constexpr DateTime() = default;
    // Clamped to [MinValue, MaxValue].
    static constexpr DateTime FromTicks(std::int64_t ticks) {
        return DateTime(ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks);
    }
    // Fails (std::invalid_argument) for a date or time outside the calendar.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Unix time (seconds) as a local date-time of this device, or as UTC.
    static DateTime FromUnixSecondsLocal(std::int64_t unixSeconds);
    static DateTime FromUnixSecondsUtc(std::int64_t unixSeconds);
    // The device clock in local time.
    static DateTime Now();
    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }

    // Reads "yyyy-MM-dd HH:mm:ss" (a date alone is also accepted); none for anything else.
    static std::optional<DateTime> Parse(std::string_view text);
    // "yyyy-MM-dd HH:mm:ss"; fractions of a second are cut.
    std::string ToString() const;

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr bool IsEmpty() const { return ticks_ == 0; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks_ / (3600 * kTicksPerSecond)) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / (60 * kTicksPerSecond)) % 60); }
    int Second() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }
    // 0 = Sunday ... 6 = Saturday.
    int DayOfWeek() const;
    // Midnight at the start of this date.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay); }
    // Seconds from this moment to the next local midnight (86400 at midnight itself).
    double SecondsToNextMidnight() const;

    // Clamped to the representable range rather than wrapping; NaN seconds change nothing.
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const { return *this + (-span); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
    std::int64_t ticks_ = 0;
};

}  // namespace tavro
