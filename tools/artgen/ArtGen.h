#pragma once
// The placeholder art kit: every sprite of the game drawn from one readable description (see
// kDescriptionFormat) into atlas pages, their sprite-sheet catalogues and pictures loadable by path.
// Drawing is cairo's; the same description gives byte-identical files.

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace artgen {

// What the description file means, printed by the tool's --help.
extern const char* const kDescriptionFormat;

struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// One drawn thing: a sprite, a picture, or a layer drawn over another item.
struct Item {
    std::string name;          // sprites: the sprite name; pictures: the resource path
    std::string shape;         // circle, rounded_rect, star, arrow, icon, text, polygon, line
    double width = 0, height = 0;
    std::optional<Rgba> fill, gradient, outline, titleFill, textColor, textOutline, innerOutline;
    double outlineWidth = -1;  // -1: from the size
    double radius = -1;        // rounded_rect corners; -1: a fifth of the smaller side
    int points = 5;            // star
    double inner = 0.45;       // star: inner radius / outer radius
    std::string direction = "right";  // arrow
    std::string glyph;
    bool bevel = false, shine = false;
    double shadow = 0;
    double titleHeight = 0;
    std::string title, text;
    double textSize = 0;       // 0: fitted to the item
    std::array<double, 2> at{0, 0};  // layers: offset of the centre from the parent's centre (px, y down)
    std::vector<std::array<double, 2>> vertices;  // polygon, line: points from the item's centre (px, y down)
    double rotation = 0;       // degrees clockwise about the item's centre, layers included
    double grey = 0, darken = 0;  // 0..1: the item drawn that much greyer / darker, layers included
    std::array<double, 2> pivot{0.5, 0.5};
    std::optional<std::array<double, 4>> border;  // left, bottom, right, top (px), for sliced images
    std::vector<Item> layers;
};

struct AtlasDesc {
    std::string name;
    int pageWidth = 1024;
    std::vector<Item> sprites;
};

struct Description {
    std::vector<AtlasDesc> atlases;
    std::vector<Item> pictures;
};

// One building of the "buildings" section: the picture of its kind, drawn at every level (growing, with
// the level's details, ring and pips) and in the looks derived from each level (see kDescriptionFormat).
struct BuildingDesc {
    int node = 0;
    int levels = 1;
    Rgba fill;
    std::vector<Item> picture;               // layers in a 100 x 100 box, centred
    std::vector<std::vector<Item>> details;  // the layers a level adds, from level 2 on
};

// The sprites of one building at `level`, for the look atlas and for the icon atlas, at the given sizes.
struct BuildingSprites {
    std::vector<Item> looks;  // building_<node>_<level> and its _lit, _dim and _damaged forms
    Item icon;                // icon_node_<node>_<level>
};
BuildingSprites DrawnBuilding(const BuildingDesc& building, int level, double size, double iconSize);

// Parses the description (JSON with // comments); a problem throws DescriptionError naming where.
Description ParseDescription(std::string_view text);
Description LoadDescription(const std::filesystem::path& file);

// Where a sprite landed on its page (pixels from the page's top-left corner).
struct Placement {
    const Item* sprite;
    int x, y;
};

// Shelf packing in a fixed order (tallest first, then as listed), 2 px apart; the page's height follows.
struct PageLayout {
    int width = 0, height = 0;
    std::vector<Placement> placements;  // in listing order
};
PageLayout Pack(const AtlasDesc& atlas);

// Writes <out>/Atlases/<atlas>.png and .json for every atlas and <out>/<path>.png for every picture.
// Answers the files written.
std::vector<std::filesystem::path> Generate(const Description& description, const std::filesystem::path& out);

// A scene (the engine's scene JSON) that lays out every sprite of every atlas with its name under it.
nlohmann::json SheetScene(const Description& description);
// Writes that scene to `file`; throws when it cannot.
void WriteSheetScene(const Description& description, const std::filesystem::path& file);

}  // namespace artgen
