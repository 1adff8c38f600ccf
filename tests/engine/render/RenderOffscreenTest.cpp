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

#include <array>
#include <memory>
#include <string>

namespace {

using namespace engine;

// Drawn offscreen by SDL, a picture stands the right way up, in the world and on a canvas.
TEST(Render, PicturesStandTheRightWayUpOffscreen) {
    TempDir content;
    const auto file = content.Write("Textures/updown.png", "");
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect top{0, 0, 4, 2}, bottom{0, 2, 4, 2};
    SDL_FillRect(picture, &top, SDL_MapRGBA(picture->format, 255, 0, 0, 255));
    SDL_FillRect(picture, &bottom, SDL_MapRGBA(picture->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(picture, file.c_str()), 0);
    SDL_FreeSurface(picture);

    Harness h(content.Path());
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 5.68f;
    auto sprite = h.GetPlatform().GetResources().LoadTexture("Textures/updown");
    auto& world = GameObject::Create("World");
    world.GetTransform().SetPosition({-1.5f, 0, 0});
    auto& renderer = world.AddComponent<SpriteRenderer>();
    renderer.size = {2, 2};
    renderer.SetSprite(sprite);
    auto& root = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
    root.AddComponent<Canvas>().SetWorldCamera(&camera);
    auto& ui = GameObject::Create("Ui", &root.GetTransform(), TransformKind::Rect);
    static_cast<RectTransform&>(ui.GetTransform()).SetSizeDelta({200, 200});
    static_cast<RectTransform&>(ui.GetTransform()).SetAnchoredPosition({150, 0});
    ui.AddComponent<Image>().SetSprite(sprite);

    auto& render = RenderSystem::Of(h.GetPlatform());
    render.SetBackend(MakeSdlOffscreen(h.GetPlatform(), 640, 1136));
    ASSERT_TRUE(render.Backend());
    const auto shot = content.Path() / "shot.png";
    ASSERT_TRUE(render.SaveScreenshot(shot));
    SDL_Surface* frame = IMG_Load(shot.c_str());
    ASSERT_TRUE(frame);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(frame);
    auto colour = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    for (int x : {170, 470}) {
        EXPECT_EQ(colour(x, 518), (std::array<int, 3>{255, 0, 0})) << x << ": the picture's top row above";
        EXPECT_EQ(colour(x, 618), (std::array<int, 3>{0, 0, 255})) << x << ": its bottom row below";
    }
    SDL_FreeSurface(rgba);
}

// A sprite of an atlas page stretched over most of the screen (a panel frame) is drawn to its edges, the
// right way up, and shows only its own part of the page.
TEST(Render, ASpriteStretchedOverTheScreenIsDrawnToItsEdges) {
    TempDir content;
    const auto file = content.Write("Textures/page.png", "");
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 0, 0, 0, 255));
    SDL_Rect top{0, 0, 400, 150}, bottom{0, 150, 400, 150};
    SDL_FillRect(picture, &top, SDL_MapRGBA(picture->format, 255, 0, 0, 255));
    SDL_FillRect(picture, &bottom, SDL_MapRGBA(picture->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(picture, file.c_str()), 0);
    SDL_FreeSurface(picture);

    Harness h(content.Path());
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<Camera>();
    auto& root = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
    root.AddComponent<Canvas>().SetWorldCamera(&camera);
    auto& ui = GameObject::Create("Frame", &root.GetTransform(), TransformKind::Rect);
    static_cast<RectTransform&>(ui.GetTransform()).SetSizeDelta({624, 1020});
    auto page = h.GetPlatform().GetResources().LoadTexture("Textures/page");
    ASSERT_TRUE(page);
    auto sprite = std::make_shared<Sprite>(*page);
    sprite->rect = {0, 0, 400, 300};
    ui.AddComponent<Image>().SetSprite(sprite);

    auto& render = RenderSystem::Of(h.GetPlatform());
    render.SetBackend(MakeSdlOffscreen(h.GetPlatform(), 640, 1136));
    ASSERT_TRUE(render.Backend());
    const auto shot = content.Path() / "shot.png";
    ASSERT_TRUE(render.SaveScreenshot(shot));
    SDL_Surface* frame = IMG_Load(shot.c_str());
    ASSERT_TRUE(frame);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(frame);
    auto colour = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255};
    for (int x : {10, 320, 629}) {
        EXPECT_EQ(colour(x, 62), red) << x << ": the sprite's top row at the frame's top";
        EXPECT_EQ(colour(x, 560), red) << x;
        EXPECT_EQ(colour(x, 576), blue) << x;
        EXPECT_EQ(colour(x, 1073), blue) << x << ": its bottom row at the frame's bottom";
    }
    EXPECT_NE(colour(4, 568), red) << "outside the frame";
    SDL_FreeSurface(rgba);
}

// A label with a line break ("\n" or "\r\n") draws its lines one below the other, each placed by the
// alignment.
TEST(Render, ALineBreakStartsTheNextLineBelow) {
    Harness h;
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<Camera>();
    auto& root = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
    root.AddComponent<Canvas>().SetWorldCamera(&camera);
    auto& ui = GameObject::Create("Label", &root.GetTransform(), TransformKind::Rect);
    static_cast<RectTransform&>(ui.GetTransform()).SetSizeDelta({400, 400});
    auto& label = ui.AddComponent<Text>();
    label.SetColor({1, 1, 1, 1});
    label.fontSize = 40;
    label.alignment = TextAnchor::MiddleCenter;

    auto& render = RenderSystem::Of(h.GetPlatform());
    render.SetBackend(MakeSdlOffscreen(h.GetPlatform(), 640, 1136));
    ASSERT_TRUE(render.Backend());
    // The rows (top, bottom) and columns (left, right) that hold lit pixels.
    auto extent = [&](const std::string& text) {
        label.SetText(text);
        TempDir dir;
        const auto shot = dir.Path() / "shot.png";
        EXPECT_TRUE(render.SaveScreenshot(shot));
        SDL_Surface* frame = IMG_Load(shot.c_str());
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(frame);
        std::array<int, 4> box{rgba->h, -1, rgba->w, -1};
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x)
                if (static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4] > 128)
                    box = {std::min(box[0], y), std::max(box[1], y), std::min(box[2], x), std::max(box[3], x)};
        SDL_FreeSurface(rgba);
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
