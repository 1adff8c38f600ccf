/*
 * Follows sprite data from its JSON sheet to the components that show it. The sheet tests pass
 * text to the parser or through a small reader function, so they need neither files nor a scene.
 * The atlas and scene tests write sheets, scenes and the head of a picture into a temporary
 * directory, start a harness on it and load "Main", after which the components already hold their
 * sprites. Bad or absent input is judged by the log as well as by the null or placeholder
 * returned, so some tests clear the log or start a capture just before the calls they measure.
 */
#include "engine/render/Atlas.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Graphic.h"

#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::SpriteSheet;

// A sheet as the art tool writes them.
std::optional<std::string> ReadIconSheet(const std::string& path) {
    // This stands for a file system holding one file. Any other path gives nullopt, which Load
    // reports as a sheet that was not found, not as bad JSON.
    if (path != "Atlases/icon_atlas.json") return std::nullopt;
    // The entries differ in what they leave out: button_grey has no y, multiplier_1_button has no
    // x, and just one sprite each gives a border and a pivot. The sheet loads with all four only
    // because absent keys have defaults.
    return R"({
 "texture": "icon_atlas",
 "pixelsPerUnit": 100,
 "sprites": [
  {"name": "button_green", "x": 0, "y": 0, "width": 240, "height": 96, "border": [32, 36, 32, 28]},
  {"name": "button_grey", "x": 240, "width": 240, "height": 96},
  {"name": "multiplier_1_button", "y": 96, "width": 128, "height": 128},
  {"name": "start_icon_dungeon_1", "x": 128, "y": 96, "width": 160, "height": 160, "pivot": [0.5, 0]}
 ]
})";
}

TEST(SpriteSheet, LoadsSpritesWithRectsPivotsBordersAndSizes) {
    auto sheet = SpriteSheet::Load("Atlases/icon_atlas.json", ReadIconSheet);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Texture(), "icon_atlas");
    ASSERT_EQ(sheet->Sprites().size(), 4u);
    auto icon = sheet->Find("start_icon_dungeon_1");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->texture, "icon_atlas");
    // The numbers are x, y, width and height as the sheet gives them; they are not divided by the
    // pixels per unit.
    EXPECT_EQ(icon->rect, (engine::Rect{128, 96, 160, 160}));
    EXPECT_EQ(icon->pivot, (engine::Vec2{0.5f, 0}));
    EXPECT_EQ(icon->pixelsPerUnit, 100);
    EXPECT_EQ(icon->PixelSize(), (engine::Vec2{160, 160}));
    EXPECT_FALSE(icon->placeholder);
    // A sprite without a border key compares equal to a default one, so code that draws it needs
    // no separate "has a border" flag.
    EXPECT_EQ(icon->border, engine::SpriteBorder{});
    // button_green gives no pivot, so it gets the middle of its rect, 0.5 and 0.5.
    EXPECT_EQ(sheet->Find("button_green")->pivot, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sheet->Find("button_green")->border, (engine::SpriteBorder{32, 36, 32, 28}));
}

// Sheets in the art tool's plain form take a quick reading, any other valid JSON the full one: both
// give the same sprites.
TEST(SpriteSheet, ReadsEveryValidFormToTheSameSprites) {
    // What the single sprite of each text must come out as. Its name "a" and texture "t" are the
    // same in every row, so the loop checks those as constants.
    struct Case {
        const char* text;
        engine::Rect rect;
        engine::Vec2 pivot;
        engine::SpriteBorder border;
        float pixelsPerUnit;
    };
    // The second row turns the usual order round, with the texture after the sprites, and spreads
    // the text with blanks; its 4.5e1 must read as 45 and its 1E1 as 10. Where x, y or
    // pixelsPerUnit is absent, 0, 0 and 100 are expected. The -0 of the third row compares equal
    // to 0. In the last row width is given as 9 and then 2, and the later value counts.
    const Case cases[] = {
        {R"({"texture":"t","pixelsPerUnit":50,"sprites":[{"name":"a","x":1,"y":2,"width":30,"height":40}]})",
         {1, 2, 30, 40}, {0.5f, 0.5f}, {}, 50},
        {"\t{ \"sprites\" :\r\n[ { \"border\" : [ 1 , 2 , 3 , 4 ] , \"height\" : 4.5e1 , \"width\" : 1E1 , \"name\" : \"a\" } ] ,"
         " \"texture\" : \"t\" }\n",
         {0, 0, 10, 45}, {0.5f, 0.5f}, {1, 2, 3, 4}, 100},
        {R"({"texture":"t","sprites":[{"name":"a","width":0.1,"height":3,"pivot":[-0.25,1e-1],"x":-0}]})",
         {0, 0, 0.1f, 3}, {-0.25f, 0.1f}, {}, 100},
        // An escaped text, a key the sheet does not use and a key given twice go the full way.
        {R"({"texture":"\u0074","sprites":[{"name":"\u0061","width":2,"height":2}]})", {0, 0, 2, 2}, {0.5f, 0.5f}, {}, 100},
        {R"({"texture":"t","made":"by hand","sprites":[{"name":"a","width":2,"height":2,"tag":[]}]})",
         {0, 0, 2, 2}, {0.5f, 0.5f}, {}, 100},
        {R"({"texture":"t","sprites":[{"name":"a","width":9,"width":2,"height":2}]})", {0, 0, 2, 2}, {0.5f, 0.5f}, {}, 100},
    };
    for (const auto& c : cases) {
        // Each row gets its own capture, so an error logged for one text cannot be charged to the
        // next.
        engine::LogCapture log;
        auto sheet = SpriteSheet::Parse(c.text, "good");
        // A failure here ends the whole test, not just this row, because the lines below
        // dereference the sheet.
        ASSERT_TRUE(sheet) << c.text;
        EXPECT_FALSE(log.Has(engine::LogLevel::Error, "sprite sheet")) << c.text;
        EXPECT_EQ(sheet->Texture(), "t") << c.text;
        ASSERT_EQ(sheet->Sprites().size(), 1u) << c.text;
        // The reference points into the sheet, which stays alive until the end of the pass.
        const engine::Sprite& sprite = *sheet->Sprites().front();
        EXPECT_EQ(sprite.name, "a") << c.text;
        EXPECT_EQ(sprite.texture, "t") << c.text;
        EXPECT_EQ(sprite.rect, c.rect) << c.text;
        EXPECT_EQ(sprite.pivot, c.pivot) << c.text;
        EXPECT_EQ(sprite.border, c.border) << c.text;
        EXPECT_EQ(sprite.pixelsPerUnit, c.pixelsPerUnit) << c.text;
    }
}

TEST(SpriteSheet, RejectsBadSheetsWithAnError) {
    // A text and the error it must log. The word "bad" after "sprite sheet" is the name the loop
    // passes to Parse, not part of the message.
    struct Case {
        const char* text;
        const char* error;
    };
    // The border [6, 0, 6, 0] fails because its first and third edges take 6 + 6 = 12 of a sprite
    // 10 wide, while [1, -1, 1, 1] would fit but has a negative edge. A height of "1" is text, not
    // a number, and is not converted. Text after the closing brace spoils the sheet even though
    // the object before it is complete.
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
        {R"({"texture": "t", "sprites": [{"name": "a", "width": 10, "height": 10, "border": [6, 0, 6, 0]}]})",
         "sprite sheet bad: sprite \"a\" has a bad border"},
        {R"({"texture": "t", "sprites": [{"name": "a", "width": 10, "height": 10, "border": [1, -1, 1, 1]}]})",
         "sprite sheet bad: sprite \"a\" has a bad border"},
        {R"({"texture": "t", "sprites": [{"name": "a", "width": 1, "height": "1"}]})",
         "sprite sheet bad: sprite \"a\" has no valid size"},
        {R"({"texture": "t", "sprites": [{"name": "a", "width": 1, "height": 1, "x": -1}]})",
         "sprite sheet bad: sprite \"a\" has a bad position"},
        {R"({"texture": "t", "sprites": [{"name": "a", "width": 1, "height": 1}]} trailing)", "sprite sheet bad: not JSON"},
        {R"({"texture": "", "sprites": []})", "sprite sheet bad: no texture name"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        // One bad sprite costs the whole sheet: the row that lists "a" twice gives null, not a
        // sheet with the first "a". An atlas behaves otherwise and keeps what it took before a
        // clash.
        EXPECT_EQ(SpriteSheet::Parse(c.text, "bad"), nullptr) << c.text;
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, c.error)) << c.text;
    }
    engine::LogCapture log;
    // The reader answers nullopt for this path, so nothing reaches the parser, and the error
    // carries the path instead of a sheet name.
    EXPECT_EQ(SpriteSheet::Load("Atlases/none.json", ReadIconSheet), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "sprite sheet not found: Atlases/none.json"));
}

TEST(SpriteSheet, MissingSpriteWarnsAndGivesAPlaceholderWhenLenient) {
    auto sheet = SpriteSheet::Load("Atlases/icon_atlas.json", ReadIconSheet);
    ASSERT_TRUE(sheet);
    // Started after the load, so the lines counted below come from GetSprite alone.
    engine::LogCapture log;
    // The two pointers are equal, so GetSprite hands out the sheet's own sprite, not a copy, and
    // logs nothing when the name is known.
    EXPECT_EQ(sheet->GetSprite("button_grey", false), sheet->Find("button_grey"));
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(sheet->GetSprite("card_set_7", false), nullptr);
    auto placeholder = sheet->GetSprite("card_set_7", true);
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->placeholder);
    EXPECT_EQ(placeholder->name, "card_set_7");
    // There is no rect to take a size from, so the placeholder measures 100 by 100.
    EXPECT_EQ(placeholder->PixelSize(), (engine::Vec2{100, 100}));
    // The strict call and the lenient one each warn. The flag decides what is returned, not
    // whether the miss is logged.
    EXPECT_EQ(log.Count("sprite not found: card_set_7"), 2u);
}

// Atlases as the main scene holds them: sheets by texture name under "Atlases/".
struct AtlasScene {
    // Declared before the harness so that it is destroyed after it: members go in reverse order,
    // and the harness works on this directory's path.
    engine::TempDir content;
    std::unique_ptr<engine::Harness> h;

    // Writes all content first, then starts the harness on it and loads the scene, so an atlas is
    // ready to ask as soon as the constructor returns.
    explicit AtlasScene(bool lenient) {
        content.Write("Atlases/icons.json", R"({"texture": "icons", "sprites": [
            {"name": "coin", "width": 64, "height": 64}, {"name": "gem", "x": 64, "width": 48, "height": 64}]})");
        content.Write("Atlases/cards.json", R"({"texture": "cards", "sprites": [{"name": "card_1", "width": 200,
            "height": 300}]})");
        // The second "coin" stands between "star" and "heart", so the test can tell what was taken
        // before the clash from what came after it. Its size of 10 by 10 tells it from the 64 by
        // 64 one in icons.
        content.Write("Atlases/more_icons.json", R"({"texture": "more_icons", "sprites": [
            {"name": "star", "width": 32, "height": 32}, {"name": "coin", "width": 10, "height": 10},
            {"name": "heart", "width": 32, "height": 32}]})");
        content.Write("scenes/scenes.json", R"({"Main": "scenes/Main.json"})");
        content.Write("scenes/Main.json", R"({"objects": [{"name": "ViewManager", "children": [
            {"name": "IconAtlas", "components": [{"type": "Atlas", "AtlasTextureList": ["icons", "cards"]}]},
            {"name": "EmptyAtlas", "components": [{"type": "Atlas"}]},
            {"name": "ClashingAtlas", "components": [{"type": "Atlas",
                "AtlasTextureList": ["icons", "more_icons", "cards"]}]}]}]})");
        engine::HarnessOptions o;
        o.content = content.Path();
        o.lenientContent = lenient;
        h = std::make_unique<engine::Harness>(o);
        h->LoadSceneAdditive("Main");
    }
    // The name must be a child of ViewManager that has an Atlas, since the result is dereferenced
    // at once.
    engine::Atlas& Get(const char* name) { return *h->Get<engine::Atlas>(std::string("ViewManager/") + name); }
};

TEST(Atlas, LoadsEveryTextureOfItsListByName) {
    AtlasScene scene(false);
    engine::Atlas& icons = scene.Get("IconAtlas");
    // Two sprites from icons and one from cards, all in one dictionary without the name of their
    // sheet. That is why a name may occur only once over the whole list.
    EXPECT_EQ(icons.SpriteDictionary.size(), 3u);
    for (const char* name : {"coin", "gem", "card_1"}) {
        EXPECT_TRUE(icons.HasSprite(name)) << name;
        ASSERT_TRUE(icons.GetSprite(name)) << name;
        EXPECT_EQ(icons.GetSprite(name)->name, name);
    }
    EXPECT_EQ(icons.GetSprite("card_1")->texture, "cards");
    EXPECT_EQ(icons.GetSprite("gem")->PixelSize(), (engine::Vec2{48, 64}));

    // A name met twice stops the loading there: "star" came before it, "heart" and "cards" do not.
    engine::Atlas& clashing = scene.Get("ClashingAtlas");
    // The message was logged while the scene loaded, so the log must not be cleared between
    // building the AtlasScene and this check.
    EXPECT_TRUE(scene.h->Log().Has(engine::LogLevel::Error,
                                   "atlas \"ViewManager/ClashingAtlas\": sprite \"coin\" of more_icons is already in "
                                   "the atlas; the rest is not loaded"));
    EXPECT_TRUE(clashing.HasSprite("star"));
    EXPECT_FALSE(clashing.HasSprite("heart"));
    EXPECT_FALSE(clashing.HasSprite("card_1"));
    EXPECT_EQ(clashing.GetSprite("coin")->PixelSize(), (engine::Vec2{64, 64})) << "the first one stays";
}

TEST(Atlas, UnknownSpriteWarnsAndShowsAPlaceholderOnlyWhenLenient) {
    for (bool lenient : {false, true}) {
        AtlasScene scene(lenient);
        // Loading has already logged the clash of ClashingAtlas; clearing leaves just what the
        // lookups below write.
        scene.h->Log().Clear();
        // EmptyAtlas has no texture list at all, and must answer an unknown name just as a filled
        // atlas does.
        for (const char* atlas : {"IconAtlas", "EmptyAtlas"}) {
            engine::Atlas& a = scene.Get(atlas);
            EXPECT_FALSE(a.HasSprite("map_piece_9"));
            auto sprite = a.GetSprite("map_piece_9");
            EXPECT_EQ(sprite != nullptr, lenient) << atlas;
            if (sprite) {
                EXPECT_TRUE(sprite->placeholder);
                EXPECT_EQ(sprite->name, "map_piece_9");
            }
        }
        // One warning for each of the two atlases, lenient or not. HasSprite asked for the same
        // name and added none, so it can be used to test for a sprite quietly.
        EXPECT_EQ(scene.h->Log().Count("sprite not found: map_piece_9"), 2u);
    }
}

}  // namespace

namespace {

// Sprites a scene gives its renderers and images: by name from an atlas texture or as a picture by
// path, taken when they awake; each sheet is read once.
TEST(SceneSprite, RenderersAndImagesTakeTheSpriteTheirSceneNames) {
    engine::TempDir content;
    using namespace std::string_view_literals;
    // There is no "gem" in this sheet, so the Missing image finds its sheet but not its sprite,
    // unlike the two NoSheet images, whose sheet does not exist.
    content.Write("Atlases/icons.json", R"({"texture": "icons", "sprites": [
        {"name": "coin", "width": 64, "height": 64}, {"name": "panel", "y": 64, "width": 100, "height": 80,
         "border": [20, 20, 20, 30]}]})");
    // The sv suffix keeps the full length of the literal; as a plain C string it would end at the
    // first zero byte. There is no pixel data, and the size can still be read from these bytes.
    content.Write("Textures/splash.png", "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\x80\0\0\x04\x70\x08\x06\0\0\0"sv);
    content.Write("scenes/scenes.json", R"({"Main": "scenes/Main.json"})");
    content.Write("scenes/Main.json", R"({"objects": [
        {"name": "Coin", "components": [{"type": "SpriteRenderer", "atlas": "icons", "spriteName": "coin"}]},
        {"name": "Label", "components": [{"type": "SpriteRenderer", "spriteName": "pocket 1"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "components": [{"type": "Image", "atlas": "icons", "spriteName": "panel", "imageType": 1}]},
            {"name": "Splash", "components": [{"type": "Image", "picture": "Textures/splash"}]},
            {"name": "Missing", "components": [{"type": "Image", "atlas": "icons", "spriteName": "gem"}]},
            {"name": "NoSheet1", "components": [{"type": "Image", "atlas": "cards", "spriteName": "card_1"}]},
            {"name": "NoSheet2", "components": [{"type": "Image", "atlas": "cards", "spriteName": "card_2"}]}]}]})");
    engine::Harness h(content.Path());
    h.LoadSceneAdditive("Main");

    auto coin = h.Get<engine::SpriteRenderer>("Coin")->GetSprite();
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->texture, "icons");
    // 64 pixels at the default 100 pixels per unit make 0.64 units.
    EXPECT_EQ(h.Get<engine::SpriteRenderer>("Coin")->DrawSize(), (engine::Vec2{0.64f, 0.64f}));
    EXPECT_EQ(h.Get<engine::SpriteRenderer>("Label")->GetSprite(), nullptr) << "a name alone is a label";
    auto* panel = h.Get<engine::Image>("Canvas/Panel");
    ASSERT_TRUE(panel->GetSprite());
    EXPECT_EQ(panel->GetSprite()->border, (engine::SpriteBorder{20, 20, 20, 30}));
    // The scene gives the image type as the number 1, which must arrive as Sliced.
    EXPECT_EQ(panel->type, engine::ImageType::Sliced);
    ASSERT_TRUE(h.Get<engine::Image>("Canvas/Splash")->GetSprite());
    EXPECT_EQ(h.Get<engine::Image>("Canvas/Splash")->GetSprite()->PixelSize(), (engine::Vec2{640, 1136}));

    // Lenient (headless) content: what is missing warns and shows a placeholder of its name.
    auto missing = h.Get<engine::Image>("Canvas/Missing")->GetSprite();
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->placeholder);
    EXPECT_EQ(missing->name, "gem");
    EXPECT_TRUE(h.Log().Has(engine::LogLevel::Warning, "sprite not found: gem"));
    EXPECT_TRUE(h.Log().Has(engine::LogLevel::Warning, "sprite not found: card_2"));
    // Two images ask for cards, but its absence is logged once: a failed sheet is not reported
    // again for each user.
    EXPECT_EQ(h.Log().Count("sprite sheet not found: Atlases/cards"), 1u);
    // Asking for the sheet again must give the very sprite the renderer took when it awoke, which
    // holds only if the sheet was not read a second time.
    EXPECT_EQ(coin, h.GetPlatform().GetResources().LoadSpriteSheet("icons")->Find("coin")) << "one sheet, kept";
}

}  // namespace
