#include "framework/Converters.h"

#include "framework/TextFormat.h"

#include <fmt/format.h>

#include <cmath>

namespace kvx {

std::string Converters::ShortenNumberText(std::int64_t value) {
    if (value < 1000) return std::to_string(value);
    struct Unit {
        std::int64_t size;
        char suffix;
    };
    static constexpr Unit kUnits[] = {
        {1'000'000'000'000, 'T'}, {1'000'000'000, 'B'}, {1'000'000, 'M'}, {1'000, 'K'}};
    for (const Unit& unit : kUnits) {
        if (value < unit.size) continue;
        if (value % unit.size == 0) return std::to_string(value / unit.size) + unit.suffix;
        // Hundredths of the unit, cut; written from the integer so no digit is lost to rounding.
        const std::int64_t hundredths = value / (unit.size / 100);
        return fmt::format("{}.{:02}{}", FormatGrouped(hundredths / 100), hundredths % 100, unit.suffix);
    }
    return std::to_string(value);  // not reached: value >= 1000 meets the K unit
}

namespace {

// The parts of UnitTimerText, each written part followed by a blank unless it used up the count.
std::string UnitTimerParts(std::int64_t seconds, bool showSecond, int unitCount) {
    if (seconds < 0) seconds = 0;
    if (seconds == 0) return showSecond ? "0s" : "<1m";
    if (unitCount <= 0) return "";
    const std::int64_t days = seconds / 86400;
    const std::int64_t hour = seconds / 3600 % 24;
    const std::int64_t minute = seconds / 60 % 60;
    const std::int64_t second = seconds % 60;

    std::string text;
    int remaining = unitCount;
    bool wroteDays = false, wroteHours = false;
    if (days >= 1) {
        text += std::to_string(days) + "d";
        if (remaining < 2) return text;
        text += " ";
        --remaining;
        wroteDays = true;
    }
    if (hour == 0) {
        if (wroteDays) return text;
    } else {
        text += std::to_string(hour) + "h";
        if (remaining < 2) return text;
        text += " ";
        --remaining;
        wroteHours = true;
    }
    if (minute == 0) {
        if (wroteHours) return text;
    } else {
        text += std::to_string(minute) + "m";
        if (remaining < 2) return text;
        text += " ";
    }
    if (showSecond) {
        if (second > 0) text += std::to_string(second) + "s";
    } else if (text.empty()) {
        text = "<1m";
    }
    return text;
}

}  // namespace

std::string Converters::UnitTimerText(std::int64_t seconds, bool showSecond, int unitCount) {
    // A text that stops at a zero part would end with the blank after the part before ("1h "): it would
    // show as a double blank in "or wait 1h  for 5 Balls" and shift a centred countdown every whole minute.
    std::string text = UnitTimerParts(seconds, showSecond, unitCount);
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string Converters::TimerText(int seconds) {
    if (seconds < 0) seconds = 0;
    const int hour = seconds / 3600 % 24;
    const int minute = seconds / 60 % 60;
    const int second = seconds % 60;
    if (hour == 0) return fmt::format("{:02}:{:02}", minute, second);
    return fmt::format("{}:{:02}:{:02}", hour, minute, second);
}

std::string Converters::FloatText(float value) {
    // nearbyint rounds ties to even in the default rounding mode; + 0.0 turns -0 into 0.
    const double rounded = std::nearbyint(static_cast<double>(value) * 10.0) / 10.0 + 0.0;
    if (rounded == std::trunc(rounded)) return fmt::format("{:.0f}", rounded);
    return fmt::format("{:.1f}", rounded);
}

SizeF Converters::GetSpriteResize(const std::optional<SizeF>& spriteSize, float maxWidth, float maxHeight) {
    if (!spriteSize) return {maxWidth, maxHeight};
    const float width = spriteSize->Width, height = spriteSize->Height;
    if (width >= height) return {maxWidth, maxHeight * height / width};
    return {maxWidth * width / height, maxHeight};
}

}  // namespace kvx
