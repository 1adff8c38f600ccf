/*
 * Reads JSON answers without letting malformed content reach the caller as an exception. Text
 * first passes a bracket count, then the parser, and the resulting value is queried through small
 * readers that take a pointer and treat null as absent. Because of that, lookups can be chained
 * and checked once at the end. The numeric readers share one clamping routine, which the error
 * code check also uses.
 */
#include "online/MakerAnswer.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tavro::answer {

namespace {

template <class Int>
std::optional<Int> Clamped(const nlohmann::json* value) {
    // The library counts an unsigned value as an integer too, so the signed branch has to exclude
    // it; read as int64, a value above 2^63 - 1 would turn negative. For int32, 3000000000 gives
    // 2147483647.
    if (!value) return std::nullopt;
    constexpr auto lowest = std::numeric_limits<Int>::min();
    constexpr auto highest = std::numeric_limits<Int>::max();
    if (value->is_number_integer() && !value->is_number_unsigned()) {
        const auto v = value->get<std::int64_t>();
        return static_cast<Int>(v < lowest ? lowest : v > highest ? highest : v);
    }
    if (value->is_number_unsigned()) {
        const auto v = value->get<std::uint64_t>();
        return v > static_cast<std::uint64_t>(highest) ? highest : static_cast<Int>(v);
    }
    if (value->is_number_float()) {
        const double v = value->get<double>();
        if (std::isnan(v)) return std::nullopt;
        // The limits are tested before the cast because converting an out-of-range double to an
        // integer is undefined. The upper limit of int64 rounds up to 2^63 as a double, so the
        // comparison must include equality.
        if (v <= static_cast<double>(lowest)) return lowest;
        if (v >= static_cast<double>(highest)) return highest;
        return static_cast<Int>(std::trunc(v));
    }
    return std::nullopt;
}

}  // namespace

bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string and expose
            // the brackets after it.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 1, "[1]" passes and "[[1]]" stops at its second bracket.
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::optional<nlohmann::json> Parse(std::string_view text) {
    if (NestsDeeperThan(text, kMaxDepth)) {
        engine::Log::Warning("JSON text refused: it nests lists and objects deeper than {} levels ({} bytes)", kMaxDepth,
                             text.size());
        return std::nullopt;
    }
    try {
        // With exceptions switched off, a syntax error comes back as a discarded value instead.
        nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        if (value.is_discarded()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<nlohmann::json> ParseObject(std::string_view text) {
    std::optional<nlohmann::json> value = Parse(text);
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

// The result points into `value`, so it is usable only while that value lives unchanged.
const nlohmann::json* Member(const nlohmann::json* value, std::string_view key) {
    if (!value || !value->is_object()) return nullptr;
    auto it = value->find(key);
    return it == value->end() ? nullptr : &*it;
}

const nlohmann::json* Object(const nlohmann::json* value) { return value && value->is_object() ? value : nullptr; }

const nlohmann::json* List(const nlohmann::json* value) { return value && value->is_array() ? value : nullptr; }

std::optional<std::int64_t> Int64(const nlohmann::json* value) { return Clamped<std::int64_t>(value); }

std::optional<std::int32_t> Int32(const nlohmann::json* value) { return Clamped<std::int32_t>(value); }

std::optional<std::string> Text(const nlohmann::json* value) {
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<std::string> FailureCode(const nlohmann::json& answer) {
    const nlohmann::json* code = Member(answer, "error_code");
    if (!code || code->is_null()) return std::nullopt;
    std::optional<std::int64_t> number = Int64(code);
    if (!number && code->is_string()) {
        const std::string& text = code->get_ref<const std::string&>();
        std::int64_t parsed = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The whole text must be consumed: "12" becomes 12, while "12a" or a number too big for 64
        // bits falls through and is reported as JSON text.
        if (ec == std::errc{} && end == text.data() + text.size() && !text.empty()) number = parsed;
    }
    // The replace handler matters here, since the default one throws on invalid UTF-8.
    if (!number) return engine::Log::Outside(code->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (*number < 1) return std::nullopt;
    return std::to_string(*number);
}

}  // namespace tavro::answer
