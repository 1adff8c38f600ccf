#pragma once
// UTF-8 as the engine checks it where outside text meets its own (log lines, JSON files).

#include <cstddef>
#include <string_view>

namespace engine {

// The length of the well-formed UTF-8 sequence of two to four bytes that starts `text` at `at` (no overlong
// form, no surrogate, nothing above U+10FFFF), or 0 when none starts there.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at);

}  // namespace engine
