/*
 * Splits tagged label text into runs that each have one colour and one size. At each position
 * ReadTag tells whether a known tag starts there; ParseRichText then pushes or pops a style, or
 * takes the character as text. Colours and sizes have separate stacks, so the two kinds of tag may
 * overlap.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Tag {
    enum Kind { None, Color, Size, EndColor, EndSize } kind = None;
    engine::Color color;
    float size = 0;
    std::size_t length = 0;
};

// The tag at the start of `text`, if it is one we know.
Tag ReadTag(std::string_view text) {
    Tag t;
    if (text.empty() || text[0] != '<') return t;
    auto close = text.find('>');
    if (close == std::string_view::npos) return t;
    std::string_view body = text.substr(1, close - 1);
    // Set for unknown tags too, so the caller checks kind before skipping. "<color=#ff0000>" has
    // its '>' at index 14, which gives 15.
    t.length = close + 1;
    if (body == "/color") t.kind = Tag::EndColor;
    else if (body == "/size") t.kind = Tag::EndSize;
    else if (body.substr(0, 6) == "color=") {
        std::string_view v = body.substr(6);
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (auto c = ParseHtmlColor(v)) {
            t.kind = Tag::Color;
            t.color = *c;
        }
    } else if (body.substr(0, 5) == "size=") {
        std::string_view v = body.substr(5);
        float n = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // The number must fill the whole value: "12px" leaves kind at None, so the tag stays
        // visible as text.
        if (ec == std::errc() && end == v.data() + v.size() && n > 0) {
            t.kind = Tag::Size;
            t.size = n;
        }
    }
    return t;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    // Each step reads two digits after the '#': "#ff8000" gives 1, 128/255 and 0, and alpha keeps
    // its preset 1.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]), lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::vector<TextRun> ParseRichText(std::string_view text, Color base, float size, bool rich) {
    std::vector<TextRun> runs;
    if (!rich) {
        if (!text.empty()) runs.push_back({std::string(text), base, size});
        return runs;
    }
    std::vector<Color> colors{base};
    std::vector<float> sizes{size};
    std::string current;
    // Closes the run with the styles now on top, so it must come before a push or pop changes
    // them.
    auto flush = [&] {
        if (current.empty()) return;
        runs.push_back({current, colors.back(), sizes.back()});
        current.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        Tag tag = ReadTag(text.substr(i));
        bool used = true;
        switch (tag.kind) {
            // The base alpha scales the tag's own, so fading a label fades its coloured parts too:
            // 0.5 x 0.5 gives 0.25.
            case Tag::Color: flush(); colors.push_back({tag.color.r, tag.color.g, tag.color.b, tag.color.a * base.a}); break;
            case Tag::Size: flush(); sizes.push_back(tag.size); break;
            // The bottom entry is the base style and is not popped; a closing tag without an
            // opening one becomes text.
            case Tag::EndColor: if (colors.size() > 1) { flush(); colors.pop_back(); } else used = false; break;
            case Tag::EndSize: if (sizes.size() > 1) { flush(); sizes.pop_back(); } else used = false; break;
            case Tag::None: used = false; break;
        }
        if (used) {
            i += tag.length;
        } else {
            current += text[i];
            ++i;
        }
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseRichText(text, {}, 1, true)) out += r.text;
    return out;
}

}  // namespace engine
