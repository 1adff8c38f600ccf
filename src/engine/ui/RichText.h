#pragma once
// Rich-text tags of labels: <color=#rrggbb> (or #rrggbbaa) ... </color> and <size=n> ... </size>,
// nested. Anything else between angle brackets, and tags that do not close properly, stay as text.

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    float size = 0;

    bool operator==(const TextRun&) const = default;
};

// The runs of `text` in `base` colour and size; with `rich` false the whole text is one run.
std::vector<TextRun> ParseRichText(std::string_view text, Color base, float size, bool rich = true);
// The text without its tags.
std::string StripRichText(std::string_view text);
// "#rrggbb" or "#rrggbbaa" as a colour.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace engine
