/*
 * Builds snake-case names in one pass, looking one character back and one ahead to place the
 * underscores.
 */
#include "data/orm/Naming.h"

namespace tavro {
namespace {

// Plain ASCII ranges, independent of the locale; other bytes pass through unchanged.
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ToSnakeCase(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 8);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i > 0) {
            const char prev = name[i - 1];
            const bool nextIsLower = i + 1 < name.size() && IsLower(name[i + 1]);
            // In "IAPSlot" the S follows a capital and precedes a lower-case l, so it starts a
            // word: "iap_slot".
            const bool newWord = IsDigit(c) != IsDigit(prev) || (IsUpper(c) && IsLower(prev)) ||
                                 (IsUpper(c) && IsUpper(prev) && nextIsLower);
            if (newWord) out.push_back('_');
        }
        out.push_back(ToLower(c));
    }
    return out;
}

}  // namespace tavro
