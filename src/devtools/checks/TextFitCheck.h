#pragma once
// What the content check (ContentCheck.h) holds a label's own text to: laid out as the renderer lays it
// out (its font at its size, its lines, and with "wrap" its words kept inside the rectangle), the text
// fits the label's rectangle. A label whose rectangle comes from the code or a layout (none of its own
// at build time) is left out, and so is one without a text of its own.

#include <string>
#include <vector>

namespace engine {
class RenderBackend;
class Text;
}  // namespace engine

namespace kvx {

// The label `text` of content file `file`, measured by `backend`.
void CheckTextFits(const engine::Text& text, const std::string& file, engine::RenderBackend& backend,
                   std::vector<std::string>& problems);

}  // namespace kvx
