/*
 * Checks the texts made from numbers, durations and floats, the fitting of sprite sizes, and a few
 * small helpers including the random range. Most cases are independent calls compared with an
 * exact result. The random draws are the exception: they share one scripted byte source and use up
 * its bytes in turn, so their order matters.
 */
#include "framework/CommonFunction.h"
#include "framework/Converters.h"
#include "framework/SecureRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace {

using kvx::Converters;

TEST(Converters, ShortenNumberText) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {999, "999"},
        {0, "0"},
        {-5000, "-5000"},
        {1000, "1K"},
        {1001, "1.00K"},
        {1234, "1.23K"},
        {1500, "1.50K"},
        {1999, "1.99K"},
        {999'999, "999.99K"},
        {2'000'000, "2M"},
        {2'500'000, "2.50M"},
        {1'000'000'000, "1B"},
        {1'234'567'890, "1.23B"},
        {1'000'000'000'000, "1T"},
        {1'234'560'000'000'000, "1,234.56T"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372.03T"},
    };
    // Decimals are cut, not rounded, so 1999 gives 1.99K. They vanish only for an exact multiple:
    // 1000 is 1K but 1001 is 1.00K. Negative values stay unshortened, and beyond T the number
    // grows with thousands separators.
    for (const auto& c : cases) EXPECT_EQ(Converters::ShortenNumberText(c.value), c.text) << c.value;
}

// A text that stops at a zero part or at a zero second ends without a blank.
TEST(Converters, UnitTimerText) {
    struct Case {
        std::int64_t seconds;
        bool showSecond;
        int unitCount;
        const char* text;
    };
    const std::int64_t day = 86400;
    const Case cases[] = {
        {90, true, 2, "1m 30s"},
        {5400, false, 2, "1h 30m"},
        {1800, false, 2, "30m"},
        {40, false, 2, "<1m"},
        {40, true, 2, "40s"},
        {2 * day + 5 * 3600, false, 2, "2d 5h"},
        {3600, false, 2, "1h"},
        {61, true, 1, "1m"},
        {0, true, 0, "0s"},
        {0, false, 2, "<1m"},
        {59, true, 0, ""},
        {day, false, 3, "1d"},
        {day + 90, true, 3, "1d"},
        {day + 3600 + 61, true, 3, "1d 1h 1m"},
        {day + 3600 + 61, true, 4, "1d 1h 1m 1s"},
        {3600 + 61, true, 2, "1h 1m"},
        {3600 + 61, true, 3, "1h 1m 1s"},
        {120, true, 3, "2m"},
        {-30, true, 2, "0s"},
        {-30, false, 2, "<1m"},
    };
    // The unit count limits the parts: 3661 seconds give "1h 1m" with two and "1h 1m 1s" with
    // three. A zero part ends the text early, so a day and 90 seconds is just "1d".
    for (const auto& c : cases)
        EXPECT_EQ(Converters::UnitTimerText(c.seconds, c.showSecond, c.unitCount), c.text)
            << c.seconds << " " << c.showSecond << " " << c.unitCount;
}

TEST(Converters, TimerAndFloatTexts) {
    EXPECT_EQ(Converters::TimerText(299), "04:59");
    EXPECT_EQ(Converters::TimerText(3725), "1:02:05");
    EXPECT_EQ(Converters::TimerText(0), "00:00");
    // Whole days are dropped, so exactly one day reads as zero.
    EXPECT_EQ(Converters::TimerText(86400), "00:00");
    EXPECT_EQ(Converters::TimerText(86400 + 36000), "10:00:00");
    EXPECT_EQ(Converters::TimerText(-5), "00:00");

    // 2.25 is exact as a float, and this tie goes to the even digit.
    EXPECT_EQ(Converters::FloatText(2.25f), "2.2");
    EXPECT_EQ(Converters::FloatText(2.35f), "2.3");  // 2.3499999 as a float
    EXPECT_EQ(Converters::FloatText(2.96f), "3");
    EXPECT_EQ(Converters::FloatText(0.04f), "0");
    // A negative value that rounds to zero loses its sign.
    EXPECT_EQ(Converters::FloatText(-0.04f), "0");
    EXPECT_EQ(Converters::FloatText(-1.5f), "-1.5");
}

TEST(Converters, SpriteResizeKeepsTheAspect) {
    EXPECT_EQ(Converters::GetSpriteResize(std::nullopt, 100, 80), (kvx::SizeF{100, 80}));
    // The ratio is width / height. Above 1 it divides the box's height: 200 / 100 = 2 gives 80 / 2
    // = 40. Below 1 it multiplies the box's width: 50 / 200 = 0.25 gives 25.
    EXPECT_EQ(Converters::GetSpriteResize(kvx::SizeF{200, 100}, 100, 80), (kvx::SizeF{100, 40}));
    EXPECT_EQ(Converters::GetSpriteResize(kvx::SizeF{50, 50}, 100, 80), (kvx::SizeF{100, 80}));
    EXPECT_EQ(Converters::GetSpriteResize(kvx::SizeF{50, 200}, 100, 80), (kvx::SizeF{25, 80}));
}

TEST(CommonFunction, Helpers) {
    // Alpha is left out, and each channel takes two digits, so 8 becomes "08".
    EXPECT_EQ(kvx::CommonFunction::ColorToHex({255, 8, 171, 0}), "ff08ab");
    EXPECT_EQ(kvx::CommonFunction::GetFilePath("/data/kvx", "user.gamedata"), "/data/kvx/user.gamedata");

    using I64 = std::numeric_limits<std::int64_t>;
    // Replaces the random source until the end of the test; each draw below takes one byte.
    tavro::ScopedRandomByteSource bytes(std::make_shared<tavro::ScriptedRandomByteSource>(
        std::vector<std::uint8_t>{0, 255, 128, 255}));
    EXPECT_EQ(kvx::CommonFunction::RandomRange(1000, 2099), 1000);
    // The span is cut into 100 whole steps: 1099 / 100 = 10. The highest byte gives step 100,
    // hence 2000 and not 2099.
    EXPECT_EQ(kvx::CommonFunction::RandomRange(1000, 2099), 1000 + 10 * 100);
    EXPECT_EQ(kvx::CommonFunction::RandomRange(0, 1000), 10 * 50);  // floor(128 / 255 x 101) = 50
    // The span is 2^64 - 1, too large for a signed value. Divided by 100 it leaves 15, which is
    // how far the result stays below the maximum.
    EXPECT_EQ(kvx::CommonFunction::RandomRange(I64::min(), I64::max()), I64::max() - 15);
}

}  // namespace
