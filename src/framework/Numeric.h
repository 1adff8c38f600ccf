#pragma once
// Integer arithmetic that never overflows and float-to-integer conversions that never leave the
// range. Configuration floats become integers by truncation toward zero, and an amount scaled by a
// float factor is computed in single precision and then truncated; out-of-range results saturate at
// the limits of the target type and NaN becomes 0.

#include <concepts>
#include <cstdint>
#include <limits>

namespace kvx {

// Truncates toward zero into `Int`, saturating at its limits; NaN gives 0. A float argument widens to
// double exactly, so one overload serves both.
template <std::signed_integral Int>
constexpr Int TruncateTo(double value) {
    using Limits = std::numeric_limits<Int>;
    if (value != value) return 0;  // NaN
    // 2^(digits) is the first value above the maximum; every double below it truncates into range.
    constexpr double kUpper = static_cast<double>(Limits::max()) + 1.0;
    constexpr double kLower = static_cast<double>(Limits::min());
    if (value >= kUpper) return Limits::max();
    // Values in (min - 1, min) truncate to min itself, so only min - 1 and below saturate.
    if (value <= kLower - 1.0) return Limits::min();
    return static_cast<Int>(value);
}

constexpr std::int32_t TruncateToInt32(double value) { return TruncateTo<std::int32_t>(value); }
constexpr std::int64_t TruncateToInt64(double value) { return TruncateTo<std::int64_t>(value); }

template <std::signed_integral Int>
constexpr Int SaturatingAdd(Int a, Int b) {
    Int result{};
    if (!__builtin_add_overflow(a, b, &result)) return result;
    return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

template <std::signed_integral Int>
constexpr Int SaturatingSubtract(Int a, Int b) {
    Int result{};
    if (!__builtin_sub_overflow(a, b, &result)) return result;
    return b < 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

template <std::signed_integral Int>
constexpr Int SaturatingMultiply(Int a, Int b) {
    Int result{};
    if (!__builtin_mul_overflow(a, b, &result)) return result;
    return (a < 0) != (b < 0) ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
}

// `amount` x every factor, left to right, in single-precision float, then truncated toward zero:
// ScaleToInt64(30, 1.5f, 1.5f) is 67 (30 x 1.5 x 1.5 = 67.5). Whole-number factors that the rules
// multiply as integers go into `amount` first (with SaturatingMultiply).
template <std::same_as<float>... Factors>
constexpr float ScaleInFloat(std::int64_t amount, Factors... factors) {
    float value = static_cast<float>(amount);
    ((value = value * factors), ...);
    return value;
}

template <std::same_as<float>... Factors>
constexpr std::int32_t ScaleToInt32(std::int64_t amount, Factors... factors) {
    return TruncateToInt32(ScaleInFloat(amount, factors...));
}

template <std::same_as<float>... Factors>
constexpr std::int64_t ScaleToInt64(std::int64_t amount, Factors... factors) {
    return TruncateToInt64(ScaleInFloat(amount, factors...));
}

}  // namespace kvx
