#pragma once
// The short number and duration texts of the views: reward amounts (1.23K), multiplier durations
// (1h 30m) and countdowns (04:59). Culture-invariant.

#include <cstdint>
#include <optional>
#include <string>

namespace kvx {

// A width and height in pixels.
struct SizeF {
    float Width = 0.0f;
    float Height = 0.0f;
    constexpr bool operator==(const SizeF&) const = default;
};

struct Converters {
    Converters() = delete;

    // Below 1000 (negatives included) the plain number. Otherwise the largest unit reached, T, B, M
    // or K: a whole number of units as "2M", else the value cut (not rounded) to two decimals with ','
    // between thousands: 1234 -> "1.23K", 1234567890000000 -> "1,234.56T".
    static std::string ShortenNumberText(std::int64_t value);

    // Up to `unitCount` parts among days, hours, minutes (and seconds when `showSecond`), separated by
    // one space: 5400 -> "1h 30m", 90 with seconds -> "1m 30s". A zero hour or minute part after a
    // written part ends the text (3600 -> "1h", never with a blank at the end). Zero is "0s" with
    // seconds, else "<1m"; so is a duration under a minute without seconds. Negative seconds count as 0.
    static std::string UnitTimerText(std::int64_t seconds, bool showSecond, int unitCount);

    // "mm:ss", or "h:mm:ss" from one hour; whole days are dropped (86400 -> "00:00"). Negative seconds
    // count as 0.
    static std::string TimerText(int seconds);

    // Rounded to one decimal (ties to even): "3" when whole, else "2.2".
    static std::string FloatText(float value);

    // The size that fits a sprite of `spriteSize` into maxWidth x maxHeight keeping its aspect: the
    // full width for a sprite at least as wide as tall, else the full height. No sprite: the maximum.
    static SizeF GetSpriteResize(const std::optional<SizeF>& spriteSize, float maxWidth, float maxHeight);
};

}  // namespace kvx
