// Packing the sprites into pages, writing the pages, catalogues and pictures, and the sheet scene.
#include "ArtGen.h"

#include "Painter.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <numeric>

namespace artgen {

namespace {

// Neighbours share a single gap of 2: Pack starts at the padding and steps by a sprite's size plus
// one padding.
constexpr int kPadding = 2;  // transparent pixels around every sprite of a page

// Rounds to the nearest whole pixel, at least 1: 10.5 gives 11, 0.2 gives 1. Packing, clipping and
// the catalogue must all size sprites through this, or the catalogue's rectangles would not match
// the page.
int Pixels(double v) { return std::max(1, static_cast<int>(std::lround(v))); }

// Draws into a fresh transparent surface and writes it as a PNG.
void WritePng(const std::filesystem::path& file, int width, int height, const std::function<void(cairo_t*)>& draw) {
    std::filesystem::create_directories(file.parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    // Errors stick to a cairo context, so one look after the drawing catches a failure in any step
    // of it. It has to be read before the context is destroyed.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        status = cairo_surface_write_to_png(surface, file.c_str());
    }
    // Freed before the throw below, so neither a failed drawing nor a failed write leaks the
    // surface.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(fmt::format("cannot write {}: {}", file.string(), cairo_status_to_string(status)));
}

// The sprite-sheet catalogue the engine reads, one sprite a line, in listing order.
std::string Catalogue(const AtlasDesc& atlas, const PageLayout& page) {
    // The outer object is written by hand to get one sprite a line, which dump() alone would not
    // give. Doubled braces are fmt's escape for single ones.
    std::string out = fmt::format("{{\n \"texture\": \"{}\",\n \"pixelsPerUnit\": 100,\n \"sprites\": [\n", atlas.name);
    for (std::size_t i = 0; i < page.placements.size(); ++i) {
        const Placement& p = page.placements[i];
        // The ordered kind keeps the keys as inserted; plain json would sort them by name.
        nlohmann::ordered_json s;
        s["name"] = p.sprite->name;
        s["x"] = p.x;
        s["y"] = p.y;
        s["width"] = Pixels(p.sprite->width);
        s["height"] = Pixels(p.sprite->height);
        // Left out when it is the centre, the default of Item.
        if (p.sprite->pivot != std::array<double, 2>{0.5, 0.5}) s["pivot"] = p.sprite->pivot;
        if (p.sprite->border) s["border"] = *p.sprite->border;
        out += "  " + s.dump() + (i + 1 < page.placements.size() ? ",\n" : "\n");
    }
    return out + " ]\n}\n";
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // Binary, so that line ends stay a bare \n on Windows too and the files are the same bytes
    // everywhere.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing here brings a write error, such as a full disk, to light; the destructor would
    // swallow it. A failed open ends here as well.
    if (!out.flush()) throw std::runtime_error(fmt::format("cannot write {}", file.string()));
}

}  // namespace

// The placements point into `atlas.sprites`, so the atlas must outlive the layout and its sprite
// list must not change meanwhile.
PageLayout Pack(const AtlasDesc& atlas) {
    PageLayout page;
    int widest = 0;
    for (const Item& s : atlas.sprites) widest = std::max(widest, Pixels(s.width));
    // Starts at 16 or more and doubles until the widest sprite fits with padding on both sides: a
    // sprite of 1500 turns 1024 into 2048. The lower bound also keeps a width of 0 from doubling
    // forever.
    page.width = std::max(16, atlas.pageWidth);
    while (page.width < widest + 2 * kPadding) page.width *= 2;
    std::vector<std::size_t> order(atlas.sprites.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, so sprites of like height share a shelf and little room is lost. The stable
    // sort leaves equal heights in listing order, which keeps the layout reproducible.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return Pixels(atlas.sprites[a].height) > Pixels(atlas.sprites[b].height);
    });
    std::vector<Placement> placed(atlas.sprites.size());
    // The next free corner, and the height of the tallest sprite on the current shelf.
    int x = kPadding, y = kPadding, shelf = 0;
    for (std::size_t i : order) {
        const Item& s = atlas.sprites[i];
        const int w = Pixels(s.width), h = Pixels(s.height);
        // On a page 64 wide, two sprites of 30: the first sits at x = 2, the second would start at
        // 34 and need 34 + 30 + 2 = 66, so it opens a new shelf. Any sprite fits on an empty shelf
        // thanks to the widening above.
        if (x + w + kPadding > page.width) {
            y += shelf + kPadding;
            x = kPadding;
            shelf = 0;
        }
        // Stored under its listing index although visited by height, so the catalogue keeps the
        // description's order.
        placed[i] = {&s, x, y};
        x += w + kPadding;
        shelf = std::max(shelf, h);
    }
    // Rounded up to a multiple of 4: 2 + 30 + 2 = 34 becomes 36. An atlas without sprites gets a
    // height of 4.
    page.height = (y + shelf + kPadding + 3) / 4 * 4;
    page.placements = std::move(placed);
    return page;
}

// The first file that cannot be written throws, and those already written stay on disk.
std::vector<std::filesystem::path> Generate(const Description& description, const std::filesystem::path& out) {
    std::vector<std::filesystem::path> written;
    const LabelFont font;
    for (const AtlasDesc& atlas : description.atlases) {
        const PageLayout page = Pack(atlas);
        const auto png = out / "Atlases" / (atlas.name + ".png");
        WritePng(png, page.width, page.height, [&](cairo_t* cr) {
            for (const Placement& p : page.placements) {
                // A cairo clip can only shrink, so each sprite's clip is undone by the restore;
                // otherwise the next sprite would be cut by this one's rectangle. The clip keeps
                // shadows and rotated corners off the neighbours.
                cairo_save(cr);
                cairo_rectangle(cr, p.x, p.y, Pixels(p.sprite->width), Pixels(p.sprite->height));
                cairo_clip(cr);
                DrawItem(cr, *p.sprite, p.x, p.y, font);
                cairo_restore(cr);
            }
        });
        const auto json = out / "Atlases" / (atlas.name + ".json");
        WriteText(json, Catalogue(atlas, page));
        written.push_back(png);
        written.push_back(json);
    }
    for (const Item& picture : description.pictures) {
        // The name is a resource path and may hold slashes; WritePng makes the folders.
        const auto png = out / (picture.name + ".png");
        WritePng(png, Pixels(picture.width), Pixels(picture.height), [&](cairo_t* cr) { DrawItem(cr, picture, 0, 0, font); });
        written.push_back(png);
    }
    return written;
}

// Works in two passes, as the cell height depends on the total number of rows: first entries get
// their row and column, then the objects are laid out from the top down.
nlohmann::json SheetScene(const Description& description) {
    using nlohmann::json;
    constexpr double kWidth = 640, kHeight = 1136, kMargin = 8, kHeader = 24, kLabel = 14;
    constexpr int kColumns = 6;
    struct Entry {
        std::string atlas;  // empty: a picture by path
        const Item* item;
        int row = 0, column = 0;
    };
    struct Group {
        std::string title;
        std::vector<Entry> entries;
        int rows = 0;
    };
    std::vector<Group> groups;
    for (const AtlasDesc& a : description.atlases) {
        groups.push_back({fmt::format("{} ({} sprites)", a.name, a.sprites.size()), {}});
        for (const Item& s : a.sprites) groups.back().entries.push_back({a.name, &s});
    }
    groups.push_back({"pictures by path", {}});
    for (const Item& p : description.pictures) groups.back().entries.push_back({"", &p});
    // An empty group would still take up a header and, by the count below, one row.
    std::erase_if(groups, [](const Group& g) { return g.entries.empty(); });
    // Rows and columns, then cells as large as the screen allows.
    int rows = 0;
    for (Group& g : groups) {
        int row = 0, column = 0;
        for (Entry& e : g.entries) {
            // Wraps just before an entry that needs it, so six entries make one row and seven make
            // two.
            if (column == kColumns) ++row, column = 0;
            e.row = row, e.column = column++;
        }
        g.rows = row + 1;
        rows += g.rows;
    }
    const double cellWidth = (kWidth - 2 * kMargin) / kColumns;
    const double room = kHeight - 2 * kMargin - kHeader * static_cast<double>(groups.size());
    // Cells are (640 - 16) / 6 = 104 wide and at most 118 high. With two groups the room is 1136 -
    // 16 - 48 = 1072, so ten rows shrink them to 107.2. The max avoids dividing by zero when there
    // is nothing to show.
    const double cellHeight = std::min(cellWidth + kLabel, room / std::max(rows, 1));
    // Callers measure y downwards from the top left corner; anchored positions grow upwards, hence
    // the minus.
    auto rect = [](double x, double y, double w, double h, std::array<double, 2> pivot) {
        return json{{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", pivot}, {"anchoredPosition", {x, -y}},
                    {"sizeDelta", {w, h}}};
    };
    auto label = [&](const std::string& name, const std::string& text, double x, double y, double w, double h, int size,
                     int alignment) {
        return json{{"name", name},
                    {"rect", rect(x, y, w, h, {0, 1})},
                    {"components",
                     {{{"type", "Text"}, {"text", text}, {"fontSize", size}, {"alignment", alignment},
                       {"color", {0.85, 0.88, 0.92, 1}}, {"raycastTarget", false}}}}};
    };
    json children = json::array();
    double y = kMargin;
    for (const Group& g : groups) {
        children.push_back(label("Header " + g.title, g.title, kMargin, y, kWidth - 2 * kMargin, kHeader, 16, 3));
        y += kHeader;
        for (const Entry& e : g.entries) {
            const Item& it = *e.item;
            const double x0 = kMargin + e.column * cellWidth, y0 = y + e.row * cellHeight;
            const double boxW = cellWidth - 6, boxH = cellHeight - kLabel - 4;
            // Shrinks to fit but never enlarges: in a box of 98 x 100, an item of 196 x 50 gets
            // 0.5 and one of 40 x 40 stays as it is.
            const double k = std::min({boxW / it.width, boxH / it.height, 1.0});
            json image{{"type", "Image"}, {"raycastTarget", false}};
            if (e.atlas.empty())
                image["picture"] = it.name;
            else
                image["atlas"] = e.atlas, image["spriteName"] = it.name;
            // The last part of a picture's path. Without a slash rfind gives npos, and npos + 1
            // wraps to 0, which keeps the whole name.
            const std::string shown = e.atlas.empty() ? it.name.substr(it.name.rfind('/') + 1) : it.name;
            children.push_back({{"name", fmt::format("{} {}", e.atlas, it.name)},
                                {"rect", rect(x0 + cellWidth / 2, y0 + 2 + boxH / 2, it.width * k, it.height * k, {0.5, 0.5})},
                                {"components", {image}}});
            children.push_back(label("Label " + shown, shown, x0, y0 + cellHeight - kLabel, cellWidth, kLabel, 10, 4));
        }
        y += cellHeight * g.rows;
    }
    // 5.68 is half the canvas height of 1136 at 100 pixels per unit, so the sheet fills the view
    // from top to bottom.
    json camera{{"name", "Main Camera"},
                {"tag", "MainCamera"},
                {"position", {0, 0, -10}},
                {"components", {{{"type", "Camera"}, {"orthographicSize", 5.68}, {"backgroundColor", {0.2, 0.22, 0.26, 1}}}}}};
    json canvas{{"name", "Canvas"},
                {"rect", {{"sizeDelta", {kWidth, kHeight}}}},
                {"components", {{{"type", "Canvas"}, {"worldCamera", "Main Camera"}}}},
                {"children", children}};
    return json{{"objects", {camera, canvas}}};
}

void WriteSheetScene(const Description& description, const std::filesystem::path& file) {
    // Unlike WriteText this makes no folders: the target's folder must exist, or the call throws.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << SheetScene(description).dump(1) << '\n';
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace artgen
