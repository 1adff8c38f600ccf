/*
 * Fixes the exact text produced by the formatting helpers, independent of any locale: capitalized
 * booleans, zero-padded and comma-grouped integers, floats with up to seven significant digits,
 * and templates with numbered placeholders. Most tests run a table of inputs and expected strings,
 * with the limits and sign cases next to the ordinary ones.
 */
#include "framework/TextFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(TextFormat, BoolPaddedAndGroupedIntegers) {
    EXPECT_EQ(kvx::FormatBool(true), "True");
    EXPECT_EQ(kvx::FormatBool(false), "False");

    struct Padded {
        std::int64_t value;
        int digits;
        const char* text;
    };
    // The digit count is a minimum that excludes the minus sign, so -7 with 3 digits has four
    // characters and 1234 with 2 is not cut. The int64 minimum is included because its magnitude
    // does not fit in an int64.
    const Padded padded[] = {
        {42, 4, "0042"}, {7, 3, "007"}, {101, 3, "101"}, {1234, 2, "1234"}, {5, 2, "05"},
        {-7, 3, "-007"}, {0, 2, "00"},  {std::numeric_limits<std::int64_t>::min(), 2, "-9223372036854775808"},
    };
    for (const auto& c : padded) EXPECT_EQ(kvx::FormatPadded(c.value, c.digits), c.text) << c.value;

    struct Grouped {
        std::int64_t value;
        const char* text;
    };
    // The sign is left out when groups are counted: -999 gets no comma, while -1000 gets one after
    // the first digit.
    const Grouped grouped[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {-1000, "-1,000"},
        {-999, "-999"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : grouped) EXPECT_EQ(kvx::FormatGrouped(c.value), c.text) << c.value;
}

TEST(TextFormat, GeneralSinglePrecision) {
    struct Case {
        float value;
        const char* text;
    };
    // Plain notation holds for decimal exponents from -4 to 6, so 0.0001 and 9999999 stay plain
    // while 0.00001 and 1e7 switch to E with at least two exponent digits. Rounding to seven
    // digits hides the float error in 4.99, and negative zero loses its sign.
    const Case cases[] = {
        {10.0f, "10"},
        {25.0f, "25"},
        {0.5f, "0.5"},
        {4.99f, "4.99"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.3333333"},
        {3.14159265f, "3.141593"},
        {1234567.0f, "1234567"},
        {100000.0f, "100000"},
        {9999999.0f, "9999999"},
        {1e7f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.000012345f, "1.2345E-05"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    // Prints the expected text on failure, since a value such as NaN would not identify its row
    // well.
    for (const auto& c : cases) EXPECT_EQ(kvx::FormatGeneral(c.value), c.text) << c.text;
}

TEST(TextFormat, CompositeReplacesOnlySuppliedPlaceholdersInOnePass) {
    EXPECT_EQ(kvx::FormatComposite("shoot_slot_reward_{0}_{1}", {"Coin", "3"}), "shoot_slot_reward_Coin_3");
    // Index 1 has no value here, so its placeholder stays in the output instead of becoming empty
    // or failing.
    EXPECT_EQ(kvx::FormatComposite("dungeon_hp_{0}_{1}", {"2"}), "dungeon_hp_2_{1}");
    // Placeholders may repeat and appear in any order; the index picks the value, not the position
    // in the text.
    EXPECT_EQ(kvx::FormatComposite("{1}{0}{1}", {"a", "b"}), "bab");
    // Inserted text is not expanded again.
    EXPECT_EQ(kvx::FormatComposite("{0}-{1}", {"{1}", "x"}), "{1}-x");
    EXPECT_EQ(kvx::FormatComposite("attack_first", {"unused"}), "attack_first");
    // Anything that is not "{digits}" stays.
    EXPECT_EQ(kvx::FormatComposite("{} {a} { 0} {0 {0} {0", {"X"}), "{} {a} { 0} {0 X {0");

    // Eleven values, v0 to v10, make index 10 valid and 11 the first one out of range.
    std::vector<std::string> many;
    for (int i = 0; i <= 10; ++i) many.push_back("v" + std::to_string(i));
    // All digits must be read before the lookup: {10} is one index and not {1} followed by a 0.
    EXPECT_EQ(kvx::FormatComposite("{10}/{1}/{11}", many), "v10/v1/{11}");
    EXPECT_EQ(kvx::FormatComposite("funnel_a_tutorial_{0}", std::vector<std::string>{}), "funnel_a_tutorial_{0}");
}

}  // namespace
