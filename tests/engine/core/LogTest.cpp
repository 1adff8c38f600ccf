// Outside text made safe for one log line.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

// Each case runs one text through Outside with a limit in input bytes and compares the whole
// result. Invalid UTF-8 gives one U+FFFD for each bad byte, so the two-byte overlong form shows
// two.
TEST(LogOutside, EscapesControlsReplacesInvalidUtf8AndCutsBetweenCharacters) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t limit;
        std::string shown;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // In "cut before a character" the limit 4 falls inside the three-byte character that starts at
    // byte 2, so the cut moves back to 2 and the full length, 5, is reported. Ten stray bytes with
    // limit 4 are cut back three, to 1, which leaves one replacement. The literal "a\xFF" "b" is
    // split because the hex escape would otherwise take in the b.
    const Case cases[] = {
        {"plain", "a b", 300, "a b"},
        {"controls and backslashes", "a\nb\r\tc\\d\x1b[2J\x7f", 300, "a\\nb\\r\\tc\\\\d\\x1b[2J\\x7f"},
        {"well-formed UTF-8", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", 300,
         "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
        {"a byte that starts nothing", "a\xFF" "b", 300, "a" + fffd + "b"},
        {"a lone continuation byte", "\x80", 300, fffd},
        {"an overlong form", "\xC0\xAF", 300, fffd + fffd},
        {"a surrogate", "\xED\xA0\x80", 300, fffd + fffd + fffd},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 300, fffd + fffd + fffd + fffd},
        {"a sequence cut short", "x\xE2\x82", 300, "x" + fffd + fffd},
        {"cut before a character", "ab\xE2\x82\xAC", 4, "ab... (5 bytes)"},
        {"cut after a character", "ab\xE2\x82\xAC", 5, "ab\xE2\x82\xAC"},
        // Never more than three bytes back: a run of stray continuation bytes is cut anywhere.
        {"a run of continuation bytes", std::string(10, '\x80'), 4, fffd + "... (10 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::Log::Outside(c.text, c.limit), c.shown) << c.what;
}

}  // namespace
