/*
 * Cuts a text at a separator and joins parts again; nothing is escaped, so a part that contains
 * the separator comes back as several.
 */
#include "engine/core/TextList.h"

namespace engine {

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // "a," gives "a" and then "": start equals the length by then, which substr still accepts.
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string JoinText(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += separator;
        joined += parts[i];
    }
    return joined;
}

}  // namespace engine
