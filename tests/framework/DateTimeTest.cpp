/*
 * Checks a calendar date-time and its time span: parsing and printing, calendar parts,
 * differences, limits and conversion from Unix seconds. Parsing reports bad text with an empty
 * optional, while building from bad parts throws. Arithmetic that would leave the years 1 to 9999
 * stops at the nearest end. Only the local-time test touches outside state, the process's time
 * zone, and it puts that back before comparing.
 */
#include "framework/DateTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace tavro {
// Failures print the date-time as text.
void PrintTo(const DateTime& value, std::ostream* os) { *os << value.ToString(); }
}  // namespace tavro

namespace {

using tavro::DateTime;
using tavro::TimeSpan;

TEST(DateTime, TextRoundTripAndTheEmptyValue) {
    for (const char* text : {"2024-02-29 23:59:59", "0001-01-01 00:00:00", "9999-12-31 23:59:59", "1970-01-01 00:00:00",
                             "2023-07-04 08:05:09"}) {
        auto parsed = DateTime::Parse(text);
        // Stops here on a failed parse, since the next line reads the optional.
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->ToString(), text);
    }
    // The time may be left out, which means midnight, and a T may stand in place of the blank.
    EXPECT_EQ(DateTime::Parse("2024-03-01")->ToString(), "2024-03-01 00:00:00");
    EXPECT_EQ(DateTime::Parse("2024-03-01T10:11:12")->ToString(), "2024-03-01 10:11:12");

    // The empty value is the very first moment of the calendar, so parsing that moment also yields
    // an empty date-time.
    const DateTime empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty, DateTime::MinValue());
    EXPECT_EQ(empty.ToString(), "0001-01-01 00:00:00");
    EXPECT_TRUE(DateTime::Parse("0001-01-01 00:00:00")->IsEmpty());
    // Fractions of a second are cut in the text.
    EXPECT_EQ(DateTime::FromParts(2024, 1, 1, 0, 0, 5).AddSeconds(0.999).ToString(), "2024-01-01 00:00:05");
}

TEST(DateTime, RefusesInvalidTexts) {
    // Covers wrong lengths, days and months that don't exist, hours, minutes and seconds past
    // their range, wrong separators, and blanks or signs where a digit belongs.
    for (const char* text : {"", "2024", "2024-02-30 00:00:00", "2023-02-29", "2024-13-01", "2024-00-10", "2024-01-00",
                             "0000-01-01", "24-01-01 00:00:00", "2024-01-01 24:00:00", "2024-01-01 23:60:00",
                             "2024-01-01 23:59:60", "2024/01/01 00:00:00", "2024-01-01 00:00", "2024-01-01 00:00:00 ",
                             " 2024-01-01", "2024-1-01 00:00:00", "abcd-ef-gh", "+024-01-01", "2024-01-01x00:00:00"})
        EXPECT_EQ(DateTime::Parse(text), std::nullopt) << text;
    EXPECT_THROW(DateTime::FromParts(2023, 2, 29), std::invalid_argument);
}

TEST(DateTime, CalendarPartsAndDayOfWeek) {
    const DateTime t = DateTime::FromParts(2024, 2, 29, 13, 45, 30);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 45);
    EXPECT_EQ(t.Second(), 30);
    EXPECT_EQ(t.Date().ToString(), "2024-02-29 00:00:00");
    // 2024 is a leap year, so the day after 29 February is 1 March; the time of day is kept.
    EXPECT_EQ(t.AddDays(1).ToString(), "2024-03-01 13:45:30");
    EXPECT_EQ(DateTime::FromParts(2023, 12, 31, 23, 59, 59).AddSeconds(1).ToString(), "2024-01-01 00:00:00");

    struct Case {
        int y, m, d, dayOfWeek;
    };
    // Days count from 0 for Sunday to 6 for Saturday: 3 March 2024 is a Sunday and 9 March a
    // Saturday.
    for (const Case c : {Case{1, 1, 1, 1}, Case{1970, 1, 1, 4}, Case{2000, 2, 29, 2}, Case{2024, 2, 29, 4},
                         Case{2024, 3, 3, 0}, Case{2024, 3, 9, 6}, Case{9999, 12, 31, 5}})
        EXPECT_EQ(DateTime::FromParts(c.y, c.m, c.d).DayOfWeek(), c.dayOfWeek) << c.y << "-" << c.m << "-" << c.d;
}

TEST(DateTime, DifferencesAndSecondsToMidnight) {
    const DateTime a = DateTime::FromParts(2024, 5, 1, 22, 0, 0);
    const DateTime b = DateTime::FromParts(2024, 5, 3, 1, 30, 15);
    // From 22:00 on the 1st to 01:30:15 on the 3rd is 2 hours, a full day and 1:30:15 more, so
    // 27:30:15.
    EXPECT_EQ((b - a).TotalSeconds(), 27 * 3600 + 30 * 60 + 15);
    EXPECT_EQ((a - b).TotalSeconds(), -(27 * 3600 + 30 * 60 + 15));
    EXPECT_EQ(a + (b - a), b);

    const TimeSpan back = a - b;  // -1 day 3:30:15, parts cut toward zero
    EXPECT_EQ(back.Days(), -1);
    EXPECT_EQ(back.Hours(), -3);
    EXPECT_EQ(back.Minutes(), -30);
    EXPECT_EQ(back.Seconds(), -15);

    EXPECT_EQ(DateTime::FromParts(2024, 5, 1, 23, 59, 59).SecondsToNextMidnight(), 1.0);
    // At midnight the next one is a full day away, not zero.
    EXPECT_EQ(DateTime::FromParts(2024, 5, 1).SecondsToNextMidnight(), 86400.0);
    EXPECT_EQ(DateTime::FromParts(2024, 5, 1, 12).SecondsToNextMidnight(), 43200.0);
    // Fractions of a second count here, although the text form cuts them.
    EXPECT_DOUBLE_EQ(DateTime::FromParts(2024, 5, 1, 23, 59, 59).AddSeconds(0.25).SecondsToNextMidnight(), 0.75);
}

TEST(DateTime, ClampsToTheCalendarInsteadOfWrapping) {
    using I64 = std::numeric_limits<std::int64_t>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const DateTime max = DateTime::MaxValue();
    EXPECT_EQ(max.ToString(), "9999-12-31 23:59:59");
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    // The maximum is a fixed point: adding to it changes nothing instead of wrapping to an early
    // date.
    EXPECT_EQ(max.AddSeconds(10), max);
    EXPECT_EQ(max.AddDays(1e300), max);
    EXPECT_EQ(DateTime::FromParts(2024, 1, 1).AddDays(-1e6), DateTime::MinValue());
    // The largest span added to the latest date would overflow a plain 64-bit sum.
    EXPECT_EQ(max + TimeSpan(I64::max()), max);
    EXPECT_EQ(DateTime::MinValue() - TimeSpan(I64::max()), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromTicks(-5), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromTicks(I64::max()), max);
    // A span has no calendar limits, so it stops at the largest tick count; NaN becomes zero.
    EXPECT_EQ(TimeSpan::FromSeconds(1e300).Ticks(), I64::max());
    EXPECT_EQ(TimeSpan::FromSeconds(nan).Ticks(), 0);

    // NaN seconds change nothing.
    const DateTime day = DateTime::FromParts(2024, 6, 1, 8);
    EXPECT_EQ(day.AddSeconds(nan), day);

    EXPECT_EQ(DateTime::FromUnixSecondsUtc(0).ToString(), "1970-01-01 00:00:00");
    EXPECT_EQ(DateTime::FromUnixSecondsUtc(1'700'000'000).ToString(), "2023-11-14 22:13:20");
    // Scaling these seconds to ticks would overflow, so they must be limited first. The local
    // conversion has to hold for the same extremes.
    EXPECT_EQ(DateTime::FromUnixSecondsUtc(I64::max()), max);
    EXPECT_EQ(DateTime::FromUnixSecondsUtc(I64::min()), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromUnixSecondsLocal(I64::max()), max);
    EXPECT_EQ(DateTime::FromUnixSecondsLocal(I64::min()), DateTime::MinValue());
}

TEST(DateTime, LocalTimeFollowsTheDeviceZone) {
    const char* saved = std::getenv("TZ");
    // Copied because setenv may invalidate the text that getenv returned.
    const std::string previous = saved ? saved : "";
    // POSIX zone texts count west as positive, so JST-9 is nine hours ahead of UTC.
    setenv("TZ", "JST-9", 1);
    // Makes the C library read the changed variable; the same is needed after each later change.
    tzset();
    const DateTime tokyo = DateTime::FromUnixSecondsLocal(0);
    setenv("TZ", "UTC", 1);
    tzset();
    const DateTime utc = DateTime::FromUnixSecondsLocal(0);
    // A variable that was unset is removed again rather than left as an empty text.
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(tokyo.ToString(), "1970-01-01 09:00:00");
    EXPECT_EQ(utc.ToString(), "1970-01-01 00:00:00");

    const DateTime now = DateTime::Now();
    const DateTime clock = DateTime::FromUnixSecondsLocal(std::time(nullptr));
    // The two clocks are read one after the other and one has whole seconds only, so a small gap
    // is allowed.
    EXPECT_LT(std::abs((now - clock).TotalSeconds()), 2.0);
}

}  // namespace
