// Fitting the reference layout to the screen: camera size and drag threshold, bottom bars, scroll
// bars that show only during a drag, the reward text colours, and the content names of the components.
#include "engine/core/TypeRegistry.h"
#include "ui/fit/FitTypes.h"
#include "ui/fit/LayoutMarkers.h"
#include "ui/fit/LevelSpot.h"
#include "ui/fit/ScreenFit.h"
#include "ui/fit/TextColor.h"
#include "ui/fit/ToggleScrollRect.h"
#include "ui/anim/AnimTypes.h"
#include "ui/anim/ButtonScale.h"
#include "ui/anim/LoopingDecorations.h"
#include "ui/anim/PanelTransitions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::TransformKind;
using engine::Vec2;

// The cast is unchecked, so the object must have been created with TransformKind::Rect; passing
// one with a plain transform is undefined behaviour.
RectTransform& RectOf(GameObject& o) { return static_cast<RectTransform&>(o.GetTransform()); }

// A main camera over the whole screen and the "EventSystem" object.
class ScreenFitTest : public ::testing::Test {
protected:
    // The harness is declared first, so it exists before SetUp creates any object. The pointers
    // below are only borrowed: SetUp fills them and no test deletes through them.
    engine::Harness h;
    GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::EventSystem* events = nullptr;

    // Runs before each test body, so a test can set the screen size and its own components on top
    // of a camera and event system that are already there. The drag threshold under test is read
    // back through events.
    void SetUp() override {
        cameraObject = &GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject->AddComponent<engine::Camera>();
        events = &GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    }
};

// ---- camera -----------------------------------------------------------------------------------------

struct CameraCase {
    // Screen size in pixels, then what the component must make of it: the camera's half height in
    // world units, the threshold in whole pixels, and the full text of the log line.
    int width, height;
    float orthographicSize;
    int dragThreshold;
    const char* line;
};

// Joins the shared fixture with a parameter, so each screen size gets a new harness, camera and
// event system and no threshold or log line carries over from another size.
class AdjustCameraTest : public ScreenFitTest, public ::testing::WithParamInterface<CameraCase> {};

// The screen size must be set before the component is added and the frame runs, because the size,
// the log line and the threshold are all worked out from it at start.
TEST_P(AdjustCameraTest, SizesTheCameraLogsTheScreenAndSetsTheDragThresholdAtStart) {
    const CameraCase& c = GetParam();
    h.SetScreen(c.width, c.height);
    // A size that no case expects, so the check below can pass only if the component has written
    // its own value.
    camera->SetOrthographicSize(1);
    cameraObject->AddComponent<kvx::AdjustCamera>();
    // One frame is enough for the component's start to run; nothing is read before it.
    h.RunFrames(1);
    EXPECT_NEAR(camera->OrthographicSize(), c.orthographicSize, 1e-5f);
    EXPECT_EQ(events->DragThreshold(), c.dragThreshold);
    EXPECT_TRUE(h.Log().Has(engine::LogLevel::Info, c.line)) << c.line;
}

// The expected size is the larger of 5.68 (1136 / 200) and 3.2 / aspect, so the 640-unit width
// always fits. For 1080 x 2340 that is 3.2 / 0.4615385 = 6.933333; for 640 x 960 it would be 4.8,
// so 5.68 stays. The threshold is 20 * width / 640 with the fraction dropped: 1080 gives 33.75 and
// so 33, 720 gives 22.5 and so 22. Height has no part in it, as both 640-wide screens give 20.
INSTANTIATE_TEST_SUITE_P(
    Screens, AdjustCameraTest,
    ::testing::Values(CameraCase{640, 1136, 5.68f, 20, "screen width: 640, screen height: 1136, aspect: 0.5633803"},
                      CameraCase{1080, 2340, 6.933333f, 33, "screen width: 1080, screen height: 2340, aspect: 0.4615385"},
                      CameraCase{1080, 1920, 5.688889f, 33, "screen width: 1080, screen height: 1920, aspect: 0.5625"},
                      CameraCase{640, 960, 5.68f, 20, "screen width: 640, screen height: 960, aspect: 0.6666667"},
                      CameraCase{720, 1136, 5.68f, 22, "screen width: 720, screen height: 1136, aspect: 0.6338028"}));

// ---- bottom bars ------------------------------------------------------------------------------------

TEST_F(ScreenFitTest, AdjustBottomHeightActsOnlyOnScreensTallerThanTheReference) {
    // Each case builds three bars under one root: one that moves, one that grows, and one that
    // grows while mirrored vertically. All of them must stay as built when extra is 0.
    struct Case {
        int width, height;
        float extra;  // half the height beyond 1136 reference units
    };
    // The screen is scaled to 640 units of width before its height is compared. 1080 x 2340
    // becomes 2340 * 640 / 1080 = 1386.667 units, 250.667 beyond 1136, and half of that is
    // 125.333. 1080 x 1440 becomes 853.333, which is shorter than the reference; the result is
    // then 0, not a negative shift.
    for (Case c : {Case{1080, 2340, 125.3333f}, Case{640, 1136, 0}, Case{1080, 1440, 0}, Case{750, 1624, 124.9067f}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        h.SetScreen(c.width, c.height);
        auto& root = GameObject::Create("Root", nullptr, TransformKind::Rect);
        // Inactive while the bars are built, so that type, size and the flip are all in place
        // before the components take effect on activation.
        root.SetActive(false);
        auto make = [&root](const char* name, kvx::AdjustType type) -> RectTransform& {
            auto& r = RectOf(GameObject::Create(name, &root.GetTransform(), TransformKind::Rect));
            r.SetAnchorMin({0, 0});
            r.SetAnchorMax({1, 0});
            // An off-centre pivot makes growth uneven below and above it, which lets the offset
            // checks tell growth about the pivot from growth out of the bottom or top edge.
            r.SetPivot({0.5f, 0.25f});
            r.SetSizeDelta({0, 100});
            r.SetAnchoredPosition({7, 20});
            r.GetGameObject().AddComponent<kvx::AdjustBottomHeight>().AdjustType = type;
            return r;
        };
        RectTransform& bar = make("Bar", kvx::AdjustType::Position);
        RectTransform& panel = make("Panel", kvx::AdjustType::Height);
        RectTransform& flipped = make("Flipped", kvx::AdjustType::Height);
        // Set after make, but still before the root is activated, so the component meets the
        // negative scale when it adjusts the height.
        flipped.SetLocalScale({1, -1, 1});
        // Taken before activation, since the adjustment overwrites both offsets and the later
        // checks need the original edges.
        Vec2 panelMin = panel.OffsetMin(), panelMax = panel.OffsetMax();
        root.SetActive(true);
        h.RunFrames(1);

        // Position moves the bar by the full extra and leaves x and the height alone: 20 becomes
        // 145.333 on 1080 x 2340.
        EXPECT_NEAR(bar.AnchoredPosition().y, 20 + c.extra, 1e-3f) << "moved up";
        EXPECT_EQ(bar.AnchoredPosition().x, 7);
        EXPECT_EQ(bar.SizeDelta().y, 100);

        EXPECT_NEAR(panel.GetRect().height, 100 + c.extra, 1e-3f) << "grown";
        EXPECT_NEAR(panel.AnchoredPosition().y, 20, 1e-3f) << "about its pivot";
        // The growth splits by the pivot: with 125.333 extra, the bottom edge goes down by a
        // quarter, 31.333, and the top edge up by three quarters, 94.
        EXPECT_NEAR(panel.OffsetMin().y, panelMin.y - c.extra * 0.25f, 1e-3f);
        EXPECT_NEAR(panel.OffsetMax().y, panelMax.y + c.extra * 0.75f, 1e-3f);

        EXPECT_NEAR(flipped.GetRect().height, 100 + c.extra, 1e-3f);
        // A mirrored bar gets its whole new height as its y, 225.333 on the tallest screen; the
        // earlier 20 is replaced, not added. With no extra nothing is written, so it keeps 20
        // instead of going to 100.
        float flippedY = c.extra > 0 ? 100 + c.extra : 20;  // hangs from its new height
        EXPECT_NEAR(flipped.AnchoredPosition().y, flippedY, 1e-3f);
        EXPECT_EQ(flipped.AnchoredPosition().x, 7);

        // Clears the tree and runs a frame before the next size, so each case measures only bars
        // built for its own screen.
        GameObject::Destroy(&root);
        h.RunFrames(1);
    }
}

// ---- scroll bars ------------------------------------------------------------------------------------

TEST_F(ScreenFitTest, ToggleScrollRectShowsItsBarsOnlyDuringADrag) {
    auto& root = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
    root.AddComponent<engine::Canvas>().SetWorldCamera(camera);
    auto& viewObject = GameObject::Create("View", &root.GetTransform(), TransformKind::Rect);
    // Held inactive until the content and the bar are assigned, because the component takes its
    // bar away as soon as it is enabled.
    viewObject.SetActive(false);
    RectOf(viewObject).SetSizeDelta({400, 400});
    viewObject.AddComponent<engine::Image>();
    auto& content = RectOf(GameObject::Create("Content", &viewObject.GetTransform(), TransformKind::Rect));
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({400, 1200});
    // With a top pivot, y 200 puts the content's top edge on the top edge of the 400-high view.
    // The list therefore starts fully scrolled up, with 1200 - 400 = 800 units left to travel.
    content.SetAnchoredPosition({0, 200});
    auto& barObject = GameObject::Create("Scrollbar", &viewObject.GetTransform(), TransformKind::Rect);
    auto& bar = barObject.AddComponent<engine::Scrollbar>();
    auto& scroll = viewObject.AddComponent<kvx::ToggleScrollRect>();
    scroll.content = &content;
    scroll.horizontal = false;
    // Without inertia the content does not coast after the release, so the state after the pointer
    // goes up depends on the drag alone.
    scroll.inertia = false;
    scroll.SetVerticalScrollbar(&bar);
    viewObject.SetActive(true);
    // Brings the layout up to date before any frame runs, so the checks at rest and the pointer's
    // start position work on final rectangles.
    engine::Canvas::ForceUpdateCanvases(h.GetPlatform());

    EXPECT_FALSE(barObject.ActiveSelf()) << "no bars at rest";
    // At rest the view gives up the reference as well as hiding the object, so code that asks for
    // the bar outside a drag gets null.
    EXPECT_EQ(scroll.VerticalScrollbar(), nullptr);

    auto& input = engine::Input::Of(h.GetPlatform());
    Vec2 start = engine::Canvas::ScreenCenterOf(viewObject);
    input.Feed({engine::RawInput::PointerDown, start});
    h.RunFrames(1);
    // Each move gets its own frame, so the drag is seen as two steps: to 40 pixels, then to 120
    // above the start.
    for (float dy : {40.0f, 120.0f}) {
        input.Feed({engine::RawInput::PointerMove, start + Vec2{0, dy}});
        h.RunFrames(1);
    }
    EXPECT_TRUE(barObject.ActiveSelf()) << "shown while dragging";
    EXPECT_EQ(scroll.VerticalScrollbar(), &bar);
    // The bar reads 1 at the top of the list, so a value below 1 means the upward drag has
    // scrolled the content and reached the restored bar.
    EXPECT_LT(bar.Value(), 1) << "and the view drives it";
    input.Feed({engine::RawInput::PointerUp, start + Vec2{0, 120}});
    h.RunFrames(1);
    EXPECT_FALSE(barObject.ActiveSelf()) << "hidden after the drag";
    EXPECT_EQ(scroll.VerticalScrollbar(), nullptr);

    // Disabling must hand the reference back, or the bar would be lost to whoever reads it from a
    // disabled view. Enabling takes it away again, with no drag in between.
    scroll.SetEnabled(false);
    EXPECT_EQ(scroll.VerticalScrollbar(), &bar) << "a disabled view has its bars back";
    scroll.SetEnabled(true);
    EXPECT_EQ(scroll.VerticalScrollbar(), nullptr);
    EXPECT_FALSE(barObject.ActiveSelf());
}

// ---- text colours -----------------------------------------------------------------------------------

TEST(TextColor, HoldsTheThirteenColoursAsBytesOver255) {
    // The expected channels are kept as bytes, so a row can be compared with a colour picker
    // directly; the division by 255 happens in the checks.
    struct Row {
        engine::Color colour;
        int r, g, b;
    };
    using kvx::TextColor;
    const Row rows[] = {
        {TextColor::CoinOutline, 180, 100, 1}, {TextColor::GemOutline, 174, 16, 201},
        {TextColor::EnergyOutline, 3, 147, 13}, {TextColor::TimerOutline, 10, 118, 183},
        {TextColor::FoodOutline, 31, 96, 121},  {TextColor::Coin, 249, 220, 72},
        {TextColor::Gem, 253, 171, 255},        {TextColor::Energy, 191, 255, 34},
        {TextColor::Timer, 74, 235, 253},       {TextColor::Food, 102, 241, 209},
        {TextColor::Common, 255, 251, 239},     {TextColor::Rare, 66, 227, 251},
        {TextColor::Epic, 251, 160, 255},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.r << ", " << row.g << ", " << row.b);
        // Compared within float rounding, since the constant and this quotient may be computed
        // differently: 180 / 255 is about 0.70588. Alpha is compared exactly because 1 has no
        // rounding.
        EXPECT_FLOAT_EQ(row.colour.r, row.r / 255.0f);
        EXPECT_FLOAT_EQ(row.colour.g, row.g / 255.0f);
        EXPECT_FLOAT_EQ(row.colour.b, row.b / 255.0f);
        EXPECT_EQ(row.colour.a, 1);
    }
}

// ---- content ----------------------------------------------------------------------------------------

// Holds reward spots the way the reward panels do.
class SpotHolder : public engine::Behaviour {
    QV_COMPONENT(SpotHolder)
public:
    // A list of structs that each hold a list of references, the deepest nesting this scene has to
    // load.
    std::vector<kvx::LevelSpot> spots;
};

// The field is registered under its own name, which is the key the scene below uses for it.
QV_DEFINE_COMPONENT(SpotHolder) { QV_FIELD(spots); }

// Writes a small scene to disk, loads it through the type registry and reads a sample of the
// fields back. Fields without a check of their own are covered only by the demand that loading
// logs no warning or error.
TEST(UiComponentContent, EveryComponentAndFieldLoadsFromASceneByName) {
    engine::TempDir content;
    // The scene list maps the name given to the load call, Fit, to its file; both files must be
    // written before the harness opens the folder.
    content.Write("scenes/scenes.json", R"({"Fit": "scenes/Fit.json"})");
    // References are written as object paths, and the panel's components name children that come
    // later in the text, so they can be resolved only once the whole tree exists.
    content.Write("scenes/Fit.json", R"({"objects": [
      {"name": "Panel", "rect": {}, "components": [
        {"type": "PanelMoveAnimation", "_duration": 0.3, "FromPositionX": -600, "ToPosititionX": 0, "ContentRect": "Panel/Content"},
        {"type": "PanelScaleAnimation", "_duration": 0.3, "Content": "Panel/Content"},
        {"type": "FadeInAnimation", "Content": "Panel/Content", "Banner": "Panel/Banner", "FromAlpha": 0.25, "Duration": 0.4},
        {"type": "TranslateAnimation", "Content": "Panel/Content", "FromPosition": [0, -200], "ToPosition": [0, 10],
         "Duration": 0.3, "EaseOutValue": 1.5, "DelayCallback": 0.3},
        {"type": "ToggleScrollRect", "content": "Panel/Content", "verticalScrollbar": "Panel/Bar", "horizontal": false},
        {"type": "SpotHolder", "spots": [{"SpotList": ["Panel/Content", "Panel/Banner"]}, {"SpotList": []}]}],
       "children": [
        {"name": "Content", "rect": {}, "components": [
          {"type": "CanvasGroup"}, {"type": "Image"},
          {"type": "FadeObject", "FadePeriod": 0.4, "FromAlpha": 0.9, "ToAlpha": 0.1, "ToDelay": 0.2},
          {"type": "LegendaryColorObject", "FadePeriod": 0.5},
          {"type": "ScaleObject", "_scalePeriod": 0.3, "_scaleSize": 1.2},
          {"type": "ShakeObject", "_shakePeriod": 0.3, "_shakeAmplitude": 8, "_delay": 1},
          {"type": "TweenPositionObject", "ShakePeriod": 0.3, "OffsetPosition": [3, -3]},
          {"type": "RotateObject", "rotateSpeed": 0.5},
          {"type": "ButtonScale", "TargetObject": "Panel/Banner", "TargetScale": [0.9, 0.9, 1], "TweenPeriod": 0.1}]},
        {"name": "Banner", "rect": {}, "components": [
          {"type": "AdjustBottomHeight", "AdjustType": 0},
          {"type": "IPhoneXAnchor", "Anchoring": 1, "AdjustType": 1},
          {"type": "IPhoneXStretch"}, {"type": "EmptyMarker"},
          {"type": "BaseVerticalLayout", "Padding": {"left": 4, "right": 4, "top": 8, "bottom": 2},
           "ChildAlignment": 4, "Spacing": 6}]},
        {"name": "Bar", "rect": {}, "components": [{"type": "Scrollbar"}]},
        {"name": "Camera", "components": [{"type": "Camera"}, {"type": "AdjustCamera", "_originalWidth": 720, "_originalHeight": 1280}]}]}]})");
    engine::Harness h(content.Path());
    auto& types = h.GetPlatform().GetTypes();
    // Registration must come before the load, because the scene knows its components only by type
    // name. SpotHolder belongs to this test, so it is registered separately.
    kvx::RegisterUiAnimationTypes(types);
    kvx::RegisterScreenFitTypes(types);
    types.Register<SpotHolder>();
    h.LoadSceneAdditive("Fit");
    EXPECT_TRUE(h.Log().Texts(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(h.Log().Texts(engine::LogLevel::Error).empty());

    GameObject* panel = h.Find("Panel");
    ASSERT_NE(panel, nullptr);
    GameObject* contentObject = h.Find("Panel/Content");
    GameObject* banner = h.Find("Panel/Banner");
    // The same kind of path fills different kinds of reference: here a transform, for Banner below
    // a game object.
    EXPECT_EQ(panel->GetComponent<kvx::PanelMoveAnimation>()->ContentRect.Get(), &contentObject->GetTransform());
    EXPECT_EQ(panel->GetComponent<kvx::TranslateAnimation>()->ToPosition, (Vec2{0, 10}));
    EXPECT_EQ(panel->GetComponent<kvx::FadeInAnimation>()->Banner.Get(), banner);
    EXPECT_EQ(panel->GetComponent<kvx::ToggleScrollRect>()->horizontal, false);
    const auto& spots = panel->GetComponent<SpotHolder>()->spots;
    // The second spot has an empty list and must still count as an entry; within the first, the
    // order of the paths is kept.
    ASSERT_EQ(spots.size(), 2u);
    ASSERT_EQ(spots[0].SpotList.size(), 2u);
    EXPECT_EQ(spots[0].SpotList[1].Get(), &banner->GetTransform());
    EXPECT_FLOAT_EQ(contentObject->GetComponent<kvx::RotateObject>()->rotateSpeed, 0.5f);
    // These methods are called by their text name, so renaming one breaks such callers without a
    // compile error; Invoke reports whether it found the method.
    EXPECT_TRUE(types.Invoke(*contentObject->GetComponent<kvx::FadeObject>(), "RestartSequence"));
    EXPECT_TRUE(types.Invoke(*contentObject->GetComponent<kvx::LegendaryColorObject>(), "RestartSequence"));
    EXPECT_EQ(contentObject->GetComponent<kvx::ButtonScale>()->TargetObject.Get(), banner);
    // Enums are stored as numbers: 0 must stay Height, 1 Bottom and 4 MiddleCenter. Reordering the
    // enumerators would silently change what existing scenes mean.
    EXPECT_EQ(banner->GetComponent<kvx::AdjustBottomHeight>()->AdjustType, kvx::AdjustType::Height);
    EXPECT_EQ(banner->GetComponent<kvx::IPhoneXAnchor>()->Anchoring, kvx::Anchoring::Bottom);
    EXPECT_EQ(banner->GetComponent<kvx::BaseVerticalLayout>()->Padding.top, 8);
    EXPECT_EQ(banner->GetComponent<kvx::BaseVerticalLayout>()->ChildAlignment, engine::TextAnchor::MiddleCenter);
    // The scene's 720 replaces the 640-wide reference that the camera sizes tested above are based
    // on.
    EXPECT_FLOAT_EQ(h.Get<kvx::AdjustCamera>("Panel/Camera")->_originalWidth, 720);
}

}  // namespace
