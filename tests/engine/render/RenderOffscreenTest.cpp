// What SDL draws offscreen for the objects of a scene.
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace engine;

using Colour = std::array<int, 3>;
constexpr Colour kRed{255, 0, 0}, kBlue{0, 0, 255};

// A w x h picture at `file`, black but for a red band `top` and a blue band `bottom`.
void WriteBands(const std::string& file, int w, int h, SDL_Rect top, SDL_Rect bottom) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 0, 0, 0, 255));
    SDL_FillRect(picture, &top, SDL_MapRGBA(picture->format, 255, 0, 0, 255));
    SDL_FillRect(picture, &bottom, SDL_MapRGBA(picture->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(picture, file.c_str()), 0);
    SDL_FreeSurface(picture);
}

// What SDL draws offscreen at 640 x 1136, written to `file` and read back.
class Shot {
public:
    // `again`: on the back end of the shot before (with what it keeps from it).
    Shot(Harness& h, const std::filesystem::path& file, bool again = false) {
        auto& render = RenderSystem::Of(h.GetPlatform());
        if (!again || !render.Backend()) render.SetBackend(MakeSdlOffscreen(h.GetPlatform(), 640, 1136));
        if (!render.Backend() || !render.SaveScreenshot(file)) return;
        if (SDL_Surface* frame = IMG_Load(file.c_str())) {
            rgba_ = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(frame);
        }
    }
    ~Shot() { SDL_FreeSurface(rgba_); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    bool Taken() const { return rgba_ != nullptr; }
    Colour At(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(rgba_->pixels) + y * rgba_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* rgba_ = nullptr;
};

// The main camera and a canvas it shows.
GameObject& MakeCanvas(Vec3 cameraAt = {0, 0, 0}, float orthographicSize = 0) {
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition(cameraAt);
    auto& camera = cameraObject.AddComponent<Camera>();
    if (orthographicSize > 0) camera.orthographicSize = orthographicSize;
    auto& root = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
    root.AddComponent<Canvas>().SetWorldCamera(&camera);
    return root;
}

// Drawn offscreen by SDL, a picture stands the right way up, in the world and on a canvas.
TEST(Render, PicturesStandTheRightWayUpOffscreen) {
    TempDir content;
    WriteBands(content.Write("Textures/updown.png", ""), 4, 4, {0, 0, 4, 2}, {0, 2, 4, 2});

    Harness h(content.Path());
    GameObject& root = MakeCanvas({0, 0, -10}, 5.68f);
    auto sprite = h.GetPlatform().GetResources().LoadTexture("Textures/updown");
    auto& world = GameObject::Create("World");
    world.GetTransform().SetPosition({-1.5f, 0, 0});
    auto& renderer = world.AddComponent<SpriteRenderer>();
    renderer.size = {2, 2};
    renderer.SetSprite(sprite);
    auto& ui = GameObject::Create("Ui", &root.GetTransform(), TransformKind::Rect);
    static_cast<RectTransform&>(ui.GetTransform()).SetSizeDelta({200, 200});
    static_cast<RectTransform&>(ui.GetTransform()).SetAnchoredPosition({150, 0});
    ui.AddComponent<Image>().SetSprite(sprite);

    const Shot shot(h, content.Path() / "shot.png");
    ASSERT_TRUE(shot.Taken());
    for (int x : {170, 470}) {
        EXPECT_EQ(shot.At(x, 518), kRed) << x << ": the picture's top row above";
        EXPECT_EQ(shot.At(x, 618), kBlue) << x << ": its bottom row below";
    }
}

// A sprite of an atlas page stretched over most of the screen (a panel frame) is drawn to its edges, the
// right way up, and shows only its own part of the page.
TEST(Render, ASpriteStretchedOverTheScreenIsDrawnToItsEdges) {
    TempDir content;
    WriteBands(content.Write("Textures/page.png", ""), 1024, 1024, {0, 0, 400, 150}, {0, 150, 400, 150});

    Harness h(content.Path());
    GameObject& root = MakeCanvas();
    auto& ui = GameObject::Create("Frame", &root.GetTransform(), TransformKind::Rect);
    static_cast<RectTransform&>(ui.GetTransform()).SetSizeDelta({624, 1020});
    auto page = h.GetPlatform().GetResources().LoadTexture("Textures/page");
    ASSERT_TRUE(page);
    auto sprite = std::make_shared<Sprite>(*page);
    sprite->rect = {0, 0, 400, 300};
    ui.AddComponent<Image>().SetSprite(sprite);

    const Shot shot(h, content.Path() / "shot.png");
    ASSERT_TRUE(shot.Taken());
    for (int x : {10, 320, 629}) {
        EXPECT_EQ(shot.At(x, 62), kRed) << x << ": the sprite's top row at the frame's top";
        EXPECT_EQ(shot.At(x, 560), kRed) << x;
        EXPECT_EQ(shot.At(x, 576), kBlue) << x;
        EXPECT_EQ(shot.At(x, 1073), kBlue) << x << ": its bottom row at the frame's bottom";
    }
    EXPECT_NE(shot.At(4, 568), kRed) << "outside the frame";
}

// A picture drawn sliced at a place and size of fractions of a pixel covers its rectangle without a seam:
// the columns and rows where its nine parts meet are drawn like their neighbours.
TEST(Render, ASlicedPictureShowsNoSeamBetweenItsParts) {
    TempDir content;
    WriteBands(content.Write("Textures/red.png", ""), 30, 30, {0, 0, 30, 30}, {0, 30, 0, 0});
    Harness h(content.Path());
    GameObject& root = MakeCanvas();
    auto page = h.GetPlatform().GetResources().LoadTexture("Textures/red");
    ASSERT_TRUE(page);
    auto sprite = std::make_shared<Sprite>(*page);
    sprite->border = {10, 10, 10, 10};
    auto& ui = GameObject::Create("Box", &root.GetTransform(), TransformKind::Rect);
    static_cast<RectTransform&>(ui.GetTransform()).SetSizeDelta({201.3f, 100.7f});
    static_cast<RectTransform&>(ui.GetTransform()).SetAnchoredPosition({0.4f, 0});
    auto& image = ui.AddComponent<Image>();
    image.SetSprite(sprite);
    image.type = ImageType::Sliced;

    // On screen the box spans x 219.75 to 421.05 and y 517.65 to 618.35.
    const Shot shot(h, content.Path() / "shot.png");
    ASSERT_TRUE(shot.Taken());
    for (int x = 221; x <= 419; ++x) EXPECT_EQ(shot.At(x, 568), kRed) << "column " << x;
    for (int y = 519; y <= 616; ++y) EXPECT_EQ(shot.At(320, y), kRed) << "row " << y;
}

// The back end keeps the textures of its texts and blits upright pictures: each draw still shows its own
// colour (a text drawn again in another colour or faded, a picture tinted beside an untinted and a turned
// copy of it).
TEST(Render, KeptTextsAndBlittedPicturesShowTheColourOfEachDraw) {
    TempDir content;
    WriteBands(content.Write("Textures/bands.png", ""), 4, 4, {0, 0, 4, 2}, {0, 2, 4, 2});
    Harness h(content.Path());
    GameObject& root = MakeCanvas();
    auto sprite = h.GetPlatform().GetResources().LoadTexture("Textures/bands");
    auto picture = [&](const char* name, float x, Color tint, float turn) {
        auto& ui = GameObject::Create(name, &root.GetTransform(), TransformKind::Rect);
        static_cast<RectTransform&>(ui.GetTransform()).SetSizeDelta({200, 200});
        static_cast<RectTransform&>(ui.GetTransform()).SetAnchoredPosition({x, 300});
        ui.GetTransform().SetLocalEulerAngles({0, 0, turn});
        auto& image = ui.AddComponent<Image>();
        image.SetSprite(sprite);
        image.SetColor(tint);
    };
    picture("Plain", -200, {1, 1, 1, 1}, 0);
    picture("Tinted", 0, {0, 0, 1, 1}, 0);
    picture("Turned", 200, {1, 1, 1, 1}, 180);
    auto& ui = GameObject::Create("Label", &root.GetTransform(), TransformKind::Rect);
    static_cast<RectTransform&>(ui.GetTransform()).SetSizeDelta({400, 100});
    static_cast<RectTransform&>(ui.GetTransform()).SetAnchoredPosition({0, -300});
    auto& label = ui.AddComponent<Text>();
    label.SetText("WWW");
    label.fontSize = 60;
    label.alignment = TextAnchor::MiddleCenter;

    // The brightest red and blue of the label's pixels.
    auto lit = [](const Shot& shot) {
        std::array<int, 2> most{0, 0};
        for (int y = 818; y < 918; ++y)
            for (int x = 120; x < 520; ++x) most = {std::max(most[0], shot.At(x, y)[0]), std::max(most[1], shot.At(x, y)[2])};
        return most;
    };
    TempDir dir;
    label.SetColor({1, 0, 0, 1});
    {
        const Shot shot(h, dir.Path() / "red.png");
        ASSERT_TRUE(shot.Taken());
        EXPECT_EQ(shot.At(120, 218), kRed) << "the plain picture's top";
        EXPECT_EQ(shot.At(120, 318), kBlue);
        EXPECT_EQ(shot.At(320, 218), (Colour{0, 0, 0})) << "the tinted copy: its red band dark";
        EXPECT_EQ(shot.At(320, 318), kBlue);
        EXPECT_EQ(shot.At(520, 218), kBlue) << "the turned copy, untinted";
        EXPECT_EQ(shot.At(520, 318), kRed);
        EXPECT_EQ(lit(shot), (std::array<int, 2>{255, 0}));
    }
    label.SetColor({0, 0, 1, 1});
    {
        const Shot shot(h, dir.Path() / "blue.png", true);
        ASSERT_TRUE(shot.Taken());
        EXPECT_EQ(lit(shot), (std::array<int, 2>{0, 255})) << "the same text drawn again in blue";
    }
    label.SetColor({0, 0, 1, 0.5f});
    {
        const Shot shot(h, dir.Path() / "faded.png", true);
        ASSERT_TRUE(shot.Taken());
        const auto most = lit(shot);
        EXPECT_EQ(most[0], 0);
        EXPECT_NEAR(most[1], 128, 3) << "faded to half over the black background";
    }
}

// A label with a line break ("\n" or "\r\n") draws its lines one below the other, each placed by the
// alignment.
TEST(Render, ALineBreakStartsTheNextLineBelow) {
    Harness h;
    GameObject& root = MakeCanvas();
    auto& ui = GameObject::Create("Label", &root.GetTransform(), TransformKind::Rect);
    static_cast<RectTransform&>(ui.GetTransform()).SetSizeDelta({400, 400});
    auto& label = ui.AddComponent<Text>();
    label.SetColor({1, 1, 1, 1});
    label.fontSize = 40;
    label.alignment = TextAnchor::MiddleCenter;

    // The rows (top, bottom) and columns (left, right) that hold lit pixels.
    auto extent = [&](const std::string& text) {
        label.SetText(text);
        TempDir dir;
        const Shot shot(h, dir.Path() / "shot.png");
        EXPECT_TRUE(shot.Taken());
        std::array<int, 4> box{1136, -1, 640, -1};
        if (!shot.Taken()) return box;
        for (int y = 0; y < 1136; ++y)
            for (int x = 0; x < 640; ++x)
                if (shot.At(x, y)[0] > 128)
                    box = {std::min(box[0], y), std::max(box[1], y), std::min(box[2], x), std::max(box[3], x)};
        return box;
    };
    const auto one = extent("WWW");
    const auto two = extent("WWW\nW");
    ASSERT_GE(one[1], 0) << "the label draws";
    EXPECT_GT(two[1] - two[0], 1.8 * (one[1] - one[0])) << "two lines stand twice as tall";
    EXPECT_LT(two[0], one[0]) << "the block stays centred: its first line moves up";
    EXPECT_EQ(two[2], one[2]) << "the wider line starts where the single line did";
    EXPECT_EQ(extent("WWW\r\nW"), two) << "the carriage return of a \"\\r\\n\" break takes no room";
}

}  // namespace
