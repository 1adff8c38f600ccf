#pragma once
// Drawing of one description item with cairo (private to the art tool).

#include "ArtGen.h"

#include <cairo.h>

namespace artgen {

// Draws `item` with its box's top-left corner at (x, y) (pixels, y down).
void DrawItem(cairo_t* cr, const Item& item, double x, double y);

}  // namespace artgen
