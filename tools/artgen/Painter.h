#pragma once
// Drawing of one description item with cairo (private to the art tool).

#include "ArtGen.h"

#include <cairo.h>

namespace artgen {

// The bold face of every label, read from its font file (DejaVu Sans Bold first) through FreeType, so
// no font lookup of the machine is involved. One at a time: it resets cairo's caches when it goes.
class LabelFont {
public:
    LabelFont();  // throws std::runtime_error when no font file is found
    ~LabelFont();
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    cairo_font_face_t* Face() const { return face_; }

private:
    void* library_ = nullptr;  // FT_Library
    cairo_font_face_t* face_ = nullptr;
};

// Draws `item` with its box's top-left corner at (x, y) (pixels, y down).
void DrawItem(cairo_t* cr, const Item& item, double x, double y, const LabelFont& font);

}  // namespace artgen
