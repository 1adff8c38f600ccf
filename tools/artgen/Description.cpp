// Reading the art description.
#include "ArtGen.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace artgen {

// Parses the JSON art description into a Description of atlases and single pictures, and gives up
// at the first mistake. LoadDescription reads the file and passes its text to ParseDescription,
// which hands each section to its reader. Sprites, pictures and layers all come down to ReadItem,
// which calls itself through ReadItems for nested layers. Atlases are read before buildings,
// because ReadBuildings adds its sprites to atlases already in the Description or appends new
// ones. The readers carry a text saying where they are, and Fail throws it with the problem as a
// DescriptionError, so a caller gets a complete Description or none.
const char* const kDescriptionFormat = R"(Description format (JSON; // comments allowed):

  { "atlases":  [ { "name": "icon_atlas", "page_width": 1024, "sprites": [ SPRITE, ... ] }, ... ],
    "pictures": [ { "path": "Textures/splash", ITEM FIELDS... }, ... ] }

Each atlas becomes the page Atlases/<name>.png and its catalogue Atlases/<name>.json (the sprite sheet
the engine's Atlas reads); each picture becomes <path>.png. A SPRITE is an item with a "name" (unique in
its atlas) and optionally "pivot": [x, y] (fractions, default [0.5, 0.5]) and "border": [left, bottom,
right, top] (pixels kept unstretched when an image draws it sliced). "like": "<earlier sprite>" starts
from the fields of an earlier sprite of the same atlas.

ITEM FIELDS (all optional but "size"):
  "shape"          circle | rounded_rect | star | arrow | icon | text (default rounded_rect)
  "size"           [width, height] in pixels, or one number for a square
  "fill"           colour "#rgb", "#rrggbb" or "#rrggbbaa" (no fill: only the glyph, text and layers)
  "gradient"       the fill's colour at the bottom (a vertical gradient from "fill")
  "outline"        outline colour; "outline_width" in pixels (default from the size)
  "inner_outline"  colour of a thin second line inside the outline (framed panels)
  "radius"         rounded_rect corner radius (default a fifth of the smaller side; 0 for square corners)
  "points", "inner"  star: number of points (5) and inner / outer radius (0.45)
  "direction"      arrow: right | left | up | down
  "glyph"          an icon drawn in the item: coin gem energy shield attack steal map_piece food chest
                   close gate check; with shape "icon", "fill" and "outline" recolour the glyph
  "bevel"          true: a pressable button (shadow edge below, lit top, gloss)
  "shadow"         drop shadow offset in pixels
  "shine"          true: a lit sphere (circles)
  "title_height", "title_fill", "title"   a title bar across the top, its colour and its text
  "text", "text_color", "text_size", "text_outline"   a short centred label (size fitted when 0)
  "layers"         [ ITEM, ... ] drawn over the item in order, each centred at "at": [dx, dy] pixels
                   from the item's centre (y down)
  "vertices"       polygon, line: [[x, y], ...] pixels from the item's centre (y down); a polygon is
                   filled and outlined, a line is only stroked with its outline colour and width
  "rotation"       degrees clockwise about the item's centre (its layers turn with it)
  "grey", "darken" 0 to 1: the item and its layers drawn that much greyer, darker

BUILDINGS (optional): the looks of every level of the board's buildings and their upgrade-panel icons,
all from one picture per building:

  "buildings": [ { "atlas": "map1_looks", "icon_atlas": "map_ui_atlas", "size": 104, "icon_size": 96,
                   "buildings": [ { "node": 101, "levels": 5, "fill": "#f08a24",
                                    "picture": [ ITEM, ... ], "details": [ [ ITEM, ... ], ... ] } ] } ]

The picture is layers in a 100 x 100 box around its centre; "details" lists the layers each level from 2
on adds (a level keeps those of the levels below). Level n of building N is "building_N_n" in "atlas":
the building's plate in its "fill" with a ring of the level's metal (bronze, silver, gold, emerald,
ruby, thicker with the level), the picture growing from 70 % at level 1 to full size at the top level,
n pips along the bottom and a crown at the top level. "building_N_n_lit" is it glowing (a building
that is on), "building_N_n_dim" greyed (one that is off) and "building_N_n_damaged" greyed and darkened,
cracked and smoking. "icon_node_N_n" in "icon_atlas" is level n at "icon_size". Both atlases are made
when the "atlases" list lacks them; a name met twice in an atlas is an error.
)";

namespace {

using nlohmann::json;

// ReadItem refuses a field that is not in this set. A new field needs an entry here and a branch
// there: without the branch it is accepted and then silently ignored. A colour field needs a row
// in kColours instead of a branch.
const std::set<std::string, std::less<>> kItemKeys{
    "shape", "size", "fill", "gradient", "outline", "outline_width", "inner_outline", "radius", "points", "inner",
    "direction", "glyph", "bevel", "shadow", "shine", "title_height", "title_fill", "title", "text", "text_color",
    "text_size", "text_outline", "layers", "vertices", "rotation", "grey", "darken"};
// Pairs a colour field with the Item member that holds it, so one branch of ReadItem stores them
// through a pointer to member. A colour missing from the JSON leaves its optional untouched.
const std::map<std::string, std::optional<Rgba> Item::*, std::less<>> kColours{
    {"fill", &Item::fill},           {"gradient", &Item::gradient},     {"outline", &Item::outline},
    {"inner_outline", &Item::innerOutline}, {"title_fill", &Item::titleFill}, {"text_color", &Item::textColor},
    {"text_outline", &Item::textOutline}};
// DrawItem and Shape compare against the same spellings, and Shape draws a name it does not know
// as a rounded rectangle, so a new shape has to be added on both sides.
const std::set<std::string, std::less<>> kShapes{"circle", "rounded_rect", "star", "arrow", "icon", "text", "polygon", "line"};
// These names have to match the painter's glyph table: a name listed only here parses but draws
// nothing, and one listed only there is refused.
const std::set<std::string, std::less<>> kGlyphs{"coin",  "gem",  "energy", "shield", "attack", "steal", "map_piece",
                                                 "food",  "chest", "close", "gate",  "check"};
const std::set<std::string, std::less<>> kDirections{"right", "left", "up", "down"};

// The readers rely on this never returning: they use a value right after its check, without an
// else or a return. The message reads like: atlas "ui" sprite "coin": listed twice.
[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
    throw DescriptionError(fmt::format("{}: {}", where, problem));
}

// Gives 0 to 15 for a digit in either case and -1 for another character, which lets ReadColour
// convert the whole text first and look for bad digits afterwards.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes three, six or eight digits after the '#' and returns channels from 0 to 1.
Rgba ReadColour(const json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, "a colour is a text \"#rrggbb\"");
    const std::string s = v.get<std::string>();
    std::vector<int> d;
    for (std::size_t i = 1; i < s.size(); ++i) d.push_back(HexDigit(s[i]));
    const bool digits = std::all_of(d.begin(), d.end(), [](int x) { return x >= 0; });
    if (s.empty() || s[0] != '#' || !digits || (d.size() != 3 && d.size() != 6 && d.size() != 8))
        Fail(where, fmt::format("bad colour \"{}\"", s));
    // A single digit is doubled by the factor 17: in "#f80" the 8 becomes 136, the same as 88 in
    // hex, and so 0.533. In the longer forms channel i uses digits 2i and 2i + 1, so "#336699"
    // gives 51, 102 and 153, or 0.2, 0.4 and 0.6. Call it only after the length check above, or it
    // would index past the digits.
    auto channel = [&](std::size_t i) {
        return d.size() == 3 ? (d[i] * 17) / 255.0 : (d[2 * i] * 16 + d[2 * i + 1]) / 255.0;
    };
    return {channel(0), channel(1), channel(2), d.size() == 8 ? channel(3) : 1.0};
}

// The type test comes first because get<double>() on a text would throw a json exception instead
// of a DescriptionError. The minimum itself is allowed.
double ReadNumber(const json& v, const std::string& where, const char* what, double min) {
    if (!v.is_number() || v.get<double>() < min) Fail(where, fmt::format("\"{}\" must be a number of at least {}", what, min));
    return v.get<double>();
}

// Sets no range, so negative numbers pass, as offsets and vertices need. A caller that wants a
// limit checks it afterwards, as ReadItem does for the size.
std::array<double, 2> ReadPair(const json& v, const std::string& where, const char* what) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Fail(where, fmt::format("\"{}\" must be [x, y]", what));
    return {v[0].get<double>(), v[1].get<double>()};
}

std::string ReadText(const json& v, const std::string& where, const char* what) {
    if (!v.is_string()) Fail(where, fmt::format("\"{}\" must be a text", what));
    return v.get<std::string>();
}

// A name that is also a file name: letters, digits, '_', '-' and, in paths, '/' between parts.
bool SafeName(std::string_view name, bool path) {
    // A slash at either end would leave an empty part in the path; the last line refuses the same
    // thing in the middle.
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    // A dot is not accepted, so ".." and file extensions fail here. The cast is needed because
    // isalnum is undefined for a negative char.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || (path && c == '/'))) return false;
    return name.find("//") == std::string_view::npos;
}

// Declared ahead because ReadItem and ReadItems call each other, one round for each level of
// nested layers.
std::vector<Item> ReadItems(const json& v, const std::string& where, const char* what);

// Reads the fields that sprites, pictures and layers share. The json object hands out its fields
// sorted by key, not as written, so no branch may count on another field having been read already;
// checks that need several fields wait until after the loop.
Item ReadItem(const json& node, const std::string& where, bool layer) {
    if (!node.is_object()) Fail(where, "an item is an object");
    Item it;
    it.shape = "rounded_rect";
    for (const auto& [key, v] : node.items()) {
        // The readers around this one deal with these: ReadAtlas resolves "like", ReadSprite takes
        // name, pivot and border, and ParseDescription takes the path.
        if (key == "name" || key == "path" || key == "pivot" || key == "border" || key == "like") continue;
        if (key == "at") {
            if (!layer) Fail(where, "\"at\" is for layers");
            it.at = ReadPair(v, where, "at");
            continue;
        }
        if (!kItemKeys.contains(key)) Fail(where, fmt::format("unknown field \"{}\"", key));
        if (key == "shape") {
            it.shape = ReadText(v, where, "shape");
            if (!kShapes.contains(it.shape)) Fail(where, fmt::format("unknown shape \"{}\"", it.shape));
        } else if (key == "size") {
            if (v.is_number()) {
                it.width = it.height = ReadNumber(v, where, "size", 1);
            } else {
                // ReadPair sets no minimum, so a side below 1 is caught only by the check after
                // the loop.
                auto p = ReadPair(v, where, "size");
                it.width = p[0], it.height = p[1];
            }
        } else if (auto colour = kColours.find(key); colour != kColours.end()) {
            it.*(colour->second) = ReadColour(v, where);
        } else if (key == "outline_width") {
            it.outlineWidth = ReadNumber(v, where, "outline_width", 0);
        } else if (key == "radius") {
            it.radius = ReadNumber(v, where, "radius", 0);
        } else if (key == "points") {
            // The minimum is tested before the cast drops the fraction: 5.8 gives 5, and the
            // result is never below 3.
            it.points = static_cast<int>(ReadNumber(v, where, "points", 3));
        } else if (key == "inner") {
            it.inner = ReadNumber(v, where, "inner", 0.05);
        } else if (key == "direction") {
            it.direction = ReadText(v, where, "direction");
            if (!kDirections.contains(it.direction)) Fail(where, fmt::format("unknown direction \"{}\"", it.direction));
        } else if (key == "glyph") {
            it.glyph = ReadText(v, where, "glyph");
            if (!kGlyphs.contains(it.glyph)) Fail(where, fmt::format("unknown glyph \"{}\"", it.glyph));
        } else if (key == "bevel" || key == "shine") {
            if (!v.is_boolean()) Fail(where, fmt::format("\"{}\" must be true or false", key));
            (key == "bevel" ? it.bevel : it.shine) = v.get<bool>();
        } else if (key == "shadow") {
            it.shadow = ReadNumber(v, where, "shadow", 0);
        } else if (key == "title_height") {
            it.titleHeight = ReadNumber(v, where, "title_height", 0);
        } else if (key == "title") {
            it.title = ReadText(v, where, "title");
        } else if (key == "text") {
            it.text = ReadText(v, where, "text");
        } else if (key == "text_size") {
            it.textSize = ReadNumber(v, where, "text_size", 0);
        } else if (key == "layers") {
            // The layer number is added to the place at each depth, so an error inside nested
            // layers reads like: picture "Textures/splash" layer 2 layer 1.
            it.layers = ReadItems(v, where, "layers");
        } else if (key == "vertices") {
            if (!v.is_array()) Fail(where, "\"vertices\" must be a list of [x, y]");
            for (const json& p : v) it.vertices.push_back(ReadPair(p, where, "vertices"));
        } else if (key == "rotation") {
            // There is no range: a negative angle turns the item counter-clockwise, and more than
            // a full turn is accepted.
            if (!v.is_number()) Fail(where, "\"rotation\" must be a number");
            it.rotation = v.get<double>();
        } else if (key == "grey" || key == "darken") {
            if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1)
                Fail(where, fmt::format("\"{}\" must be a number from 0 to 1", key));
            (key == "grey" ? it.grey : it.darken) = v.get<double>();
        }
    }
    // Has to follow the loop, since the size may come after other fields. It also stops a pair
    // such as [0, 20].
    if (it.width < 1 || it.height < 1) Fail(where, "no \"size\"");
    // Three corners are the fewest that enclose an area and two the fewest that make a line. For
    // other shapes the minimum is 0, so the comparison cannot fail.
    const std::size_t fewest = it.shape == "polygon" ? 3 : it.shape == "line" ? 2 : 0;
    if (it.vertices.size() < fewest) Fail(where, fmt::format("a {} needs at least {} \"vertices\"", it.shape, fewest));
    return it;
}

// A list of layers.
std::vector<Item> ReadItems(const json& v, const std::string& where, const char* what) {
    if (!v.is_array()) Fail(where, fmt::format("\"{}\" must be a list", what));
    std::vector<Item> items;
    // Layers count from 1 in messages. The last argument permits "at", which places a layer and
    // means nothing for a sprite or a picture.
    for (std::size_t i = 0; i < v.size(); ++i) items.push_back(ReadItem(v[i], fmt::format("{} layer {}", where, i + 1), true));
    return items;
}

// Sprites and pictures are whole pixels.
Item ReadWhole(const json& node, const std::string& where) {
    // ReadItem has already required at least 1 on each side, so rounding cannot give 0; 10.5
    // becomes 11. Layers go through ReadItems and keep their fractions.
    Item it = ReadItem(node, where, false);
    it.width = std::round(it.width);
    it.height = std::round(it.height);
    return it;
}

// The caller must have checked that "name" exists and is a text, as ReadAtlas does: the const []
// does not cope with a missing key.
Item ReadSprite(const json& node, const std::string& where) {
    Item it = ReadWhole(node, where);
    it.name = node["name"].get<std::string>();
    if (node.contains("pivot")) it.pivot = ReadPair(node["pivot"], where, "pivot");
    if (node.contains("border")) {
        const json& b = node["border"];
        if (!b.is_array() || b.size() != 4 || !std::all_of(b.begin(), b.end(), [](const json& x) { return x.is_number(); }))
            Fail(where, "\"border\" must be [left, bottom, right, top]");
        // Entries 0 and 2 are set against the width, 1 and 3 against the height, both already
        // rounded. With a width of 40, left 20 and right 20 are refused, while 20 and 19 leave a
        // middle of one pixel.
        it.border = std::array<double, 4>{b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()};
        // A sliced image stretches the middle: some must be left.
        if ((*it.border)[0] + (*it.border)[2] >= it.width || (*it.border)[1] + (*it.border)[3] >= it.height)
            Fail(where, "the border leaves no middle");
    }
    return it;
}

// Errors name the atlas by its place in the list, counted from 1, until its name is known, and by
// that name from then on.
AtlasDesc ReadAtlas(const json& node, std::size_t index) {
    std::string where = fmt::format("atlas {}", index + 1);
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) Fail(where, "an atlas needs a \"name\"");
    AtlasDesc atlas;
    atlas.name = node["name"].get<std::string>();
    where = fmt::format("atlas \"{}\"", atlas.name);
    if (!SafeName(atlas.name, false)) Fail(where, "an atlas name is letters, digits, '_' and '-'");
    for (const auto& [key, v] : node.items())
        if (key != "name" && key != "page_width" && key != "sprites") Fail(where, fmt::format("unknown field \"{}\"", key));
    if (node.contains("page_width")) atlas.pageWidth = static_cast<int>(ReadNumber(node["page_width"], where, "page_width", 16));
    if (!node.contains("sprites") || !node["sprites"].is_array()) Fail(where, "no list of \"sprites\"");
    // The sprites read so far, with "like" already resolved. If b is like a, and c is like b, then
    // c starts from a's fields as b changed them. Since only earlier sprites can be found, a
    // sprite cannot refer to itself or in a circle.
    std::map<std::string, json> earlier;
    for (const json& s : node["sprites"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
            Fail(where, "a sprite needs a \"name\"");
        const std::string name = s["name"].get<std::string>();
        const std::string at = fmt::format("{} sprite \"{}\"", where, name);
        if (earlier.contains(name)) Fail(at, "listed twice");
        json merged = s;
        if (s.contains("like")) {
            auto base = earlier.find(s["like"].is_string() ? s["like"].get<std::string>() : "");
            if (base == earlier.end()) Fail(at, "\"like\" names no earlier sprite of the atlas");
            // Starts from the base and lays the sprite's own fields over it. update replaces a
            // top-level field whole, so a sprite that gives "layers" drops the base's layers
            // instead of adding to them. The name is replaced too, as each sprite has its own.
            merged = base->second;
            merged.update(s);
            merged.erase("like");
        }
        // Must come before the next statement, which moves merged into the map.
        atlas.sprites.push_back(ReadSprite(merged, at));
        earlier.emplace(name, std::move(merged));
    }
    return atlas;
}

BuildingDesc ReadBuilding(const json& node, const std::string& set) {
    if (!node.is_object() || !node.contains("node") || !node["node"].is_number_integer())
        Fail(set, "a building needs its \"node\" id");
    BuildingDesc b;
    b.node = node["node"].get<int>();
    const std::string where = fmt::format("{} building {}", set, b.node);
    for (const auto& [key, v] : node.items())
        if (key != "node" && key != "levels" && key != "fill" && key != "picture" && key != "details")
            Fail(where, fmt::format("unknown field \"{}\"", key));
    // A missing "levels" means one level, and a fraction is dropped: 2.9 gives 2.
    b.levels = node.contains("levels") ? static_cast<int>(ReadNumber(node["levels"], where, "levels", 1)) : 1;
    if (!node.contains("fill")) Fail(where, "no \"fill\"");
    b.fill = ReadColour(node["fill"], where);
    if (!node.contains("picture")) Fail(where, "no \"picture\"");
    b.picture = ReadItems(node["picture"], where + " picture", "picture");
    if (node.contains("details")) {
        const json& details = node["details"];
        // Level 1 adds no details, so there can be at most one list fewer than there are levels:
        // with 5 levels, 4 lists pass and 5 fail. Fewer lists are accepted. An empty list passes
        // even with a single level.
        if (!details.is_array() || details.size() + 1 > static_cast<std::size_t>(b.levels))
            Fail(where, "\"details\" lists the layers of each level from 2 on");
        // Entry 0 belongs to level 2, hence the 2 added in the message.
        for (std::size_t i = 0; i < details.size(); ++i)
            b.details.push_back(ReadItems(details[i], fmt::format("{} level {}", where, i + 2), "details"));
    }
    return b;
}

// The "buildings" section drawn into sprites of the atlases it names.
void ReadBuildings(const json& list, Description& d) {
    if (!list.is_array()) Fail("description", "\"buildings\" must be a list");
    // Finds the atlas or appends one with a page width of 1024. The reference holds only until the
    // next append, which may move the vector's elements, so the calls below look the atlas up
    // again for each sprite instead of keeping it.
    auto atlasNamed = [&](const std::string& name, const std::string& where) -> AtlasDesc& {
        if (!SafeName(name, false)) Fail(where, "an atlas name is letters, digits, '_' and '-'");
        for (AtlasDesc& a : d.atlases)
            if (a.name == name) return a;
        d.atlases.push_back({name, 1024, {}});
        return d.atlases.back();
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& set = list[i];
        const std::string where = fmt::format("buildings {}", i + 1);
        if (!set.is_object()) Fail(where, "a set of buildings is an object");
        for (const auto& [key, v] : set.items())
            if (key != "atlas" && key != "icon_atlas" && key != "size" && key != "icon_size" && key != "buildings")
                Fail(where, fmt::format("unknown field \"{}\"", key));
        for (const char* key : {"atlas", "icon_atlas", "buildings"})
            if (!set.contains(key)) Fail(where, fmt::format("no \"{}\"", key));
        const std::string atlas = ReadText(set["atlas"], where, "atlas"), icons = ReadText(set["icon_atlas"], where, "icon_atlas");
        const double size = set.contains("size") ? ReadNumber(set["size"], where, "size", 16) : 104;
        const double iconSize = set.contains("icon_size") ? ReadNumber(set["icon_size"], where, "icon_size", 16) : 96;
        if (!set["buildings"].is_array()) Fail(where, "\"buildings\" must be a list");
        for (const json& node : set["buildings"]) {
            const BuildingDesc b = ReadBuilding(node, where);
            for (int level = 1; level <= b.levels; ++level) {
                BuildingSprites sprites = DrawnBuilding(b, level, std::round(size), std::round(iconSize));
                // Compares with everything in the atlas, including sprites listed by hand, so a
                // building given twice for the same atlas ends here.
                auto add = [&](AtlasDesc& a, Item item) {
                    for (const Item& s : a.sprites)
                        if (s.name == item.name) Fail(fmt::format("atlas \"{}\" sprite \"{}\"", a.name, item.name), "listed twice");
                    a.sprites.push_back(std::move(item));
                };
                for (Item& look : sprites.looks) add(atlasNamed(atlas, where), std::move(look));
                add(atlasNamed(icons, where), std::move(sprites.icon));
            }
        }
    }
}

}  // namespace

// The sections are read in a fixed order, whatever their order in the text, and each of them may
// be absent.
Description ParseDescription(std::string_view text) {
    json doc;
    try {
        // The null stands for no parser callback, and the true asks for exceptions, which the
        // catch turns into a DescriptionError.
        doc = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        Fail("description", fmt::format("not JSON: {}", e.what()));
    }
    if (!doc.is_object()) Fail("description", "not an object");
    for (const auto& [key, v] : doc.items())
        if (key != "atlases" && key != "pictures" && key != "buildings")
            Fail("description", fmt::format("unknown field \"{}\"", key));
    Description d;
    std::set<std::string> atlasNames;
    if (doc.contains("atlases")) {
        if (!doc["atlases"].is_array()) Fail("description", "\"atlases\" must be a list");
        for (std::size_t i = 0; i < doc["atlases"].size(); ++i) {
            d.atlases.push_back(ReadAtlas(doc["atlases"][i], i));
            // The atlas is stored before its name is checked; that does no harm, because the throw
            // discards the whole Description.
            if (!atlasNames.insert(d.atlases.back().name).second)
                Fail(fmt::format("atlas \"{}\"", d.atlases.back().name), "listed twice");
        }
    }
    // Has to follow "atlases": a listed atlas then keeps its own page width and takes the building
    // sprites in. The other way round, a second atlas of the same name would be appended.
    if (doc.contains("buildings")) ReadBuildings(doc["buildings"], d);
    if (doc.contains("pictures")) {
        if (!doc["pictures"].is_array()) Fail("description", "\"pictures\" must be a list");
        std::set<std::string> paths;
        for (std::size_t i = 0; i < doc["pictures"].size(); ++i) {
            const json& p = doc["pictures"][i];
            std::string where = fmt::format("picture {}", i + 1);
            if (!p.is_object() || !p.contains("path") || !p["path"].is_string()) Fail(where, "a picture needs a \"path\"");
            const std::string path = p["path"].get<std::string>();
            where = fmt::format("picture \"{}\"", path);
            // The path becomes a file below the output folder: no climbing out, no absolute paths.
            if (!SafeName(path, true) || path.find('/') == std::string::npos || path.starts_with("Atlases/"))
                Fail(where, "a picture path is a folder and a name below it, such as \"Textures/splash\", outside Atlases/");
            if (!paths.insert(path).second) Fail(where, "listed twice");
            // ReadItem passes over these fields without a word, so they are refused here, where
            // they would have no effect.
            for (const char* key : {"pivot", "border", "like"})
                if (p.contains(key)) Fail(where, fmt::format("\"{}\" is for sprites", key));
            Item it = ReadWhole(p, where);
            // A picture has no separate name; its path, still without an extension, takes that
            // place.
            it.name = path;
            d.pictures.push_back(std::move(it));
        }
    }
    return d;
}

Description LoadDescription(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DescriptionError(fmt::format("cannot read {}", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    // Puts the file in front of the message, as in: art.json: atlas 1: an atlas needs a "name".
    // ParseDescription itself knows nothing of files.
    try {
        return ParseDescription(text.str());
    } catch (const DescriptionError& e) {
        throw DescriptionError(fmt::format("{}: {}", file.string(), e.what()));
    }
}

}  // namespace artgen
