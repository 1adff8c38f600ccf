/*
 * Keeps one table of details objects keyed by skin, hands out the entry of the current skin, and
 * splits version texts into numbers. CurrentDetails reads CurrentSkin and then goes through Get,
 * so the skin has to be both registered and set before readers ask. GetApplicationVersion leaves
 * the checking of each part to ParseVersionPart, whose FormatException passes through to the
 * caller.
 */
#include "framework/ApplicationDetails.h"

#include "framework/Exceptions.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>

namespace tavro {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int ParseVersionPart(std::string_view part) {
    const auto fail = [&] {
        return FormatException(fmt::format("version part '{}' is not a whole number in the int range", part));
    };
    std::size_t i = 0, end = part.size();
    while (i < end && IsBlank(part[i])) ++i;
    while (end > i && IsBlank(part[end - 1])) --end;
    bool negative = false;
    if (i < end && (part[i] == '+' || part[i] == '-')) negative = part[i++] == '-';
    if (i == end) throw fail();
    std::int64_t value = 0;
    for (; i < end; ++i) {
        if (part[i] < '0' || part[i] > '9') throw fail();
        value = value * 10 + (part[i] - '0');
        // Checked at each digit, which keeps the 64-bit value from overflowing on long input. One
        // more than the int maximum gets through here because the sign is applied later:
        // -2147483648 is valid, while 2147483648 fails the final test.
        if (value > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1) throw fail();
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) throw fail();
    return static_cast<int>(value);
}

std::string SkinText(ApplicationSkin skin) { return std::to_string(static_cast<int>(skin)); }

}  // namespace

std::optional<ApplicationSkin> ApplicationDetails::CurrentSkin;

std::map<ApplicationSkin, std::shared_ptr<ApplicationDetails>>& ApplicationDetails::Presets() {
    // Built on first use, so skins can be registered even from static initialisers elsewhere.
    static std::map<ApplicationSkin, std::shared_ptr<ApplicationDetails>> presets;
    return presets;
}

bool ApplicationDetails::Has(ApplicationSkin skin) { return Presets().contains(skin); }

void ApplicationDetails::Add(ApplicationSkin skin, std::shared_ptr<ApplicationDetails> details) {
    // try_emplace leaves an existing entry as it was, so a failed Add changes nothing in the
    // table.
    if (!Presets().try_emplace(skin, std::move(details)).second)
        throw ArgumentException("An item with the same key has already been added. Key: " + SkinText(skin), "key");
}

std::shared_ptr<ApplicationDetails> ApplicationDetails::Get(ApplicationSkin skin) {
    auto it = Presets().find(skin);
    if (it == Presets().end())
        throw KeyNotFoundException("The given key '" + SkinText(skin) + "' was not present in the dictionary.");
    return it->second;
}

std::shared_ptr<ApplicationDetails> ApplicationDetails::CurrentDetails() {
    if (!CurrentSkin) throw KeyNotFoundException("no application skin is set");
    return Get(*CurrentSkin);
}

std::vector<int> ApplicationDetails::GetApplicationVersion(std::string_view version) {
    if (version.empty()) version = "0.0.0";
    std::vector<int> numbers;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = version.find('.', start);
        // For the last part dot is npos; the count then reaches far past the end and substr cuts
        // it to the rest.
        numbers.push_back(ParseVersionPart(version.substr(start, dot - start)));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    while (numbers.size() < 3) numbers.push_back(0);
    return numbers;
}

void ApplicationDetails::ResetForTests() {
    Presets().clear();
    CurrentSkin.reset();
}

}  // namespace tavro
