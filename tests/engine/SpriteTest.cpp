/*
 * Checks how a sprite sheet is built from JSON and how its sprites are then looked up by name.
 * Load fetches the text through the reader it is given, here one for the asset files, while Parse
 * takes the text directly, which lets the bad sheets be written in place. Both answer null and log
 * an error when no sheet can be made. A captured log stands beside the returned values, since a
 * caller learns the reason for a failure only from there.
 */
#include "engine/Log.h"
#include "engine/SpriteSheet.h"

#include "support/AssetFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::SpriteSheet;
using testing_support::ReadAssetFile;

// The expected numbers are those of the real atlas file, so a change to that atlas has to be
// followed here.
TEST(SpriteSheet, LoadsSpritesWithRectsPivotsAndSizes) {
    auto sheet = SpriteSheet::Load("atlases/icon_atlas.json", ReadAssetFile);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Texture(), "icon_atlas");
    ASSERT_EQ(sheet->Sprites().size(), 4u);
    auto icon = sheet->Find("start_icon_dungeon_1");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->texture, "icon_atlas");
    EXPECT_EQ(icon->rect, (engine::Rect{128, 96, 160, 160}));
    EXPECT_EQ(icon->pivot, (engine::Vec2{0.5f, 0}));
    EXPECT_EQ(icon->pixelsPerUnit, 100);
    EXPECT_EQ(icon->PixelSize(), (engine::Vec2{160, 160}));
    EXPECT_FALSE(icon->placeholder);
    EXPECT_EQ(sheet->Find("button_green")->pivot, (engine::Vec2{0.5f, 0.5f}));
}

// Each text breaks one rule, and a single bad sprite rejects the whole sheet instead of being
// skipped. The second argument only names the sheet in the message.
TEST(SpriteSheet, RejectsBadSheetsWithAnError) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"x", "sprite sheet bad: not JSON"},
        {R"({"sprites": []})", "sprite sheet bad: no texture name"},
        {R"({"texture": "t"})", "sprite sheet bad: no list of sprites"},
        {R"({"texture": "t", "sprites": [{"width": 1, "height": 1}]})", "sprite sheet bad: a sprite without a name"},
        {R"({"texture": "t", "sprites": [{"name": "a", "width": 0, "height": 1}]})",
         "sprite sheet bad: sprite \"a\" has no valid size"},
        {R"({"texture": "t", "sprites": [{"name": "a", "width": 1, "height": 1, "pivot": [0.5]}]})",
         "sprite sheet bad: sprite \"a\" has a bad pivot"},
        {R"({"texture": "t", "sprites": [{"name": "a", "width": 1, "height": 1}, {"name": "a", "width": 2, "height": 2}]})",
         "sprite sheet bad: sprite \"a\" listed twice"},
        {R"({"texture": "t", "pixelsPerUnit": 0, "sprites": []})", "sprite sheet bad: bad pixels per unit"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps an error from an earlier one from satisfying this
        // check.
        engine::LogCapture log;
        EXPECT_EQ(SpriteSheet::Parse(c.text, "bad"), nullptr) << c.text;
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.error)) << c.text;
    }
    engine::LogCapture log;
    // A file that cannot be read gets its own message, apart from the one for text that is not
    // JSON.
    EXPECT_EQ(SpriteSheet::Load("atlases/none.json", ReadAssetFile), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "sprite sheet not found: atlases/none.json"));
}

TEST(SpriteSheet, MissingSpriteWarnsAndGivesAPlaceholderWhenLenient) {
    auto sheet = SpriteSheet::Load("atlases/icon_atlas.json", ReadAssetFile);
    ASSERT_TRUE(sheet);
    // Capturing starts after the load, so the empty log below speaks for the lookup alone.
    engine::LogCapture log;
    EXPECT_EQ(sheet->GetSprite("button_grey", false), sheet->Find("button_grey"));
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(sheet->GetSprite("card_set_7", false), nullptr);
    auto placeholder = sheet->GetSprite("card_set_7", true);
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->placeholder);
    EXPECT_EQ(placeholder->name, "card_set_7");
    EXPECT_EQ(placeholder->PixelSize(), (engine::Vec2{100, 100}));
    EXPECT_EQ(log.Count("sprite not found: card_set_7"), 2u);
}

}  // namespace
