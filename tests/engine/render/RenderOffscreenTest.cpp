// What SDL draws offscreen for the objects of a scene.
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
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

}  // namespace
