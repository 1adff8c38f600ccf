#pragma once
// Reading the answers of the maker's web functions, which are JSON objects with an optional integer
// "error_code" (1 or more: the function failed) and a "data" member. Nothing here throws, whatever the
// body holds (empty, not JSON, invalid UTF-8, huge numbers, deep nesting): a member of another type than
// the one asked for reads as absent, integers are clamped to the width asked for, and texts come only
// from string members. Text nested deeper than kMaxDepth is refused before it is parsed, so no value read
// here is too deep to copy or write out again.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::answer {

// The deepest nesting of lists and objects taken; every answer these clients read needs far less.
inline constexpr int kMaxDepth = 64;

// True when `text` nests lists and objects deeper than `limit` (brackets inside strings do not count).
bool NestsDeeperThan(std::string_view text, int limit);
// `text` parsed, when it is JSON nested at most kMaxDepth deep; none otherwise (a deeper text logs one
// warning with its length).
std::optional<nlohmann::json> Parse(std::string_view text);
// `text` parsed, when it is a JSON object; none otherwise.
std::optional<nlohmann::json> ParseObject(std::string_view text);

// The member `key` of `value` when `value` is an object that has it (null members too); null otherwise.
const nlohmann::json* Member(const nlohmann::json* value, std::string_view key);
inline const nlohmann::json* Member(const nlohmann::json& value, std::string_view key) { return Member(&value, key); }
// `value` when it is an object (or a list), null otherwise.
const nlohmann::json* Object(const nlohmann::json* value);
const nlohmann::json* List(const nlohmann::json* value);

// A number, clamped to the width (a fraction is cut off toward zero); none for any other value.
std::optional<std::int64_t> Int64(const nlohmann::json* value);
std::optional<std::int32_t> Int32(const nlohmann::json* value);
// The text of a string member; none for any other value.
std::optional<std::string> Text(const nlohmann::json* value);

// The failure an answer reports, as the text to log: an "error_code" of 1 or more (a number, or a text
// holding a whole number), or one that is neither a number nor null (written as JSON, made safe and
// bounded by Log::Outside). None when "error_code" is absent, null, or 0 and below.
std::optional<std::string> FailureCode(const nlohmann::json& answer);

}  // namespace tavro::answer
