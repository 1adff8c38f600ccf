// Drawing: what the renderer hands its back end for the objects of a scene (what SDL draws offscreen:
// RenderOffscreenTest.cpp).
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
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

#include <array>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Keeps the texts it is asked to draw, in order.
class TextRecorder final : public RenderBackend {
public:
    // Each of these pointers is an optional sink: null means that kind of call is not recorded.
    // The vectors belong to the test, since the recorder itself is moved into the render system
    // and the test reads the results from its own locals afterwards. They have to outlive the last
    // Draw.
    std::vector<std::string>* texts = nullptr;
    std::vector<std::filesystem::path>* images = nullptr;
    struct Draw {
        Rect source;
        // In screen pixels with y growing downwards, in the order bottom-left, bottom-right,
        // top-right, top-left.
        std::array<Vec2, 4> corners;
        // Holds for an upright quad only. With corners[0] at (220, 618), corners[1] at (420, 618)
        // and corners[3] at (220, 518) it gives 200 x 100; the bottom's y comes first in the
        // subtraction because it is the larger one.
        Vec2 Size() const { return {corners[1].x - corners[0].x, corners[0].y - corners[3].y}; }
    };
    std::vector<Draw>* draws = nullptr;
    std::vector<Color>* imageColors = nullptr;
    void Begin(Color) override {}
    void FillQuad(const Vec2[4], Color) override {}
    void OutlineQuad(const Vec2[4], Color) override {}
    bool DrawImage(const std::filesystem::path& file, Rect source, const Vec2 corners[4], Color color) override {
        if (images) images->push_back(file);
        if (imageColors) imageColors->push_back(color);
        if (draws) draws->push_back({source, {corners[0], corners[1], corners[2], corners[3]}});
        // True as soon as one image sink is attached. A recorder with only `texts` therefore
        // reports that it drew no image.
        return images != nullptr || draws != nullptr || imageColors != nullptr;
    }
    void DrawText(std::string_view text, Vec2, float, Color) override {
        // Copies the text, as the view need not stay valid after the call. Position, size and
        // colour are dropped, so tests see only what was written and in which order.
        if (texts) texts->emplace_back(text);
    }
    // A made-up fixed-width font that keeps layout results independent of installed fonts: every
    // byte is `pixels` wide, so "it" at 20 measures 40 x 20. Bytes are counted, not characters, so
    // expected widths hold for ASCII text only.
    Vec2 MeasureText(std::string_view text, float pixels) override { return {static_cast<float>(text.size()) * pixels, pixels}; }
    void SetClip(std::optional<Rect>) override {}
    void End() override {}
    bool SavePng(const std::filesystem::path&) override { return false; }
    bool Presents() const override { return false; }
};

// The camera tagged "MainCamera", 10 units in front of the world.
Camera& MainCamera() {
    auto& object = GameObject::Create("Main Camera");
    object.SetTag("MainCamera");
    object.GetTransform().SetPosition({0, 0, -10});
    return object.AddComponent<Camera>();
}

TEST(Render, SkeletonsShowTheAnimationTheyPlayInTheWorldAndInCanvases) {
    Harness h;
    auto& camera = MainCamera();
    auto data = SkeletonData::Parse(R"({"animations": [{"name": "Idle", "duration": 1}, {"name": "Win", "duration": 1}]})", "test");
    auto skeleton = [&](SkeletonComponent& s, const char* animation) {
        s.SetSkeletonData(data);
        s.Initialize(true);
        // With a null name the skeleton has its data but plays nothing; the test then expects the
        // object's name as its label.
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
    // The sink has to be attached before the move below, which leaves `backend` null.
    backend->texts = &texts;
    auto& render = RenderSystem::Of(h.GetPlatform());
    render.SetBackend(std::move(backend));
    render.Draw();
    // "Idle" is Boss, "Sleeper" is the idle object's own name, and the two "Win" come from Sized
    // and Reveal. If Sized were drawn by its mesh renderer and again by its skeleton, a fifth text
    // would appear here.
    EXPECT_EQ(texts, (std::vector<std::string>{"Idle", "Sleeper", "Win", "Win"}));
    EXPECT_EQ(render.QuadsDrawn(), 4u);
}

// A UI skeleton whose look is its object's image: the image in the skeleton's colours, no placeholder.
TEST(Render, AUiSkeletonSeenThroughItsImageTintsItAndDrawsNoPlaceholder) {
    Harness h;
    auto& camera = MainCamera();
    auto& root = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
    root.AddComponent<Canvas>().SetWorldCamera(&camera);
    auto& hand = GameObject::Create("Hand", &root.GetTransform(), TransformKind::Rect);
    static_cast<RectTransform&>(hand.GetTransform()).SetSizeDelta({80, 100});
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = "ui";
    sprite->rect = {0, 0, 80, 100};
    hand.AddComponent<Image>().SetSprite(sprite);
    auto& skeleton = hand.AddComponent<UISkeletonComponent>();
    skeleton.SetSkeletonData(SkeletonData::Parse(R"({"animations": [{"name": "Loop", "duration": 1}]})", "test"));
    skeleton.GetAnimationState()->SetAnimation(0, "Loop", true);
    // An alpha unlike the image's own 1 shows in the recorded colour whether the skeleton's colour
    // was applied.
    skeleton.SetColor({1, 1, 1, 0.25f});

    std::vector<std::string> texts;
    std::vector<Color> colors;
    auto backend = std::make_unique<TextRecorder>();
    backend->texts = &texts;
    backend->imageColors = &colors;
    auto& render = RenderSystem::Of(h.GetPlatform());
    render.SetBackend(std::move(backend));
    render.Draw();
    EXPECT_EQ(render.QuadsDrawn(), 2u) << "without imageLook: the image and the labelled placeholder";
    EXPECT_EQ(texts, std::vector<std::string>{"Loop"});
    // An assertion rather than an expectation, because the next line indexes the vector and must
    // not run when it is empty.
    ASSERT_EQ(colors.size(), 1u);
    // Without imageLook the image keeps its own colour; the skeleton's 0.25 does not reach it.
    EXPECT_EQ(colors[0].a, 1.0f);

    // Takes effect on the next Draw, with no need to set the data or the animation again.
    skeleton.imageLook = true;
    // The recorder only appends, so whatever the first Draw left has to go before the second one
    // is checked.
    texts.clear();
    colors.clear();
    render.Draw();
    EXPECT_EQ(render.QuadsDrawn(), 1u);
    EXPECT_TRUE(texts.empty());
    ASSERT_EQ(colors.size(), 1u);
    // The image's alpha of 1 times the skeleton's 0.25.
    EXPECT_EQ(colors[0].a, 0.25f);
}

TEST(Render, SpritesDrawFromTheirAtlasPageOrTheirPictureFile) {
    TempDir content;
    using namespace std::string_view_literals;
    // The sv suffix keeps the literal's full length. Passed as a plain C string it would end at
    // its first zero byte and the file would be cut short.
    content.Write("Textures/splash.png", "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\x80\0\0\x04\x70\x08\x06\0\0\0"sv);
    // Not a real picture, which is enough here: the recorder notes the path it is given and never
    // opens the file.
    content.Write("Atlases/Common.png", "page");
    Harness h(content.Path());
    MainCamera();
    auto atlasSprite = std::make_shared<Sprite>();
    atlasSprite->texture = "Common";
    atlasSprite->rect = {0, 0, 32, 32};
    GameObject::Create("Coin").AddComponent<SpriteRenderer>().SetSprite(atlasSprite);
    auto& splash = GameObject::Create("Splash").AddComponent<SpriteRenderer>();
    // Puts the splash after the coin, which fixes the order of the two recorded paths checked
    // below.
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

TEST(Render, AWorldSkeletonDrawnThroughItsObjectsSpriteTintsIt) {
    TempDir content;
    content.Write("Atlases/Common.png", "page");
    Harness h(content.Path());
    MainCamera();
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = "Common";
    sprite->rect = {0, 0, 32, 32};
    auto& building = GameObject::Create("Building");
    auto& look = building.AddComponent<SpriteRenderer>();
    look.SetSprite(sprite);
    look.color = {1, 0.5f, 1, 1};
    // This component gets no skeleton data, so the test also shows that the colour tints the
    // sprite without any animation loaded.
    building.AddComponent<WorldSkeletonComponent>().GetSkeleton().SetColor({0.25f, 0.25f, 0.25f, 0.5f});
    // Shares the sprite with Building but has no skeleton; its white result shows that the tint
    // stays with the object and does not leak into the shared sprite.
    GameObject::Create("Plain").AddComponent<SpriteRenderer>().SetSprite(sprite);

    std::vector<Color> colors;
    auto backend = std::make_unique<TextRecorder>();
    backend->imageColors = &colors;
    auto& render = RenderSystem::Of(h.GetPlatform());
    render.SetBackend(std::move(backend));
    render.Draw();
    // Building's colours are multiplied channel by channel: green is 0.5 * 0.25 = 0.125 and alpha
    // 1 * 0.5 = 0.5. All the factors are powers of two, so the floats can be compared exactly.
    EXPECT_EQ(colors, (std::vector<Color>{{0.25f, 0.125f, 0.25f, 0.5f}, {1, 1, 1, 1}}));
}

// An image's picture on a 640 x 1136 canvas (one canvas unit a pixel): sliced into nine parts whose
// corners keep the sprite's border, cut to the filled part, or fitted to its aspect.
TEST(Render, ImagesDrawSlicedFilledAndFittedPartsOfTheirPicture) {
    Harness h;
    auto& camera = MainCamera();
    auto& root = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
    root.AddComponent<Canvas>().SetWorldCamera(&camera);
    auto& object = GameObject::Create("Panel", &root.GetTransform(), TransformKind::Rect);
    static_cast<RectTransform&>(object.GetTransform()).SetSizeDelta({200, 100});
    auto& image = object.AddComponent<Image>();
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = "ui";
    sprite->rect = {100, 50, 60, 40};
    // Left, bottom, right, top. The four values differ so that a mix-up of sides would show in the
    // expected parts.
    sprite->border = {10, 8, 20, 12};
    image.SetSprite(sprite);

    std::vector<TextRecorder::Draw> draws;
    auto backend = std::make_unique<TextRecorder>();
    backend->draws = &draws;
    auto& render = RenderSystem::Of(h.GetPlatform());
    render.SetBackend(std::move(backend));
    // Sets every fill field on each call, so no case inherits values from the one before. It
    // returns a copy, which lets `sliced` and the later results outlive the clear of the next
    // call.
    auto drawn = [&](ImageType type, float fill = 1, FillMethod method = FillMethod::Horizontal, int origin = 0) {
        image.type = type;
        image.fillAmount = fill;
        image.fillMethod = method;
        image.fillOrigin = origin;
        draws.clear();
        render.Draw();
        return draws;
    };

    auto sliced = drawn(ImageType::Sliced);
    ASSERT_EQ(sliced.size(), 9u);
    // Bottom row first, left to right; the page's rows run from its top.
    const Rect sources[9] = {{100, 82, 10, 8},  {110, 82, 30, 8},  {140, 82, 20, 8},
                             {100, 62, 10, 20}, {110, 62, 30, 20}, {140, 62, 20, 20},
                             {100, 50, 10, 12}, {110, 50, 30, 12}, {140, 50, 20, 12}};
    // The rows follow from the rect and its border: the bottom one starts at 50 + 40 - 8 = 82, the
    // middle one at 50 + 12 = 62 and is 40 - 12 - 8 = 20 high. The middle column is 60 - 10 - 20 =
    // 30 wide.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(sliced[i].source, sources[i]) << i;
    EXPECT_EQ(sliced[0].Size(), (Vec2{10, 8})) << "a corner keeps its size";
    // 200 - 10 - 20 = 170 across and 100 - 12 - 8 = 80 down: only the middle stretches.
    EXPECT_EQ(sliced[4].Size(), (Vec2{170, 80})) << "the middle takes the rest";
    // The panel is centred on the canvas at (320, 568), so its right edge is 320 + 100 and its top
    // edge 568 - 50.
    EXPECT_EQ(sliced[8].corners[2], (Vec2{420, 518})) << "the top-right corner of the rectangle";

    auto simple = drawn(ImageType::Simple);
    ASSERT_EQ(simple.size(), 1u);
    // A simple image ignores the border that the sprite still has.
    EXPECT_EQ(simple[0].source, sprite->rect);
    EXPECT_EQ(simple[0].Size(), (Vec2{200, 100}));

    struct FillCase {
        FillMethod method;
        int origin;
        Rect source;
        Vec2 size;
        Vec2 bottomLeft;
    };
    // A quarter fill cuts source and rectangle alike: 60 * 0.25 = 15 of the page becomes 200 *
    // 0.25 = 50 on screen, and vertically 10 becomes 25. Origin 0 fills from the left or the
    // bottom, origin 1 from the right or the top. From the right, the source starts at 100 + 60 -
    // 15 = 145 and the quad at 420 - 50 = 370; from the top, the quad's bottom lies at 518 + 25 =
    // 543.
    const FillCase fills[] = {
        {FillMethod::Horizontal, 0, {100, 50, 15, 40}, {50, 100}, {220, 618}},
        {FillMethod::Horizontal, 1, {145, 50, 15, 40}, {50, 100}, {370, 618}},
        {FillMethod::Vertical, 0, {100, 80, 60, 10}, {200, 25}, {220, 618}},
        {FillMethod::Vertical, 1, {100, 50, 60, 10}, {200, 25}, {220, 543}},
    };
    for (const FillCase& c : fills) {
        auto filled = drawn(ImageType::Filled, 0.25f, c.method, c.origin);
        ASSERT_EQ(filled.size(), 1u);
        EXPECT_EQ(filled[0].source, c.source) << static_cast<int>(c.method) << c.origin;
        EXPECT_EQ(filled[0].Size(), c.size) << static_cast<int>(c.method) << c.origin;
        EXPECT_EQ(filled[0].corners[0], c.bottomLeft) << static_cast<int>(c.method) << c.origin;
    }
    // An empty fill makes no draw call at all, rather than one of zero size.
    EXPECT_TRUE(drawn(ImageType::Filled, 0).empty());

    // Stays on for the rest of the test, since `drawn` does not reset it; that is why this case
    // comes last.
    image.preserveAspect = true;
    auto fitted = drawn(ImageType::Simple);
    ASSERT_EQ(fitted.size(), 1u);
    // The sprite's 60:40 is 1.5, so the height of 100 is the limit and the width becomes 150. The
    // 50 left over is split evenly, which moves the left edge from 220 to 245.
    EXPECT_EQ(fitted[0].Size(), (Vec2{150, 100}));
    EXPECT_EQ(fitted[0].corners[0], (Vec2{245, 618}));
}

}  // namespace

namespace {

// The lines of a layout as texts, the pieces of a line joined by "|".
std::vector<std::string> LineTexts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& line : lines) {
        std::string text;
        // The bar shows where a line changes piece, so a test can tell "red| blue", two pieces,
        // from the same words in one.
        for (const TextLine::Piece& piece : line.pieces) text += (text.empty() ? "" : "|") + piece.text;
        // Runs for a line without pieces too, so a blank line appears as an empty string instead
        // of vanishing.
        out.push_back(text);
    }
    return out;
}

TEST(Render, LabelsBreakAtNewLinesAndWrapWordsInsideTheirWidth) {
    TextRecorder measure;  // one pixel per character at size 1
    struct Case {
        const char* text;
        float width;  // 0: no wrapping
        std::vector<std::string> lines;
    };
    // The limit is inclusive: 13 characters fit in 13, while at 10 "one two" breaks before "three"
    // and the space at the break is dropped. A word wider than the limit stays whole on its own
    // line. Tags take no width: "red" and " blue" are 3 + 5 = 8 and just fit in 8.
    const Case cases[] = {
        {"one two three", 0, {"one two three"}},
        {"one two three", 10, {"one two", "three"}},
        {"one two three", 13, {"one two three"}},
        {"a\nb", 0, {"a", "b"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"abcdefghijklmnop x", 5, {"abcdefghijklmnop", "x"}},
        {"<color=#ff0000>red</color> blue", 4, {"red", "blue"}},
        {"<color=#ff0000>red</color> blue", 8, {"red| blue"}},
    };
    for (const Case& c : cases) {
        auto runs = ParseRichText(c.text, {1, 1, 1, 1}, 1);
        auto lines = LayOutText(runs, 1, c.width, measure);
        EXPECT_EQ(LineTexts(lines), c.lines) << c.text << " in " << c.width;
        // Only a line of a single piece may exceed the limit, as the unbreakable 16-letter word
        // does at width 5.
        for (const TextLine& line : lines) EXPECT_TRUE(c.width == 0 || line.width <= c.width || line.pieces.size() == 1) << c.text;
    }
}

TEST(Render, AWrappingLabelDrawsOneTextPerLineInsideItsRectangle) {
    Harness h;
    auto& camera = MainCamera();
    auto& root = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
    root.AddComponent<Canvas>().SetWorldCamera(&camera);
    auto& label = GameObject::Create("Label", &root.GetTransform(), TransformKind::Rect);
    static_cast<RectTransform&>(label.GetTransform()).SetSizeDelta({200, 100});
    auto& text = label.AddComponent<Text>();
    text.text = "Tap the building to upgrade it";
    text.fontSize = 20;  // 20 pixels a character on the recorder: ten characters a line at most
    text.wrap = true;

    std::vector<std::string> texts;
    auto backend = std::make_unique<TextRecorder>();
    backend->texts = &texts;
    auto& render = RenderSystem::Of(h.GetPlatform());
    render.SetBackend(std::move(backend));
    render.Draw();
    // "to upgrade" is exactly ten characters, 200 pixels, and still fits. "Tap the building" would
    // need 16 and "building to" 11, so both break earlier.
    EXPECT_EQ(texts, (std::vector<std::string>{"Tap the", "building", "to upgrade", "it"}));
}

}  // namespace
