// Shapes, glyphs and labels of the placeholder art, drawn with cairo.
#include "Painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace artgen {

namespace {

// Draws an Item and its nested layers onto a cairo context as shapes, glyphs and labels. DrawItem
// leads: it handles greying and rotation first, each by drawing a copy with that property removed,
// then paints body, glyph, text and layers from back to front. The helpers share the context's
// current path and source: one builds a path, another sets a colour or gradient, and a fill or
// stroke uses the path up, so a shape needed again is rebuilt or kept by a preserving call. Labels
// take their typeface from a LabelFont, which has to outlive the drawing.
constexpr double kPi = 3.14159265358979323846;
// LabelFont tries these in order and takes the first that exists and opens, so labels can look
// different on machines with other fonts installed.
constexpr std::array<const char*, 4> kFontFiles{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                                                "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf"};

// x and y are the top left corner, and y grows downwards, as in cairo's own coordinates.
struct Box {
    double x, y, w, h;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
};

using Points = std::vector<std::pair<double, double>>;

// Moves the four sides inwards by d. The size stops at 0 instead of turning negative: a box 10
// wide inset by 6 gets width 0. RoundedRect depends on this, since its clamp needs an upper bound
// of at least 0.
Box Inset(Box b, double d) { return {b.x + d, b.y + d, std::max(0.0, b.w - 2 * d), std::max(0.0, b.h - 2 * d)}; }

Rgba Lighten(Rgba c, double t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Rgba Darken(Rgba c, double t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }
Rgba Hex(unsigned rgb, double a = 1) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

void Source(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// A vertical gradient from `top` at y0 to `bottom` at y1 as the source.
void Vertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom) {
    // y0 and y1 are in the coordinates in force when the source is set, so a glyph can give them
    // in its unit square.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this only gives up ours.
    cairo_pattern_destroy(p);
}

// A lit sphere's shading over the circle `b` as the source.
void Sphere(cairo_t* cr, Box b, Rgba c) {
    const double r = std::max(b.w, b.h) / 2;
    // The gradient starts at a point up and to the left of the centre, which puts the highlight
    // there, and ends slightly outside the circle, so the rim does not quite reach the darkest
    // stop.
    cairo_pattern_t* p = cairo_pattern_create_radial(b.cx() - 0.32 * b.w / 2, b.cy() - 0.38 * b.h / 2, 0, b.cx(), b.cy(), r * 1.05);
    const std::pair<double, Rgba> stops[] = {{0, Lighten(c, 0.9)}, {0.25, Lighten(c, 0.35)}, {0.7, c}, {1, Darken(c, 0.45)}};
    for (const auto& [at, s] : stops) cairo_pattern_add_color_stop_rgba(p, at, s.r, s.g, s.b, s.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Uses up the current path; code that still needs it calls cairo_fill_preserve instead.
void Fill(cairo_t* cr, Rgba c) {
    Source(cr, c);
    cairo_fill(cr);
}

// The width is in the current units: inside a glyph, 0.06 means 6 percent of the glyph's side. Cap
// and join are set on each call, so no earlier setting leaks in. The path is used up.
void Stroke(cairo_t* cr, Rgba c, double width) {
    Source(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Fills the current path, then outlines it.
void FillAndStroke(cairo_t* cr, Rgba fill, Rgba outline, double width) {
    Source(cr, fill);
    cairo_fill_preserve(cr);
    Stroke(cr, outline, width);
}

void Polygon(cairo_t* cr, const Points& pts) {
    // Drops the current point, so the first line_to starts a new outline instead of drawing a line
    // from the previous one. Steal relies on this to gather two triangles in one path.
    cairo_new_sub_path(cr);
    for (const auto& [x, y] : pts) cairo_line_to(cr, x, y);
    cairo_close_path(cr);
}

void RoundedRect(cairo_t* cr, Box b, double r) {
    // DrawItem passes the radius less half the outline, which can be negative; the clamp turns
    // that into square corners. A radius over half the smaller side is cut to it, giving a pill.
    r = std::clamp(r, 0.0, std::min(b.w, b.h) / 2);
    cairo_new_sub_path(cr);
    if (r <= 0) {
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        return;
    }
    // The corners run clockwise from the top right. cairo_arc joins each arc to the point before
    // it with a straight line, which draws the sides, so the order matters.
    cairo_arc(cr, b.x + b.w - r, b.y + r, r, -kPi / 2, 0);
    cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, kPi / 2);
    cairo_arc(cr, b.x + r, b.y + b.h - r, r, kPi / 2, kPi);
    cairo_arc(cr, b.x + r, b.y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, Box b) {
    cairo_save(cr);
    cairo_translate(cr, b.cx(), b.cy());
    // A scale of 0 would put the context into an error state, hence the small minimum.
    cairo_scale(cr, std::max(b.w, 1e-3) / 2, std::max(b.h, 1e-3) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // The path keeps its points when the matrix is restored, so a later stroke has the same width
    // all round instead of being squashed with the ellipse.
    cairo_restore(cr);
}

void Circle(cairo_t* cr, double x, double y, double r) { Ellipse(cr, {x - r, y - r, 2 * r, 2 * r}); }

void Star(cairo_t* cr, Box b, int points, double inner) {
    const double outer = std::min(b.w, b.h) / 2;
    Points pts;
    for (int i = 0; i < 2 * points; ++i) {
        // Starts at the top and alternates between outer and inner radius. Five points give ten
        // corners 36 degrees apart. The outer radius comes from the smaller side, so a star is not
        // stretched by a wide box.
        const double a = -kPi / 2 + i * kPi / points, r = i % 2 ? outer * inner : outer;
        pts.emplace_back(b.cx() + std::cos(a) * r, b.cy() + std::sin(a) * r);
    }
    Polygon(cr, pts);
}

void Arrow(cairo_t* cr, Box b, const std::string& direction) {
    // Outlined in a unit square and pointing right; the other directions are mirrored or turned
    // from it and then stretched to the box. Down sends (u, v) to (1 - v, u), so the tip (1, 0.5)
    // lands at (0.5, 1). The pair is built before tie assigns, so both old values are used.
    const Points right{{0, 0.32}, {0.55, 0.32}, {0.55, 0.06}, {1, 0.5}, {0.55, 0.94}, {0.55, 0.68}, {0, 0.68}};
    Points pts;
    for (auto [u, v] : right) {
        if (direction == "left") u = 1 - u;
        else if (direction == "down") std::tie(u, v) = std::pair{1 - v, u};
        else if (direction == "up") std::tie(u, v) = std::pair{v, 1 - u};
        pts.emplace_back(b.x + u * b.w, b.y + v * b.h);
    }
    Polygon(cr, pts);
}

// The item's vertices about the centre of `b`.
Points Vertices(const Item& it, Box b) {
    Points pts;
    for (const auto& [dx, dy] : it.vertices) pts.emplace_back(b.cx() + dx, b.cy() + dy);
    return pts;
}

// Adds the outline to the current path and paints nothing. A polygon takes only the centre of the
// box, so insetting the box does not shrink it. The radius matters only to the rounded rectangle,
// which also serves names not listed here.
void Shape(cairo_t* cr, const Item& it, Box b, double radius) {
    if (it.shape == "polygon") Polygon(cr, Vertices(it, b));
    else if (it.shape == "circle") Ellipse(cr, b);
    else if (it.shape == "star") Star(cr, b, it.points, it.inner);
    else if (it.shape == "arrow") Arrow(cr, b, it.direction);
    else RoundedRect(cr, b, radius);
}

// ---- glyphs: drawn in a unit square (0..1, y down) ----

struct GlyphColours {
    Rgba main, line;
};

void Coin(cairo_t* cr, GlyphColours c) {
    Circle(cr, 0.5, 0.5, 0.44);
    // The box is that of the circle just added, radius 0.44 about the centre, so shading and
    // outline match.
    Sphere(cr, {0.06, 0.06, 0.88, 0.88}, c.main);
    cairo_fill_preserve(cr);
    Stroke(cr, c.line, 0.06);
    Circle(cr, 0.5, 0.5, 0.33);
    Stroke(cr, Darken(c.main, 0.3), 0.035);
    Star(cr, {0.3, 0.31, 0.4, 0.4}, 5, 0.45);
    Fill(cr, Darken(c.main, 0.22));
    cairo_new_sub_path(cr);
    // From about 194 to 256 degrees, clockwise with y down: a gleam on the upper left rim.
    cairo_arc(cr, 0.5, 0.5, 0.385, kPi * 1.08, kPi * 1.42);
    Stroke(cr, {1, 1, 1, 0.65}, 0.04);
}

void Gem(cairo_t* cr, GlyphColours c) {
    Polygon(cr, {{0.5, 0.9}, {0.07, 0.38}, {0.27, 0.12}, {0.73, 0.12}, {0.93, 0.38}});
    Vertical(cr, 0.12, 0.9, Lighten(c.main, 0.3), Darken(c.main, 0.15));
    cairo_fill_preserve(cr);
    Stroke(cr, c.line, 0.05);
    Polygon(cr, {{0.27, 0.12}, {0.73, 0.12}, {0.62, 0.38}, {0.38, 0.38}});
    Fill(cr, Lighten(c.main, 0.5));
    const Points facets[] = {{{0.07, 0.38}, {0.93, 0.38}},
                             {{0.27, 0.12}, {0.38, 0.38}, {0.5, 0.9}},
                             {{0.73, 0.12}, {0.62, 0.38}, {0.5, 0.9}}};
    // These are open lines, stroked one by one; closing them would add an edge back to the start.
    for (const auto& f : facets) {
        cairo_new_sub_path(cr);
        for (const auto& [x, y] : f) cairo_line_to(cr, x, y);
        Stroke(cr, Darken(c.main, 0.35), 0.025);
    }
    Polygon(cr, {{0.33, 0.17}, {0.45, 0.17}, {0.4, 0.33}});
    Fill(cr, {1, 1, 1, 0.8});
}

void Energy(cairo_t* cr, GlyphColours c) {
    Polygon(cr, {{0.6, 0.04}, {0.17, 0.56}, {0.45, 0.56}, {0.36, 0.96}, {0.83, 0.4}, {0.55, 0.4}, {0.68, 0.04}});
    Vertical(cr, 0.04, 0.96, Lighten(c.main, 0.45), Darken(c.main, 0.12));
    cairo_fill_preserve(cr);
    Stroke(cr, c.line, 0.06);
}

// Scales the outline by k about the centre of the unit square. Only the path is scaled, since the
// matrix is restored before the caller strokes it, so line widths do not depend on k.
void ShieldPath(cairo_t* cr, double k) {
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -0.5, -0.5);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0.5, 0.05);
    cairo_curve_to(cr, 0.62, 0.13, 0.77, 0.16, 0.9, 0.16);
    cairo_line_to(cr, 0.9, 0.45);
    cairo_curve_to(cr, 0.9, 0.7, 0.72, 0.86, 0.5, 0.96);
    cairo_curve_to(cr, 0.28, 0.86, 0.1, 0.7, 0.1, 0.45);
    cairo_line_to(cr, 0.1, 0.16);
    cairo_curve_to(cr, 0.23, 0.16, 0.38, 0.13, 0.5, 0.05);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void Shield(cairo_t* cr, GlyphColours c) {
    ShieldPath(cr, 1);
    Vertical(cr, 0.05, 0.96, Lighten(c.main, 0.3), Darken(c.main, 0.1));
    cairo_fill(cr);
    // Darkens the right half: the clip cuts the rectangle to the shield. A clip can only be
    // widened again by restoring the state, hence the save. The outline is stroked afterwards, so
    // the shade does not lie over it.
    cairo_save(cr);
    ShieldPath(cr, 1);
    cairo_clip(cr);
    cairo_rectangle(cr, 0.5, 0, 0.5, 1);
    Fill(cr, {0, 0, 0, 0.14});
    cairo_restore(cr);
    ShieldPath(cr, 1);
    Stroke(cr, c.line, 0.06);
    ShieldPath(cr, 0.72);
    Stroke(cr, Lighten(c.main, 0.6), 0.035);
}

void Sword(cairo_t* cr, double angle, GlyphColours c) {
    const Rgba guard = Hex(0xf0b429), grip = Hex(0x7b4a24);
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    cairo_rotate(cr, angle);
    cairo_scale(cr, 1.2, 1.2);
    Polygon(cr, {{-0.055, 0.16}, {-0.055, -0.34}, {0, -0.46}, {0.055, -0.34}, {0.055, 0.16}});
    FillAndStroke(cr, c.main, c.line, 0.03);
    cairo_move_to(cr, 0, -0.36);
    cairo_line_to(cr, 0, 0.12);
    Stroke(cr, Darken(c.main, 0.3), 0.015);
    RoundedRect(cr, {-0.17, 0.15, 0.34, 0.07}, 0.03);
    FillAndStroke(cr, guard, c.line, 0.025);
    cairo_rectangle(cr, -0.035, 0.22, 0.07, 0.14);
    FillAndStroke(cr, grip, c.line, 0.025);
    Circle(cr, 0, 0.4, 0.05);
    FillAndStroke(cr, guard, c.line, 0.025);
    cairo_restore(cr);
}

void Attack(cairo_t* cr, GlyphColours c) {
    // The second sword is painted over the first where they cross.
    Sword(cr, -kPi / 4, c);
    Sword(cr, kPi / 4, c);
}

void Steal(cairo_t* cr, GlyphColours c) {
    Circle(cr, 0.5, 0.5, 0.45);
    // The disc has fixed colours; c recolours only the mask and its ties.
    Vertical(cr, 0.05, 0.95, Hex(0xa77ae8), Hex(0x5f34a6));
    cairo_fill_preserve(cr);
    Stroke(cr, Hex(0x34195e), 0.05);
    // The ties, then the mask with its eye holes.
    Polygon(cr, {{0.84, 0.42}, {0.99, 0.33}, {0.97, 0.47}});
    Polygon(cr, {{0.84, 0.46}, {0.97, 0.53}, {0.9, 0.62}});
    FillAndStroke(cr, c.main, c.line, 0.025);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0.07, 0.43);
    cairo_curve_to(cr, 0.07, 0.28, 0.3, 0.26, 0.5, 0.36);
    cairo_curve_to(cr, 0.7, 0.26, 0.93, 0.28, 0.93, 0.43);
    cairo_curve_to(cr, 0.93, 0.61, 0.74, 0.69, 0.62, 0.61);
    cairo_curve_to(cr, 0.56, 0.57, 0.44, 0.57, 0.38, 0.61);
    cairo_curve_to(cr, 0.26, 0.69, 0.07, 0.61, 0.07, 0.43);
    cairo_close_path(cr);
    Ellipse(cr, {0.2, 0.4, 0.2, 0.12});
    Ellipse(cr, {0.6, 0.4, 0.2, 0.12});
    // Mask and eyes are one path, and under this rule the area inside both outlines stays empty,
    // so the disc shows through. The rule is put back below, or later fills in the same state
    // would follow it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillAndStroke(cr, c.main, c.line, 0.03);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void MapPiece(cairo_t* cr, GlyphColours c) {
    // A puzzle piece: a square with a knob on its top and right sides.
    auto deg = [](double d) { return d * kPi / 180; };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0.14, 0.26);
    cairo_line_to(cr, 0.37, 0.26);
    // The arc meets the top edge at about x 0.37 and 0.53, going the long way round over the top.
    // The end is 41.8 degrees plus a full turn, because cairo_arc runs from the smaller angle to
    // the larger. The right knob is built the same way.
    cairo_arc(cr, 0.45, 0.19, 0.105, deg(138.2), deg(401.8));
    cairo_line_to(cr, 0.76, 0.26);
    cairo_line_to(cr, 0.76, 0.47);
    cairo_arc(cr, 0.83, 0.55, 0.105, deg(228.2), deg(491.8));
    cairo_line_to(cr, 0.76, 0.86);
    cairo_line_to(cr, 0.14, 0.86);
    cairo_close_path(cr);
    Vertical(cr, 0.1, 0.86, Lighten(c.main, 0.3), Darken(c.main, 0.12));
    cairo_fill_preserve(cr);
    Stroke(cr, c.line, 0.05);
    // A dashed trail to a red cross.
    const double dash[] = {0.05, 0.04};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, 0.22, 0.78);
    cairo_curve_to(cr, 0.3, 0.55, 0.42, 0.7, 0.5, 0.5);
    Stroke(cr, Hex(0x8a5a2b), 0.03);
    // Back to solid lines, or the cross would be dashed as well.
    cairo_set_dash(cr, nullptr, 0, 0);
    // The two rounds swap the ends: first from top left to bottom right, then from top right to
    // bottom left.
    for (const auto& [a, b] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}}) {
        cairo_move_to(cr, 0.52 + a * 0.14, 0.34);
        cairo_line_to(cr, 0.52 + b * 0.14, 0.48);
    }
    Stroke(cr, Hex(0xd0342c), 0.05);
}

void Food(cairo_t* cr, GlyphColours c) {
    const Rgba bone = Hex(0xf5f0e6);
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5);
    // A quarter of a half turn, clockwise with y down: what lies to the right of the origin, the
    // bone, ends up at the lower right.
    cairo_rotate(cr, kPi / 4);
    cairo_rectangle(cr, 0.12, -0.05, 0.22, 0.1);
    FillAndStroke(cr, bone, c.line, 0.03);
    Circle(cr, 0.36, -0.065, 0.065);
    FillAndStroke(cr, bone, c.line, 0.03);
    Circle(cr, 0.36, 0.065, 0.065);
    FillAndStroke(cr, bone, c.line, 0.03);
    cairo_rectangle(cr, 0.1, -0.045, 0.2, 0.09);
    Fill(cr, bone);
    // Drawn after the bone, so that the meat covers its near end.
    Ellipse(cr, {-0.44, -0.25, 0.6, 0.5});
    Vertical(cr, -0.25, 0.25, Lighten(c.main, 0.25), Darken(c.main, 0.2));
    cairo_fill_preserve(cr);
    Stroke(cr, c.line, 0.04);
    Ellipse(cr, {-0.32, -0.17, 0.22, 0.1});
    Fill(cr, {1, 1, 1, 0.35});
    cairo_restore(cr);
}

void Chest(cairo_t* cr, GlyphColours c) {
    const Rgba gold = Hex(0xf2c14e);
    // Called three times, because the fill, the clip and the stroke each use the path up.
    auto outlineOfChest = [cr] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0.1, 0.88);
        cairo_line_to(cr, 0.1, 0.3);
        cairo_curve_to(cr, 0.1, 0.13, 0.9, 0.13, 0.9, 0.3);
        cairo_line_to(cr, 0.9, 0.88);
        cairo_close_path(cr);
    };
    outlineOfChest();
    Vertical(cr, 0.15, 0.88, Lighten(c.main, 0.25), Darken(c.main, 0.2));
    cairo_fill(cr);
    // The metal bands run past the chest and are cut to its outline, so they follow the curved lid
    // without being shaped themselves.
    cairo_save(cr);
    outlineOfChest();
    cairo_clip(cr);
    cairo_rectangle(cr, 0.2, 0, 0.09, 1);
    cairo_rectangle(cr, 0.71, 0, 0.09, 1);
    cairo_rectangle(cr, 0, 0.4, 1, 0.07);
    Fill(cr, gold);
    cairo_restore(cr);
    outlineOfChest();
    Stroke(cr, c.line, 0.05);
    cairo_move_to(cr, 0.1, 0.4);
    cairo_line_to(cr, 0.9, 0.4);
    cairo_move_to(cr, 0.1, 0.47);
    cairo_line_to(cr, 0.9, 0.47);
    Stroke(cr, c.line, 0.025);
    RoundedRect(cr, {0.42, 0.36, 0.16, 0.2}, 0.03);
    FillAndStroke(cr, gold, c.line, 0.03);
    Circle(cr, 0.5, 0.43, 0.025);
    cairo_rectangle(cr, 0.49, 0.43, 0.02, 0.07);
    Fill(cr, c.line);
}

void Close(cairo_t* cr, GlyphColours c) {
    // Two passes over the same cross: the wide one in the line colour leaves a rim of 0.045 on
    // each side of the narrow one. Check does this with 0.22 and 0.14.
    for (double width : {0.24, 0.15}) {
        cairo_move_to(cr, 0.24, 0.24);
        cairo_line_to(cr, 0.76, 0.76);
        cairo_move_to(cr, 0.76, 0.24);
        cairo_line_to(cr, 0.24, 0.76);
        Stroke(cr, width > 0.2 ? c.line : c.main, width);
    }
}

void Check(cairo_t* cr, GlyphColours c) {
    for (double width : {0.22, 0.14}) {
        cairo_move_to(cr, 0.18, 0.52);
        cairo_line_to(cr, 0.42, 0.76);
        cairo_line_to(cr, 0.84, 0.28);
        Stroke(cr, width > 0.2 ? c.line : c.main, width);
    }
}

void Gate(cairo_t* cr, GlyphColours c) {
    auto arch = [cr](double x0, double x1, double y0, double y1) {
        // The half circle on top is as wide as the arch, so its centre lies r below y0. For the
        // outer arch, r is 0.4 and the centre is at 0.48.
        const double r = (x1 - x0) / 2;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x0, y1);
        cairo_line_to(cr, x0, y0 + r);
        cairo_arc(cr, x0 + r, y0 + r, r, kPi, 2 * kPi);
        cairo_line_to(cr, x1, y1);
        cairo_close_path(cr);
    };
    arch(0.1, 0.9, 0.08, 0.92);
    Vertical(cr, 0.08, 0.92, Lighten(c.main, 0.25), Darken(c.main, 0.15));
    cairo_fill_preserve(cr);
    Stroke(cr, c.line, 0.05);
    arch(0.26, 0.74, 0.26, 0.92);
    Fill(cr, Hex(0x1a1322));
    // The bars start at 0.3, just under the curve of the opening, which is at about 0.29 for the
    // outer two, so no clip is needed. The opening's outline is stroked last, over the bar ends.
    for (double x : {0.38, 0.5, 0.62}) {
        cairo_move_to(cr, x, 0.3);
        cairo_line_to(cr, x, 0.92);
    }
    cairo_move_to(cr, 0.27, 0.6);
    cairo_line_to(cr, 0.73, 0.6);
    Stroke(cr, Hex(0x6b6f78), 0.03);
    arch(0.26, 0.74, 0.26, 0.92);
    Stroke(cr, c.line, 0.04);
}

struct GlyphInfo {
    const char* name;
    void (*draw)(cairo_t*, GlyphColours);
    unsigned main, line;
};

// The colours are the defaults for recolouring. A name must also be in the parser's list of
// glyphs, or no description can use it.
constexpr GlyphInfo kGlyphs[] = {
    {"coin", Coin, 0xf7c325, 0x8a5a00},   {"gem", Gem, 0x35c9f2, 0x16577f},       {"energy", Energy, 0xffd02e, 0x9c5200},
    {"shield", Shield, 0x3d7fe0, 0x16335f}, {"attack", Attack, 0xe6ebf2, 0x262a33}, {"steal", Steal, 0x2a1f33, 0x0d0a10},
    {"map_piece", MapPiece, 0xecd7a3, 0x6e4a1f}, {"food", Food, 0xc8702e, 0x5a2a0a}, {"chest", Chest, 0x9b5d2a, 0x3d210b},
    {"close", Close, 0xffffff, 0x5a0d0d}, {"gate", Gate, 0x8d929c, 0x2b2e35},     {"check", Check, 0xffffff, 0x1d5e1d},
};

// The glyph in the square of side `size` at (x, y); `main`/`line` recolour it when given.
void Glyph(cairo_t* cr, const std::string& name, double x, double y, double size, const std::optional<Rgba>& main,
           const std::optional<Rgba>& line) {
    // A name not in the table draws nothing. Saving the state keeps scale, line width and dash
    // away from the caller.
    for (const GlyphInfo& g : kGlyphs) {
        if (name != g.name) continue;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, size, size);
        g.draw(cr, {main.value_or(Hex(g.main)), line.value_or(Hex(g.line))});
        cairo_restore(cr);
        return;
    }
}

// A bold centred label with a dark edge; its size is fitted into the box when not given (or too wide).
void Label(cairo_t* cr, const LabelFont& font, const std::string& text, Box b, double size, Rgba colour, Rgba edge) {
    if (text.empty() || b.w <= 0 || b.h <= 0) return;
    cairo_save(cr);
    // Hinting would fit letters and spacing to whole pixels; with it off, a label scales evenly
    // and its measured width can be used to shrink it.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_font_face(cr, font.Face());
    if (size <= 0) size = b.h * 0.55;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Leaves a twentieth of the box free on each side. For a box 100 wide and text 180 wide, the
    // size is multiplied by 90 / 180. This also cuts a size given by the description; the height
    // is not checked. Extents are taken again because centring needs the new ones.
    if (e.width > b.w * 0.9 && e.width > 0) {
        size *= b.w * 0.9 / e.width;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &e);
    }
    // Centres the visible ink, not the baseline: the bearings say where the ink begins relative to
    // the starting point.
    cairo_move_to(cr, b.cx() - (e.width / 2 + e.x_bearing), b.cy() - (e.height / 2 + e.y_bearing));
    cairo_text_path(cr, text.c_str());
    Source(cr, edge);
    cairo_set_line_width(cr, std::max(1.0, size * 0.14));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The edge is stroked first and the fill covers its inner half, so the letters keep their full
    // weight.
    cairo_stroke_preserve(cr);
    Fill(cr, colour);
    cairo_restore(cr);
}

}  // namespace

LabelFont::LabelFont() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("cannot start FreeType");
    library_ = library;
    for (const char* file : kFontFiles) {
        FT_Face face = nullptr;
        // A missing or unreadable file only moves on to the next one.
        if (!std::filesystem::exists(file) || FT_New_Face(library, file, 0, &face) != 0) continue;
        face_ = cairo_ft_font_face_create_for_ft_face(face, 0);
        // The FreeType face lives as long as cairo's.
        static const cairo_user_data_key_t kKey{};
        // cairo does not own the FreeType face, so it is attached with a callback that frees it
        // when cairo drops its font face. cairo tells user data apart by the key's address, which
        // is why the key is static.
        cairo_font_face_set_user_data(face_, &kKey, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
        return;
    }
    // The destructor does not run when a constructor throws, so the library is released by hand.
    FT_Done_FreeType(library);
    throw std::runtime_error("no font file for labels (install fonts-dejavu-core)");
}

LabelFont::~LabelFont() {
    // Gives up this object's reference, though cairo's caches may still hold the face. The reset
    // below clears them for the whole process and expects no cairo object to be in use, so
    // contexts and surfaces have to be destroyed before the LabelFont.
    if (face_) cairo_font_face_destroy(face_);
    // cairo keeps fonts it has used; they go before the library their faces belong to.
    cairo_debug_reset_static_data();
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

namespace {

// The item drawn on its own surface, then greyed and darkened pixel by pixel and laid at (x, y). The
// surface has a margin, so layers and outlines that reach past the box keep their shape.
void DrawToned(cairo_t* cr, const Item& it, double x, double y, const LabelFont& font) {
    Item plain = it;
    // Without this, DrawItem would come straight back here without end. Rotation stays in the copy
    // and is applied on the new surface.
    plain.grey = plain.darken = 0;
    // A quarter of the longer side: an item of 100 x 40 gets 25 on each side and a surface of 150
    // x 90. Anything reaching further is cut off.
    const double margin = std::ceil(std::max(it.width, it.height) * 0.25);
    const int w = static_cast<int>(std::ceil(it.width + 2 * margin)), h = static_cast<int>(std::ceil(it.height + 2 * margin));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* own = cairo_create(surface);
    DrawItem(own, plain, margin, margin, font);
    cairo_destroy(own);
    // cairo may still hold drawing back; the pixels can be read directly only after a flush, and
    // changed ones have to be announced with mark_dirty below.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < h; ++row) {
        auto* pixel = reinterpret_cast<std::uint32_t*>(data + row * stride);
        for (int col = 0; col < w; ++col) {
            const std::uint32_t p = pixel[col];
            const double a = (p >> 24) & 0xff, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // l is the pixel's brightness. With red 200, green 100 and blue 0 it is 119; a grey of
            // 0.5 takes red to 159.5, and a darken of 0.2 then to 127.6, stored as 128.
            const double l = 0.3 * r + 0.59 * g + 0.11 * b, keep = 1 - it.darken;
            auto tone = [&](double c) {
                // Colours in this format are already multiplied by alpha and must not exceed it,
                // so alpha is the upper limit.
                return static_cast<std::uint32_t>(std::clamp(std::lround((c + (l - c) * it.grey) * keep), 0L, static_cast<long>(a)));
            };
            pixel[col] = (static_cast<std::uint32_t>(a) << 24) | (tone(r) << 16) | (tone(g) << 8) | tone(b);
        }
    }
    cairo_surface_mark_dirty(surface);
    // Shifted back by the margin, so the item's own box lands at (x, y).
    cairo_set_source_surface(cr, surface, x - margin, y - margin);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

// x and y are the top left corner of the item's box. Toning comes before rotation, so a turned
// item is greyed together with its layers.
void DrawItem(cairo_t* cr, const Item& it, double x, double y, const LabelFont& font) {
    if (it.grey > 0 || it.darken > 0) {
        DrawToned(cr, it, x, y, font);
        return;
    }
    const Box box{x, y, it.width, it.height};
    if (it.rotation != 0) {
        Item upright = it;
        upright.rotation = 0;
        cairo_save(cr);
        // Moves the centre to the origin, turns, and moves back. With y down a positive angle is
        // clockwise. The layers are drawn inside the same state and turn along.
        cairo_translate(cr, box.cx(), box.cy());
        cairo_rotate(cr, it.rotation * kPi / 180);
        cairo_translate(cr, -box.cx(), -box.cy());
        DrawItem(cr, upright, x, y, font);
        cairo_restore(cr);
        return;
    }
    if (it.shape == "line") {
        const Points pts = Vertices(it, box);
        cairo_new_path(cr);
        for (const auto& [px, py] : pts) cairo_line_to(cr, px, py);
        // Without an outline colour nothing is stroked and the path would remain, so it is cleared
        // on the next line before the layers are drawn.
        if (it.outline) Stroke(cr, *it.outline, it.outlineWidth >= 0 ? it.outlineWidth : 2);
        cairo_new_path(cr);
        // "at" runs from centre to centre. In a box of 100 x 100 at (0, 0), a layer of 20 x 10 at
        // [10, -5] has its centre at (60, 45) and its corner at (50, 40).
        for (const Item& layer : it.layers)
            DrawItem(cr, layer, box.cx() + layer.at[0] - layer.width / 2, box.cy() + layer.at[1] - layer.height / 2, font);
        return;
    }
    // Without a body, the bevel, shadow, outlines and title bar are left out, while glyph, texts
    // and layers are still drawn.
    const bool body = it.fill && it.shape != "icon" && it.shape != "text";
    // A negative width counts as not given. The default is a 24th of the smaller side but at least
    // 2: 10 for a side of 240, 2 for 48.
    const double ow = it.outlineWidth >= 0 ? it.outlineWidth
                      : it.outline    ? std::max(2.0, std::round(std::min(it.width, it.height) / 24))
                                      : 0;
    const double radius = it.radius >= 0 ? it.radius : std::min(it.width, it.height) / 5;
    Box face = box;
    if (body && it.bevel) {
        // The button's lower edge shows below its face.
        const double s = std::max(3.0, std::round(box.h * 0.09));
        face.h -= s;
        Box edge = face;
        edge.y += s;
        Shape(cr, it, Inset(edge, ow / 2), radius - ow / 2);
        Source(cr, Darken(*it.fill, 0.45));
        if (it.outline && ow > 0) {
            cairo_fill_preserve(cr);
            Stroke(cr, *it.outline, ow);
        } else {
            cairo_fill(cr);
        }
    } else if (body && it.shadow > 0) {
        // Shrinks the face so that it and its shadow together stay inside the box: at width 100
        // and offset 6, the face covers 0 to 94 and the shadow 6 to 100.
        face.w -= it.shadow;
        face.h -= it.shadow;
        Box shadow = face;
        shadow.x += it.shadow, shadow.y += it.shadow;
        Shape(cr, it, shadow, radius);
        Fill(cr, {0, 0, 0, 0.35});
    }
    // A stroke lies half on each side of its path, so half its width is taken off to keep the
    // outer edge within the face. The corner radius shrinks with it to stay parallel.
    const Box inner = Inset(face, ow / 2);
    if (body) {
        Shape(cr, it, inner, radius - ow / 2);
        // The first that applies wins: shine over gradient, gradient over the bevel's lit top, and
        // that over the flat fill.
        if (it.shine) Sphere(cr, inner, *it.fill);
        else if (it.gradient) Vertical(cr, face.y, face.y + face.h, *it.fill, *it.gradient);
        else if (it.bevel) Vertical(cr, face.y, face.y + face.h, Lighten(*it.fill, 0.3), *it.fill);
        else Source(cr, *it.fill);
        cairo_fill(cr);
        if (it.titleHeight > 0) {
            const Rgba bar = it.titleFill.value_or(Darken(*it.fill, 0.3));
            cairo_save(cr);
            Shape(cr, it, inner, radius - ow / 2);
            // Lets the bar follow the rounded top corners. The restore below lifts the clip again
            // before the outline is drawn.
            cairo_clip(cr);
            cairo_rectangle(cr, face.x, face.y, face.w, it.titleHeight);
            Vertical(cr, face.y, face.y + it.titleHeight, Lighten(bar, 0.2), bar);
            cairo_fill(cr);
            cairo_move_to(cr, face.x, face.y + it.titleHeight);
            cairo_line_to(cr, face.x + face.w, face.y + it.titleHeight);
            Stroke(cr, Darken(bar, 0.4), std::max(2.0, ow / 2));
            cairo_restore(cr);
        }
        if (it.bevel) {
            cairo_save(cr);
            Shape(cr, it, inner, radius - ow / 2);
            cairo_clip(cr);
            RoundedRect(cr, {face.x + ow, face.y + ow, face.w - 2 * ow, (face.h - 2 * ow) * 0.45}, radius * 0.8);
            Fill(cr, {1, 1, 1, 0.22});
            cairo_restore(cr);
        }
        // Comes after the title bar and the gloss, so the outline covers their edges.
        if (it.outline && ow > 0) {
            Shape(cr, it, inner, radius - ow / 2);
            Stroke(cr, *it.outline, ow);
        }
        if (it.innerOutline) {
            // Leaves a gap between the two lines: with an outline of 4 the second runs 7 inside
            // the face and is 1.5 wide.
            const double d = ow * 1.5 + 1;
            Shape(cr, it, Inset(face, d), radius - d);
            Stroke(cr, *it.innerOutline, std::max(1.5, ow / 3));
        }
    }
    Box content = face;
    // Glyph and text are centred in what is left below the title bar.
    if (it.titleHeight > 0) content.y += it.titleHeight, content.h -= it.titleHeight;
    if (!it.glyph.empty()) {
        const bool alone = it.shape == "icon";
        // An icon fills the smaller side; in another shape the glyph takes 62 percent of it and
        // keeps its own colours, because fill and outline belong to the shape.
        const double s = alone ? std::min(face.w, face.h) : std::min(content.w, content.h) * 0.62;
        Glyph(cr, it.glyph, content.cx() - s / 2, (alone ? face.cy() : content.cy()) - s / 2, s,
              alone ? it.fill : std::nullopt, alone ? it.outline : std::nullopt);
    }
    const Rgba textColour = it.textColor.value_or(Rgba{1, 1, 1, 1});
    const Rgba textEdge = it.textOutline.value_or(Rgba{0, 0, 0, 0.55});
    Label(cr, font, it.text, Inset(content, ow + 2), it.textSize, textColour, textEdge);
    if (it.titleHeight > 0)
        Label(cr, font, it.title, {face.x + ow, face.y + ow / 2, face.w - 2 * ow, it.titleHeight - ow / 2}, 0, textColour,
              textEdge);
    // Layers are placed from the centre of the full box, not of the face, so a bevel or shadow
    // does not shift them. Later layers cover earlier ones and the text.
    for (const Item& layer : it.layers)
        DrawItem(cr, layer, box.cx() + layer.at[0] - layer.width / 2, box.cy() + layer.at[1] - layer.height / 2, font);
}

}  // namespace artgen
