/*
 * Holds engine::ParseJson to the results of nlohmann::json, which serves as the reference. Each
 * text goes through both parsers: they must agree on whether it is valid and, if it is, on the
 * whole value. The texts are a table of small cases, deep nestings and the .json files under the
 * assets folder. A last test parses a shallow and a very deep document and releases them.
 */
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The same value, down to the kind of every number (== takes 1 and 1u and 1.0 as equal).
bool Same(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // Both objects iterate in sorted key order, so they can be walked in step. The size check
        // above keeps y from running past its end.
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x.key() != y.key() || !Same(*x, *y)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    // 0.0 == -0.0 holds, so the sign bit is compared as well; otherwise "-0.0" read as 0.0 would
    // pass.
    if (a.is_number_float()) return std::signbit(a.get<double>()) == std::signbit(b.get<double>()) && a == b;
    return a == b;
}

void ExpectAsLibrary(const std::string& text, const std::string& label) {
    // The false turns exceptions off: invalid text then gives a discarded value, which can be
    // compared with ours like any other result.
    const nlohmann::json library = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json ours = engine::ParseJson(text);
    EXPECT_EQ(ours.is_discarded(), library.is_discarded()) << label;
    if (!library.is_discarded()) {
        EXPECT_TRUE(Same(ours, library)) << label << ": " << ours.dump() << " against " << library.dump();
    }
}

TEST(JsonText, ReadsWhatTheLibraryReads) {
    const char* texts[] = {
        // values and the kinds of numbers
        R"({"objects": [{"name": "A", "position": [0, -1.5, 2e3], "active": false, "tag": null}]})",
        "0", "-0", "-0.0", "7", "-7", "18446744073709551615", "-9223372036854775808", "123456789012345678",
        "99999999999999999999999", "1.0", "1E+2", "1e-2", "0.1", "1e-400", "3.4028234663852886e38",
        "  [ 1 , 2 ]  ", "{}", "[]", "[[],{}]", "\xEF\xBB\xBF{\"a\":1}", "true", "false", "null",
        // a repeated key keeps its last value
        R"({"b": 1, "a": {"x": 1}, "b": [2], "a": 3})",
        // strings: escapes, surrogate pairs, UTF-8
        R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u0041\u00e9\u20AC\ud83d\ude00\u0000")", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"",
        "\"\x7F\"",
        // not JSON
        "", " ", "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "01", "1.", ".5", "+1", "-", "1e", "1e+", "nul",
        "truex", "[1 2]", "\"open", "\"tab\there\"", "\"\\x\"", R"("\ud83d")", R"("\ude00")", R"("\ud83d\u0041")",
        R"("\u12G4")", "\"\xC0\xAF\"", "\"\xE0\x80\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xC3\"",
        "\"\x80\"", "1e400", "-1e400", "[1]x", "{} {}", "\xEF\xBB{}", "// note\n{}"};
    for (const char* text : texts) ExpectAsLibrary(text, std::string("text ") + text);
    // The length 4 is needed to keep the NUL in the string; built from the literal alone, it would
    // end at "[1]" and test nothing new.
    ExpectAsLibrary(std::string("[1]\0", 4), "a NUL after the value");
    // Nesting deeper than the reader recurses.
    ExpectAsLibrary(std::string(1000, '[') + std::string(1000, ']'), "1000 nested arrays");
    // With one bracket missing, the reader must also report failure correctly from deep inside the
    // nesting.
    ExpectAsLibrary(std::string(1000, '[') + std::string(999, ']'), "1000 nested arrays, one unclosed");
}

// Every JSON file of the game's content reads as the library reads it.
TEST(JsonText, ReadsEveryContentFileAsTheLibrary) {
    const std::filesystem::path assets = std::filesystem::path(QUORVELL_TESTS_DIR) / ".." / "assets";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Binary mode passes the bytes on unchanged, with no line ending conversion on any
        // platform.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        ExpectAsLibrary(text.str(), entry.path().string());
        ++files;
    }
    // Guards against a wrong or nearly empty folder, where the loop would compare little or
    // nothing and still pass.
    EXPECT_GT(files, 100);
}

// A released document is null, however deep it was nested.
TEST(JsonText, ReleaseLeavesNull) {
    for (const std::string& text : {std::string(R"({"a": [1, {"b": "text"}], "c": {}})"),
                                    std::string(5000, '[') + std::string(5000, ']')}) {
        nlohmann::json value = engine::ParseJson(text);
        // Stops here on a failed parse, so that the release is tried on a real document and not on
        // a discarded value.
        ASSERT_FALSE(value.is_discarded());
        engine::ReleaseJson(value);
        EXPECT_TRUE(value.is_null());
    }
}

}  // namespace
