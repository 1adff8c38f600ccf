/*
 * Measures a label's laid-out text against its rectangle and adds a problem when it is too wide or
 * too high. Labels without a RectTransform, a text or an area are passed over.
 */
#include "devtools/checks/TextFitCheck.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kvx {

namespace {

// A pixel of slack: the font's rounding is not a fault.
constexpr float kSlack = 1;

}  // namespace

void CheckTextFits(const engine::Text& text, const std::string& file, engine::RenderBackend& backend,
                   std::vector<std::string>& problems) {
    const auto* rect = text.GetTransform().As<engine::RectTransform>();
    if (!rect || text.text.empty()) return;
    const engine::Rect r = rect->GetRect();
    if (r.width <= 0 || r.height <= 0) return;
    const auto runs = engine::ParseRichText(text.text, text.color, static_cast<float>(text.fontSize), text.richText);
    // The wrap width is the rectangle's own, or 0 for a label that does not wrap, whose long lines
    // then show up as too wide.
    const auto lines = engine::LayOutText(runs, 1, text.wrap ? r.width : 0, backend);
    float width = 0, height = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        width = std::max(width, lines[i].width);
        // Line spacing applies to all lines but the last: three lines of 20 at spacing 1.5 make 30
        // + 30 + 20 = 80.
        height += i + 1 < lines.size() ? lines[i].height * text.lineSpacing : lines[i].height;
    }
    if (width <= r.width + kSlack && height <= r.height + kSlack) return;
    std::string shown = text.text;
    // Line breaks become spaces so that the problem stays on one line.
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    problems.push_back(fmt::format("{}: {}: the text \"{}\" ({} x {} px at size {}) does not fit its rect ({} x {})",
                                   file, text.GetGameObject().Path(), shown, std::lround(width), std::lround(height),
                                   text.fontSize, std::lround(r.width), std::lround(r.height)));
}

}  // namespace kvx
