#pragma once
// Reading JSON text into a value, the way the content files are read at every start. ParseJson gives
// exactly what nlohmann::json::parse(text, nullptr, false) gives (the same value and number kinds, a
// discarded value for a text that is not JSON), several times faster: it reads the text in one pass
// and builds the value in place. A text it does not take (one that is not JSON, or a rare form such as
// an integer of more than 18 digits) is handed to the library's parser, whose answer stands.

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace engine {

nlohmann::json ParseJson(std::string_view text);

// Empties `value`, the innermost values first, leaving null: cheaper than the library's own teardown of
// a large document, which first moves every value onto a list.
void ReleaseJson(nlohmann::json& value);

}  // namespace engine
