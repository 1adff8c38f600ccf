/*
 * Tests the picture generator from its description text to the files a scene loads. The first test
 * takes the game's own description through loading, drawing, catalogue parsing and a scene, so the
 * drawn files and the engine must agree on names, sizes and places. The second parses a small
 * buildings description and compares the raw pixels of the forms drawn from it. The last gives
 * faulty descriptions to the parser and looks for the fault and its place in the error. Drawn
 * files go to temporary folders, and the helpers read them back as bytes, as a size or as the
 * pixels of one rectangle.
 */
#include "ArtGen.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Graphic.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the bytes as they are on disk, which the comparison of two runs needs. A file
// that cannot be opened gives an empty string, not an error, so callers have to check the content.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Cairo answers an unreadable file with an error surface instead of null, and its width and height
// read as 0, so a missing picture shows up as a wrong size.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    std::pair<int, int> size{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_surface_destroy(s);
    return size;
}

// The game's own description: drawn twice into two folders, every file is byte for byte the same, and
// every sprite it lists is in its atlas's catalogue, at its size, on its page, overlapping no other.
TEST(ArtGen, TheGameDescriptionDrawsTheSameFilesTwiceAndCataloguesEverySprite) {
    const artgen::Description d = artgen::LoadDescription(QUORVELL_ART_DESCRIPTION);
    ASSERT_FALSE(d.atlases.empty());
    engine::TempDir first, second;
    const auto files = artgen::Generate(d, first.Path());
    artgen::Generate(d, second.Path());
    // An atlas makes two files, its page and its catalogue, and a picture makes one: 2 atlases and
    // 3 pictures would give 7.
    ASSERT_EQ(files.size(), d.atlases.size() * 2 + d.pictures.size());
    for (const auto& file : files) {
        const auto relative = std::filesystem::relative(file, first.Path());
        const std::string bytes = ReadBytes(file);
        // Two missing files would both read as empty and compare equal, so the lower bound on the
        // size is what makes the next comparison mean something.
        EXPECT_GT(bytes.size(), 100u) << relative;
        EXPECT_EQ(bytes, ReadBytes(second.Path() / relative)) << relative << " differs between two runs";
    }
    for (const artgen::AtlasDesc& atlas : d.atlases) {
        const auto folder = first.Path() / "Atlases";
        auto sheet = engine::SpriteSheet::Parse(ReadBytes(folder / (atlas.name + ".json")), atlas.name);
        ASSERT_TRUE(sheet) << atlas.name;
        EXPECT_EQ(sheet->Texture(), atlas.name);
        // Equal counts, together with the search for each described name below, show that the
        // catalogue holds nothing beyond the description.
        EXPECT_EQ(sheet->Sprites().size(), atlas.sprites.size()) << atlas.name;
        const auto [pageWidth, pageHeight] = PngSize(folder / (atlas.name + ".png"));
        std::vector<engine::Rect> taken;
        for (const artgen::Item& s : atlas.sprites) {
            auto sprite = sheet->Find(s.name);
            ASSERT_TRUE(sprite) << atlas.name << " lacks " << s.name;
            const engine::Rect r = sprite->rect;
            EXPECT_EQ(sprite->PixelSize(), (engine::Vec2{static_cast<float>(s.width), static_cast<float>(s.height)})) << s.name;
            EXPECT_EQ(sprite->pivot, (engine::Vec2{static_cast<float>(s.pivot[0]), static_cast<float>(s.pivot[1])})) << s.name;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= pageWidth && r.y + r.height <= pageHeight) << s.name;
            // Two rectangles overlap only when they do so on both axes. The comparisons are
            // strict, so sprites may touch: with x 0 and width 8 beside x 8, the test 8 < 0 + 8 is
            // false.
            for (const engine::Rect& o : taken)
                EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height)
                    << s.name << " overlaps another sprite";
            // Added after the check, so a sprite is never compared with itself and each pair is
            // compared once.
            taken.push_back(r);
        }
    }
    for (const artgen::Item& p : d.pictures)
        EXPECT_EQ(PngSize(first.Path() / (p.name + ".png")), (std::pair{static_cast<int>(p.width), static_cast<int>(p.height)}));

    // The sheet scene over the drawn files, content strict: every image finds its picture.
    first.Write("scenes/scenes.json", R"({"Sheet": "scenes/Sheet.json"})");
    // The scene is made from the same description as the files, so an image without its picture
    // means that the two outputs disagree on a name.
    first.Write("scenes/Sheet.json", artgen::SheetScene(d).dump());
    engine::HarnessOptions o;
    o.content = first.Path();
    o.lenientContent = false;
    engine::Harness h(o);
    h.LoadSceneAdditive("Sheet");
    std::size_t images = 0;
    for (const auto& cell : h.Find("Canvas")->Children())
        if (auto* image = cell->GetComponent<engine::Image>()) {
            ++images;
            // Fatal, because the next line reads through the sprite.
            ASSERT_TRUE(image->GetSprite()) << cell->Name();
            EXPECT_FALSE(image->GetSprite()->placeholder) << cell->Name();
        }
    // The scene should show one image per picture and per atlas sprite. The loop above passes over
    // children without an image, so only this count reveals a missing one.
    std::size_t sprites = d.pictures.size();
    for (const artgen::AtlasDesc& atlas : d.atlases) sprites += atlas.sprites.size();
    EXPECT_EQ(images, sprites);
    EXPECT_TRUE(h.Log().Texts(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(h.Log().Texts(engine::LogLevel::Error).empty());
}

// The pixels of a sprite on its page.
std::string SpritePixels(const std::filesystem::path& page, const engine::Rect& r) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(page.c_str());
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Rows are stepped by the stride, which may be larger than the width times 4 bytes. With a
    // stride of 256, a sprite at x 10, y 2 starts at byte 2 * 256 + 10 * 4 = 552.
    const int stride = cairo_image_surface_get_stride(s);
    std::string pixels;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        pixels.append(reinterpret_cast<const char*>(data + y * stride + static_cast<int>(r.x) * 4),
                      static_cast<std::size_t>(r.width) * 4);
    // The pixel data belongs to the surface, so it is released only after the rows have been
    // copied.
    cairo_surface_destroy(s);
    return pixels;
}

// A building of the "buildings" section: a look per level and its lit, dim and damaged forms in the look
// atlas, an icon per level in the icon atlas, all different pictures.
TEST(ArtGen, ABuildingIsDrawnDifferentlyAtEveryLevelAndWhenDamaged) {
    // Details count from level 2 on, so the single entry here is level 2's circle. Level 3 has no
    // layers of its own, yet its picture must still differ from level 2's.
    const artgen::Description d = artgen::ParseDescription(R"({"buildings": [
      {"atlas": "looks", "icon_atlas": "icons", "size": 64, "icon_size": 48, "buildings": [
        {"node": 7, "levels": 3, "fill": "#3b86d9",
         "picture": [{"shape": "polygon", "size": 100, "vertices": [[-20, 20], [20, 20], [0, -20]], "fill": "#ffffff"}],
         "details": [[{"shape": "circle", "size": 10, "fill": "#ff0000", "at": [0, 5]}]]}]}]})");
    ASSERT_EQ(d.atlases.size(), 2u);
    std::vector<std::string> names;
    for (const artgen::Item& s : d.atlases[0].sprites) names.push_back(s.name);
    // Three levels of four forms make 12 names, level by level with the plain form first; the
    // comparison checks the order too.
    std::vector<std::string> expected;
    for (int level = 1; level <= 3; ++level)
        for (const char* form : {"", "_lit", "_dim", "_damaged"}) expected.push_back("building_7_" + std::to_string(level) + form);
    EXPECT_EQ(names, expected);
    ASSERT_EQ(d.atlases[1].sprites.size(), 3u);
    EXPECT_EQ(d.atlases[1].sprites[2].name, "icon_node_7_3");
    EXPECT_EQ(d.atlases[1].sprites[2].width, 48);

    engine::TempDir out;
    artgen::Generate(d, out.Path());
    const auto folder = out.Path() / "Atlases";
    auto sheet = engine::SpriteSheet::Parse(ReadBytes(folder / "looks.json"), "looks");
    ASSERT_TRUE(sheet);
    std::vector<std::string> pictures;
    for (const char* name : {"building_7_1", "building_7_2", "building_7_3", "building_7_1_damaged", "building_7_1_lit"}) {
        auto sprite = sheet->Find(name);
        ASSERT_TRUE(sprite) << name;
        pictures.push_back(SpritePixels(folder / "looks.png", sprite->rect));
        // Compares the newest picture with all those before it; the first has none, and five
        // pictures make 4 + 3 + 2 + 1 = 10 pairs.
        for (std::size_t i = 0; i + 1 < pictures.size(); ++i) EXPECT_NE(pictures[i], pictures.back()) << name;
    }
}

// Each case holds one faulty description and a part of the message it must cause. Places count
// from 1 here, as in "layer 1" and "buildings 1 building 1". In the border case the two 4s use up
// all 8 pixels of a side, so nothing is left to stretch.
TEST(ArtGen, ADescriptionProblemIsReportedWithWhereItIs) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"atlases": [{"name": "a", "sprites": [{"name": "x", "size": 8, "colour": "#fff"}]}]})",
         "atlas \"a\" sprite \"x\": unknown field \"colour\""},
        {R"({"atlases": [{"name": "a", "sprites": [{"name": "x", "size": 8}, {"name": "x", "size": 9}]}]})",
         "atlas \"a\" sprite \"x\": listed twice"},
        {R"({"atlases": [{"name": "a", "sprites": [{"name": "x", "like": "y", "size": 8}]}]})",
         "atlas \"a\" sprite \"x\": \"like\" names no earlier sprite of the atlas"},
        {R"({"atlases": [{"name": "a", "sprites": [{"name": "x", "size": 8, "fill": "red"}]}]})",
         "atlas \"a\" sprite \"x\": bad colour \"red\""},
        {R"({"atlases": [{"name": "a", "sprites": [{"name": "x", "size": [8, 8], "border": [4, 0, 4, 0]}]}]})",
         "atlas \"a\" sprite \"x\": the border leaves no middle"},
        {R"({"atlases": [{"name": "a", "sprites": [{"name": "x", "glyph": "coin"}]}]})", "atlas \"a\" sprite \"x\": no \"size\""},
        {R"({"atlases": [{"name": "../a", "sprites": []}]})", "atlas \"../a\": an atlas name is letters"},
        {R"({"pictures": [{"path": "Textures/../../x", "size": 8}]})", "picture \"Textures/../../x\": a picture path is"},
        {R"({"pictures": [{"path": "/tmp/x", "size": 8}]})", "picture \"/tmp/x\": a picture path is"},
        {R"({"atlases": [{"name": "a", "sprites": [{"name": "x", "size": 8, "layers": [{"size": 4, "shape": "blob"}]}]}]})",
         "atlas \"a\" sprite \"x\" layer 1: unknown shape \"blob\""},
        {R"({"atlases": [{"name": "a", "sprites": [{"name": "x", "size": 8, "shape": "polygon", "vertices": [[0, 0], [1, 1]]}]}]})",
         "atlas \"a\" sprite \"x\": a polygon needs at least 3 \"vertices\""},
        {R"({"atlases": [{"name": "a", "sprites": [{"name": "x", "size": 8, "grey": 2}]}]})",
         "atlas \"a\" sprite \"x\": \"grey\" must be a number from 0 to 1"},
        {R"({"buildings": [{"atlas": "a", "icon_atlas": "b", "buildings": [{"node": 1, "picture": []}]}]})",
         "buildings 1 building 1: no \"fill\""},
        {R"({"buildings": [{"atlas": "a", "icon_atlas": "b", "buildings": [{"node": 1, "levels": 2, "fill": "#fff",
             "picture": [], "details": [[], []]}]}]})",
         "buildings 1 building 1: \"details\" lists the layers of each level from 2 on"},
    };
    for (const Case& c : cases) {
        try {
            artgen::ParseDescription(c.text);
            // Reached only when the parser accepted the text; the failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const artgen::DescriptionError& e) {
            // A search instead of an equality, since some expected texts are only the beginning of
            // the message.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
