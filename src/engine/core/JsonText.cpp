/*
 * Parses JSON by recursive descent over one shared cursor and falls back to the library when that
 * gives up. ParseJson runs a Reader, whose Value looks at the first byte and passes on to the
 * reader for that kind; Object and Array call Value again for what they hold. Each of these starts
 * on the first byte of its construct and, on success, leaves the cursor just past its last. A
 * false leaves cursor and output half done, and nothing backtracks: it travels up to ParseJson,
 * which starts afresh from the text. ReleaseJson is separate and takes a finished value apart.
 */
#include "engine/core/JsonText.h"
#include "engine/core/Utf8.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

namespace engine {

namespace {

// Deeper nesting is left to the library's parser, which does not recurse.
constexpr int kMaxDepth = 256;

// One pass over the text. Every function answers false for a text it does not take; the caller then
// asks the library, so a false here never decides that a text is not JSON.
class Reader {
public:
    explicit Reader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // Takes the text only if one value fills it up to surrounding blanks; anything after the
    // value, as in "1 2", makes it false.
    bool Document(nlohmann::json& out) {
        if (end_ - p_ >= 3 && Byte(0) == 0xEF && Byte(1) == 0xBB && Byte(2) == 0xBF) p_ += 3;  // a byte order mark
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    unsigned char Byte(std::ptrdiff_t at) const { return static_cast<unsigned char>(p_[at]); }

    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // Each branch that succeeds assigns `out` as a whole, so a slot that already holds a value, as
    // with a repeated key, is replaced and not merged. `depth` counts the containers around this
    // value.
    bool Value(nlohmann::json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
        case '{': return Object(out, depth + 1);
        case '[': return Array(out, depth + 1);
        case '"': {
            std::string text;
            if (!String(text)) return false;
            out = std::move(text);
            return true;
        }
        // The comma expression stores the value and yields true, so `out` is assigned only when
        // the word matched.
        case 't': return Literal("true", 4) && (out = true, true);
        case 'f': return Literal("false", 5) && (out = false, true);
        case 'n': return Literal("null", 4) && (out = nullptr, true);
        // Takes every other first byte; Number refuses those that are neither a digit nor a minus.
        default: return Number(out);
        }
    }

    // Does not look at what follows the word: "trues" passes here and fails in the caller, which
    // expects a separator, a closing bracket or the end.
    bool Literal(const char* word, std::ptrdiff_t size) {
        if (end_ - p_ < size || std::string_view(p_, size) != std::string_view(word, size)) return false;
        p_ += size;
        return true;
    }

    bool Object(nlohmann::json& out, int depth) {
        // The outermost container has depth 1, so 256 nested levels are read here and the 257th
        // sends the whole text to the library. This bounds the recursion on the stack.
        if (depth > kMaxDepth) return false;
        ++p_;
        out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        SkipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            SkipSpace();
            std::string key;
            // After a comma this also refuses a closing brace, so {"a":1,} is not taken.
            if (p_ == end_ || *p_ != '"' || !String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            // A repeated key takes the last value, in the place of the first.
            if (!Value(members[std::move(key)], depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
        }
    }

    bool Array(nlohmann::json& out, int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;
        out = nlohmann::json::array();
        auto& items = out.get_ref<nlohmann::json::array_t&>();
        SkipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            SkipSpace();
            // The new element is filled in place. The reference stays valid because `items` does
            // not grow again until this call returns.
            if (!Value(items.emplace_back(), depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
        }
    }

    // A string from its opening quote; escapes decoded, UTF-8 checked as the library checks it.
    bool String(std::string& out) {
        ++p_;
        for (;;) {
            // Plain ASCII is gathered into a run and appended at once; only a quote, a backslash,
            // a control character or a byte from 0x80 up stops it.
            const char* run = p_;
            while (p_ < end_ && Byte(0) >= 0x20 && Byte(0) < 0x80 && *p_ != '"' && *p_ != '\\') ++p_;
            out.append(run, p_);
            if (p_ == end_) return false;
            const unsigned char c = Byte(0);
            if (c == '"') {
                ++p_;
                return true;
            }
            // Raw control characters are not allowed inside a JSON string; they must be escaped.
            if (c < 0x20) return false;
            if (c == '\\' ? !Escape(out) : !Utf8(out)) return false;
        }
    }

    bool Escape(std::string& out) {
        // Needs the backslash and the character after it; the cursor then moves past both, so Hex4
        // starts at the first hex digit.
        if (end_ - p_ < 2) return false;
        const char c = p_[1];
        p_ += 2;
        switch (c) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: return false;
        }
        std::uint32_t code = 0;
        // A low surrogate that comes first has no partner and cannot be encoded.
        if (!Hex4(code) || (code >= 0xDC00 && code <= 0xDFFF)) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {  // a high surrogate: its low half must follow
            std::uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        // Writes the code point in the shortest UTF-8 form: U+00E9 takes two bytes, C3 A9, and
        // U+20AC three, E2 82 AC.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    // Shifts four digits into `code`, which must be 0 on entry: "00e9" gives 0xE9.
    bool Hex4(std::uint32_t& code) {
        if (end_ - p_ < 4) return false;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            const int digit = c >= '0' && c <= '9' ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return false;
            code = code << 4 | static_cast<std::uint32_t>(digit);
        }
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes, copied.
    bool Utf8(std::string& out) {
        // A length of 0 means that no well-formed sequence starts here.
        const std::size_t length = Utf8SequenceAt(std::string_view(p_, static_cast<std::size_t>(end_ - p_)), 0);
        if (length == 0) return false;
        out.append(p_, length);
        p_ += length;
        return true;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // An integer without a sign is unsigned, one with a minus signed, any other number a double; as the
    // library's. Integers of more than 18 digits (which may overflow) are left to it.
    bool Number(nlohmann::json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !Digit(*p_)) return false;
        // A leading zero stands alone: for "01" the cursor stops at the 1, which the caller then
        // refuses.
        if (*p_ == '0')
            ++p_;
        else
            while (p_ < end_ && Digit(*p_)) ++p_;
        const char* digitsEnd = p_;
        // A fraction or an exponent makes the number a double even when its value is whole, as in
        // 1.0 or 1e2.
        bool integral = true;
        if (p_ < end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ < end_ && Digit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ < end_ && Digit(*p_)) ++p_;
        }
        if (integral) {
            const char* digits = start + (negative ? 1 : 0);
            // Up to 18 digits the value is at most 999999999999999999, below the signed 64-bit
            // limit of about 9.22e18, so neither the loop nor the negation can overflow.
            if (digitsEnd - digits > 18) return false;
            std::uint64_t value = 0;
            for (const char* d = digits; d < digitsEnd; ++d) value = value * 10 + static_cast<std::uint64_t>(*d - '0');
            if (negative)
                out = static_cast<nlohmann::json::number_integer_t>(-static_cast<std::int64_t>(value));
            else
                out = static_cast<nlohmann::json::number_unsigned_t>(value);
            return true;
        }
        double value = 0;
        const auto [end, error] = std::from_chars(start, p_, value);
        // Out of range values such as 1e999 are left to the library as well.
        if (error != std::errc() || end != p_ || !std::isfinite(value)) return false;
        out = value;
        return true;
    }

    const char* p_;
    const char* end_;
};

// Works from the leaves up, so that by the time a container is cleared its members are already
// empty and their destructors have next to nothing to do.
void Release(nlohmann::json& value, int depth) {
    if (depth > kMaxDepth) return;  // the library takes it apart without recursing
    if (value.is_object()) {
        auto& members = value.get_ref<nlohmann::json::object_t&>();
        for (auto& member : members) Release(member.second, depth + 1);
        members.clear();
    } else if (value.is_array()) {
        auto& items = value.get_ref<nlohmann::json::array_t&>();
        for (auto& item : items) Release(item, depth + 1);
        items.clear();
    }
}

}  // namespace

void ReleaseJson(nlohmann::json& value) {
    Release(value, 0);
    // Drops the emptied container itself, or a scalar, which Release leaves untouched.
    value = nullptr;
}

nlohmann::json ParseJson(std::string_view text) {
    nlohmann::json value;
    if (Reader(text).Document(value)) return value;
    // Null means no callback and false means no exceptions, so a malformed text comes back as a
    // discarded value.
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace engine
