#pragma once
// Lists written as one text with a separator ("a,b,c"), as stored settings and query strings hold them.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// "a,b" -> {"a", "b"}; "" -> {}; "a,,b" -> {"a", "", "b"}.
std::vector<std::string> SplitText(std::string_view text, char separator);
// {"a", "b"} -> "a,b" (with "," as the separator).
std::string JoinText(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace engine
