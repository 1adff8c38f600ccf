// Drawing: what the renderer hands its back end for the objects of a scene.
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/RenderSystem.h"
#include "engine/anim/SkeletonComponent.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// Keeps the texts it is asked to draw, in order.
class TextRecorder final : public RenderBackend {
public:
    std::vector<std::string>* texts = nullptr;
    std::vector<std::filesystem::path>* images = nullptr;
    void Begin(Color) override {}
    void FillQuad(const Vec2[4], Color) override {}
    void OutlineQuad(const Vec2[4], Color) override {}
    bool DrawImage(const std::filesystem::path& file, Rect, const Vec2[4], Color) override {
        if (images) images->push_back(file);
        return images != nullptr;
    }
    void DrawText(std::string_view text, Vec2, float, Color) override {
        if (texts) texts->emplace_back(text);
    }
    Vec2 MeasureText(std::string_view text, float pixels) override { return {static_cast<float>(text.size()) * pixels, pixels}; }
    void SetClip(std::optional<Rect>) override {}
    void End() override {}
    bool SavePng(const std::filesystem::path&) override { return false; }
    bool Presents() const override { return false; }
};

TEST(Render, SkeletonsShowTheAnimationTheyPlayInTheWorldAndInCanvases) {
    Harness h;
    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<Camera>();
    auto data = SkeletonData::Parse(R"({"animations": [{"name": "Idle", "duration": 1}, {"name": "Win", "duration": 1}]})", "test");
    auto skeleton = [&](SkeletonComponent& s, const char* animation) {
        s.SetSkeletonData(data);
        s.Initialize(true);
        if (animation) s.GetAnimationState()->SetAnimation(0, animation, true);
    };
    skeleton(GameObject::Create("Boss").AddComponent<WorldSkeletonComponent>(), "Idle");
    skeleton(GameObject::Create("Sleeper").AddComponent<WorldSkeletonComponent>(), nullptr);
    auto& sized = GameObject::Create("Sized");
    sized.AddComponent<MeshRenderer>().sortingOrder = 5;  // drawn once, by its renderer, last
    skeleton(sized.AddComponent<WorldSkeletonComponent>(), "Win");
    auto& root = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
    root.AddComponent<Canvas>().SetWorldCamera(&camera);
    auto& reveal = GameObject::Create("Reveal", &root.GetTransform(), TransformKind::Rect);
    static_cast<RectTransform&>(reveal.GetTransform()).SetSizeDelta({200, 200});
    skeleton(reveal.AddComponent<UISkeletonComponent>(), "Win");

    std::vector<std::string> texts;
    auto backend = std::make_unique<TextRecorder>();
    backend->texts = &texts;
    auto& render = RenderSystem::Of(h.GetPlatform());
    render.SetBackend(std::move(backend));
    render.Draw();
    EXPECT_EQ(texts, (std::vector<std::string>{"Idle", "Sleeper", "Win", "Win"}));
    EXPECT_EQ(render.QuadsDrawn(), 4u);
}

TEST(Render, SpritesDrawFromTheirAtlasPageOrTheirPictureFile) {
    TempDir content;
    using namespace std::string_view_literals;
    content.Write("Textures/splash.png", "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\x80\0\0\x04\x70\x08\x06\0\0\0"sv);
    content.Write("Atlases/Common.png", "page");
    Harness h(content.Path());
    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    auto atlasSprite = std::make_shared<Sprite>();
    atlasSprite->texture = "Common";
    atlasSprite->rect = {0, 0, 32, 32};
    GameObject::Create("Coin").AddComponent<SpriteRenderer>().SetSprite(atlasSprite);
    auto& splash = GameObject::Create("Splash").AddComponent<SpriteRenderer>();
    splash.sortingOrder = 1;
    splash.SetSprite(h.GetPlatform().GetResources().LoadTexture("Textures/splash"));

    std::vector<std::filesystem::path> images;
    auto backend = std::make_unique<TextRecorder>();
    backend->images = &images;
    auto& render = RenderSystem::Of(h.GetPlatform());
    render.SetBackend(std::move(backend));
    render.Draw();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0], content.Path() / "Atlases/Common.png");
    EXPECT_EQ(images[1], content.Path() / "Textures/splash.png");
}

}  // namespace
