// The looks of a building at each level, drawn from its one picture (see kDescriptionFormat).
#include "ArtGen.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace artgen {

namespace {

Rgba Hex(unsigned rgb, double a = 1) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}
Rgba Lighten(Rgba c, double t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Rgba Darken(Rgba c, double t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }

// The ring of each level: bronze, silver, gold, emerald, ruby (and ruby above).
constexpr std::array<unsigned, 5> kMetals{0xb87333, 0xd5dde4, 0xf2c14e, 0x3fd07a, 0xf0507a};

// `item` drawn `k` times as large, its offset from the parent's centre too.
Item Scaled(Item item, double k) {
    item.width *= k, item.height *= k;
    item.at = {item.at[0] * k, item.at[1] * k};
    if (item.outlineWidth >= 0) item.outlineWidth *= k;
    if (item.radius >= 0) item.radius *= k;
    item.textSize *= k, item.titleHeight *= k, item.shadow *= k;
    for (auto& v : item.vertices) v = {v[0] * k, v[1] * k};
    for (Item& layer : item.layers) layer = Scaled(std::move(layer), k);
    return item;
}

Item Box(double size) {
    Item it;
    it.shape = "rounded_rect";
    it.width = it.height = size;
    return it;
}

Item Shape(const char* shape, double w, double h, std::array<double, 2> at, std::optional<Rgba> fill,
           std::optional<Rgba> outline, double outlineWidth) {
    Item it;
    it.shape = shape;
    it.width = w, it.height = h;
    it.at = at;
    it.fill = fill;
    it.outline = outline;
    it.outlineWidth = outline ? outlineWidth : 0;
    return it;
}

Item Polyline(const char* shape, std::vector<std::array<double, 2>> points, double u, std::optional<Rgba> fill,
              Rgba line, double width) {
    Item it = Shape(shape, 100 * u, 100 * u, {0, 0}, fill, line, width * u);
    for (auto& p : points) p = {p[0] * u, p[1] * u};
    it.vertices = std::move(points);
    return it;
}

// Level `level` of the building on a square of `size` pixels: plate, ring, picture, details, pips, crown.
Item LevelLook(const BuildingDesc& b, int level, double size) {
    const double u = size / 100;  // the picture's box is 100 x 100
    const Rgba metal = Hex(kMetals[static_cast<std::size_t>(std::clamp(level, 1, 5) - 1)]);
    Item look = Box(size);
    Item plate = Shape("circle", 90 * u, 90 * u, {0, 0}, Lighten(b.fill, 0.15), metal, (2.5 + 1.1 * level) * u);
    plate.gradient = Darken(b.fill, 0.35);
    if (level >= 4) plate.innerOutline = Hex(0xfff7d8);
    look.layers.push_back(plate);
    // The picture grows from 70 % at level 1 to its full size at the top level.
    const double growth = b.levels > 1 ? 0.7 + 0.3 * (level - 1) / (b.levels - 1) : 1.0;
    auto place = [&](const Item& layer) {
        Item placed = Scaled(layer, u * growth);
        placed.at[1] -= 4 * u;
        look.layers.push_back(std::move(placed));
    };
    for (const Item& layer : b.picture) place(layer);
    for (int l = 2; l <= level && static_cast<std::size_t>(l - 2) < b.details.size(); ++l)
        for (const Item& layer : b.details[static_cast<std::size_t>(l - 2)]) place(layer);
    // One pip a level along the bottom of the plate.
    for (int i = 0; i < level; ++i) {
        const double x = (i - (level - 1) / 2.0) * 12 * u;
        Item pip =
            Shape("star", 14 * u, 14 * u, {x, 37 * u - std::abs(x) * 0.18}, Hex(0xffd84a), Hex(0x5a3000), 1.4 * u);
        look.layers.push_back(pip);
    }
    if (level == b.levels && b.levels > 1)
        look.layers.push_back(
            Polyline("polygon", {{-13, -37}, {-13, -49}, {-6.5, -42}, {0, -50}, {6.5, -42}, {13, -49}, {13, -37}}, u,
                     Hex(0xffd84a), Hex(0x6b3a05), 2));
    return look;
}

Item Named(Item item, std::string name) {
    item.name = std::move(name);
    return item;
}

}  // namespace

BuildingSprites DrawnBuilding(const BuildingDesc& b, int level, double size, double iconSize) {
    const double u = size / 100;
    const std::string name = fmt::format("building_{}_{}", b.node, level);
    const Item look = LevelLook(b, level, size);
    BuildingSprites out;
    out.looks.push_back(Named(look, name));

    // Lit: a glow behind the plate and two sparkles.
    Item lit = Box(size);
    lit.layers.push_back(Shape("circle", 100 * u, 100 * u, {0, 0}, Hex(0xfff3a0, 0.55), Hex(0xfff3a0), 3 * u));
    lit.layers.push_back(look);
    for (auto at : {std::array<double, 2>{33 * u, -31 * u}, std::array<double, 2>{-35 * u, 25 * u}}) {
        Item sparkle = Shape("star", 20 * u, 20 * u, at, Hex(0xffffff), Hex(0xf2a000), 1.2 * u);
        sparkle.points = 4;
        sparkle.inner = 0.3;
        lit.layers.push_back(sparkle);
    }
    out.looks.push_back(Named(lit, name + "_lit"));

    // Dim: the building switched off.
    Item dim = look;
    dim.grey = 0.7;
    dim.darken = 0.3;
    out.looks.push_back(Named(dim, name + "_dim"));

    // Damaged: grey and dark, two cracks and a puff of smoke.
    Item damaged = Box(size);
    Item greyed = look;
    greyed.grey = 1;
    greyed.darken = 0.35;
    damaged.layers.push_back(greyed);
    const Rgba crack = Hex(0x161616);
    damaged.layers.push_back(
        Polyline("line", {{-32, -18}, {-15, -7}, {-21, 5}, {-3, 14}, {4, 31}}, u, std::nullopt, crack, 3.2));
    damaged.layers.push_back(Polyline("line", {{20, -33}, {10, -18}, {23, -6}, {13, 9}}, u, std::nullopt, crack, 2.6));
    const Rgba edge = Hex(0x4a4a4a, 0.6);
    damaged.layers.push_back(Shape("circle", 26 * u, 24 * u, {24 * u, -28 * u}, Hex(0x8c8c8c, 0.85), edge, 1.5 * u));
    damaged.layers.push_back(Shape("circle", 21 * u, 19 * u, {36 * u, -39 * u}, Hex(0xa8a8a8, 0.8), edge, 1.5 * u));
    damaged.layers.push_back(Shape("circle", 16 * u, 15 * u, {21 * u, -44 * u}, Hex(0xcdcdcd, 0.75), edge, 1.5 * u));
    out.looks.push_back(Named(damaged, name + "_damaged"));

    out.icon = Named(LevelLook(b, level, iconSize), fmt::format("icon_node_{}_{}", b.node, level));
    return out;
}

}  // namespace artgen
