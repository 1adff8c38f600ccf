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
)";

namespace {

using nlohmann::json;

const std::set<std::string, std::less<>> kItemKeys{
    "shape", "size", "fill", "gradient", "outline", "outline_width", "inner_outline", "radius", "points", "inner",
    "direction", "glyph", "bevel", "shadow", "shine", "title_height", "title_fill", "title", "text", "text_color",
    "text_size", "text_outline", "layers"};
const std::map<std::string, std::optional<Rgba> Item::*, std::less<>> kColours{
    {"fill", &Item::fill},           {"gradient", &Item::gradient},     {"outline", &Item::outline},
    {"inner_outline", &Item::innerOutline}, {"title_fill", &Item::titleFill}, {"text_color", &Item::textColor},
    {"text_outline", &Item::textOutline}};
const std::set<std::string, std::less<>> kShapes{"circle", "rounded_rect", "star", "arrow", "icon", "text"};
const std::set<std::string, std::less<>> kGlyphs{"coin",  "gem",  "energy", "shield", "attack", "steal", "map_piece",
                                                 "food",  "chest", "close", "gate",  "check"};
const std::set<std::string, std::less<>> kDirections{"right", "left", "up", "down"};

[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
    throw DescriptionError(fmt::format("{}: {}", where, problem));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Rgba ReadColour(const json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, "a colour is a text \"#rrggbb\"");
    const std::string s = v.get<std::string>();
    std::vector<int> d;
    for (std::size_t i = 1; i < s.size(); ++i) d.push_back(HexDigit(s[i]));
    const bool digits = std::all_of(d.begin(), d.end(), [](int x) { return x >= 0; });
    if (s.empty() || s[0] != '#' || !digits || (d.size() != 3 && d.size() != 6 && d.size() != 8))
        Fail(where, fmt::format("bad colour \"{}\"", s));
    auto channel = [&](std::size_t i) {
        return d.size() == 3 ? (d[i] * 17) / 255.0 : (d[2 * i] * 16 + d[2 * i + 1]) / 255.0;
    };
    return {channel(0), channel(1), channel(2), d.size() == 8 ? channel(3) : 1.0};
}

double ReadNumber(const json& v, const std::string& where, const char* what, double min) {
    if (!v.is_number() || v.get<double>() < min) Fail(where, fmt::format("\"{}\" must be a number of at least {}", what, min));
    return v.get<double>();
}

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
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || (path && c == '/'))) return false;
    return name.find("//") == std::string_view::npos;
}

Item ReadItem(const json& node, const std::string& where, bool layer) {
    if (!node.is_object()) Fail(where, "an item is an object");
    Item it;
    it.shape = "rounded_rect";
    for (const auto& [key, v] : node.items()) {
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
            if (!v.is_array()) Fail(where, "\"layers\" must be a list");
            for (std::size_t i = 0; i < v.size(); ++i)
                it.layers.push_back(ReadItem(v[i], fmt::format("{} layer {}", where, i + 1), true));
        }
    }
    if (it.width < 1 || it.height < 1) Fail(where, "no \"size\"");
    return it;
}

// Sprites and pictures are whole pixels.
Item ReadWhole(const json& node, const std::string& where) {
    Item it = ReadItem(node, where, false);
    it.width = std::round(it.width);
    it.height = std::round(it.height);
    return it;
}

Item ReadSprite(const json& node, const std::string& where) {
    Item it = ReadWhole(node, where);
    it.name = node["name"].get<std::string>();
    if (node.contains("pivot")) it.pivot = ReadPair(node["pivot"], where, "pivot");
    if (node.contains("border")) {
        const json& b = node["border"];
        if (!b.is_array() || b.size() != 4 || !std::all_of(b.begin(), b.end(), [](const json& x) { return x.is_number(); }))
            Fail(where, "\"border\" must be [left, bottom, right, top]");
        it.border = std::array<double, 4>{b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()};
        // A sliced image stretches the middle: some must be left.
        if ((*it.border)[0] + (*it.border)[2] >= it.width || (*it.border)[1] + (*it.border)[3] >= it.height)
            Fail(where, "the border leaves no middle");
    }
    return it;
}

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
            merged = base->second;
            merged.update(s);
            merged.erase("like");
        }
        atlas.sprites.push_back(ReadSprite(merged, at));
        earlier.emplace(name, std::move(merged));
    }
    return atlas;
}

}  // namespace

Description ParseDescription(std::string_view text) {
    json doc;
    try {
        doc = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        Fail("description", fmt::format("not JSON: {}", e.what()));
    }
    if (!doc.is_object()) Fail("description", "not an object");
    for (const auto& [key, v] : doc.items())
        if (key != "atlases" && key != "pictures") Fail("description", fmt::format("unknown field \"{}\"", key));
    Description d;
    std::set<std::string> atlasNames;
    if (doc.contains("atlases")) {
        if (!doc["atlases"].is_array()) Fail("description", "\"atlases\" must be a list");
        for (std::size_t i = 0; i < doc["atlases"].size(); ++i) {
            d.atlases.push_back(ReadAtlas(doc["atlases"][i], i));
            if (!atlasNames.insert(d.atlases.back().name).second)
                Fail(fmt::format("atlas \"{}\"", d.atlases.back().name), "listed twice");
        }
    }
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
            for (const char* key : {"pivot", "border", "like"})
                if (p.contains(key)) Fail(where, fmt::format("\"{}\" is for sprites", key));
            Item it = ReadWhole(p, where);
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
    try {
        return ParseDescription(text.str());
    } catch (const DescriptionError& e) {
        throw DescriptionError(fmt::format("{}: {}", file.string(), e.what()));
    }
}

}  // namespace artgen
