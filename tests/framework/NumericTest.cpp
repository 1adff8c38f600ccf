/*
 * Pins down the numeric helpers at the edges of their integer types, where plain C++ casts and
 * signed arithmetic would be undefined. Out-of-range results must stop at the nearest limit,
 * fractions are cut toward zero, and NaN becomes 0. The scaling functions combine these rules:
 * they multiply in float first and convert the product at the end.
 */
#include "framework/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using I32 = std::numeric_limits<std::int32_t>;
using I64 = std::numeric_limits<std::int64_t>;

TEST(Numeric, TruncatesTowardZeroAndSaturates) {
    struct Case {
        double value;
        std::int32_t int32;
        std::int64_t int64;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The pairs around each limit show that the fraction is cut before the range matters:
    // 2147483647.9 becomes exactly the int32 maximum, while 2147483648.0 is the first value that
    // has to be clamped.
    const Case cases[] = {
        {2.9, 2, 2},
        {-2.9, -2, -2},
        {0.999999f, 0, 0},
        {nan, 0, 0},
        {inf, I32::max(), I64::max()},
        {-inf, I32::min(), I64::min()},
        {2147483647.0, I32::max(), 2147483647},
        {2147483647.9, I32::max(), 2147483647},
        {2147483648.0, I32::max(), 2147483648},
        {-2147483648.9, I32::min(), -2147483648},
        {-2147483649.0, I32::min(), -2147483649},
        {1e19, I32::max(), I64::max()},
        {9223372036854775808.0, I32::max(), I64::max()},
        {-9223372036854775808.0, I32::min(), I64::min()},
        {-1e19, I32::min(), I64::min()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kvx::TruncateToInt32(c.value), c.int32) << c.value;
        EXPECT_EQ(kvx::TruncateToInt64(c.value), c.int64) << c.value;
    }
    // A float argument: 2^63 as a float is out of range.
    EXPECT_EQ(kvx::TruncateToInt64(9.3e18f), I64::max());
}

TEST(Numeric, SaturatingArithmetic) {
    EXPECT_EQ(kvx::SaturatingAdd<std::int32_t>(2, 3), 5);
    EXPECT_EQ(kvx::SaturatingAdd<std::int32_t>(I32::max(), 1), I32::max());
    EXPECT_EQ(kvx::SaturatingAdd<std::int32_t>(I32::min(), -1), I32::min());
    EXPECT_EQ(kvx::SaturatingAdd<std::int64_t>(I64::max() - 1, 5), I64::max());
    EXPECT_EQ(kvx::SaturatingAdd<std::int64_t>(I64::min(), I64::min()), I64::min());
    // The true difference is about 2^64, so the limit is chosen by the sign of the exact result,
    // here positive.
    EXPECT_EQ(kvx::SaturatingSubtract<std::int64_t>(I64::max(), I64::min()), I64::max());
    EXPECT_EQ(kvx::SaturatingSubtract<std::int64_t>(I64::min(), 1), I64::min());
    EXPECT_EQ(kvx::SaturatingSubtract<std::int32_t>(-5, 7), -12);

    EXPECT_EQ(kvx::SaturatingMultiply<std::int32_t>(-6, 7), -42);
    EXPECT_EQ(kvx::SaturatingMultiply<std::int32_t>(65536, 65536), I32::max());
    EXPECT_EQ(kvx::SaturatingMultiply<std::int32_t>(-65536, 65536), I32::min());
    // Negating the minimum gives 2^63, one more than the maximum. It is the one product with -1
    // that overflows.
    EXPECT_EQ(kvx::SaturatingMultiply<std::int64_t>(I64::min(), -1), I64::max());
    EXPECT_EQ(kvx::SaturatingMultiply<std::int64_t>(I64::max(), -2), I64::min());
    EXPECT_EQ(kvx::SaturatingMultiply<std::int64_t>(3'000'000'000, 3), 9'000'000'000);
}

TEST(Numeric, ScalesInSinglePrecisionThenTruncates) {
    // 10 coins x energy 3 x multiplier 1.5 x skill 1.5 = 67.5.
    EXPECT_EQ(kvx::ScaleToInt64(10 * 3, 1.5f, 1.5f), 67);
    EXPECT_EQ(kvx::ScaleToInt32(10 * 3, 1.5f, 1.5f), 67);
    // -67.5 goes to -67, as truncation moves toward zero; rounding down would give -68.
    EXPECT_EQ(kvx::ScaleToInt64(-30, 1.5f, 1.5f), -67);
    // 0.7f x 10 is 6.99999988 in double but rounds to exactly 7 in float.
    EXPECT_EQ(kvx::ScaleToInt64(10, 0.7f), 7);
    // Shows why the precision matters: the same product in double stays below 7 and would truncate
    // to 6.
    EXPECT_LT(static_cast<double>(0.7f) * 10.0, 7.0);
    // The amount itself becomes a float: 2^24 + 1 is not representable.
    EXPECT_EQ(kvx::ScaleToInt64(16'777'217, 1.0f), 16'777'216);
    // With no factors the amount still passes through the conversion and comes back unchanged.
    EXPECT_EQ(kvx::ScaleToInt64(5), 5);
    EXPECT_EQ(kvx::ScaleToInt32(2'000'000'000, 2.0f), I32::max());
    // As a float the int64 maximum rounds up to 2^63, so doubling it gives 2^64 and the conversion
    // must clamp.
    EXPECT_EQ(kvx::ScaleToInt64(I64::max(), 2.0f), I64::max());
    EXPECT_EQ(kvx::ScaleToInt64(100, std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
