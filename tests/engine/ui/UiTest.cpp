// Interface: cameras and canvases on different screens, hits and routing, widgets, layout, rich text.
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// A screen-space-camera canvas over a 5.68 camera, with helpers to add rectangles to it.
class UiTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the fields below and destroyed after them; SetUp
    // creates its objects only once the harness exists.
    Harness h;
    // Borrowed pointers: SetUp takes the addresses of components that belong to their game
    // objects, so nothing here frees them.
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    // Handlers append here in the order they fire. Tests compare the whole vector, so a missing,
    // doubled or reordered call fails.
    std::vector<std::string> calls;

    // Builds the scene that every test starts from. The camera stands at z = -10, so the plane z =
    // 0 lies 10 in front of it; that distance is the 10 passed as depth in the conversions below.
    // The event system is needed because taps and drags are routed through it.
    void SetUp() override {
        auto& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        auto& root = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
        canvas = &root.AddComponent<Canvas>();
        canvas->SetWorldCamera(camera);
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
    }

    // Creates a child and returns its transform. The cast holds only because the object is made
    // with TransformKind::Rect. Anchors stay at their defaults, where the size delta is the size
    // itself; tests that spread the anchors afterwards pass a zero delta, so the parent sets that
    // side.
    RectTransform& Rect(const std::string& name, Transform& parent, Vec2 at, Vec2 size) {
        auto& o = GameObject::Create(name, &parent, TransformKind::Rect);
        auto& r = static_cast<RectTransform&>(o.GetTransform());
        r.SetAnchoredPosition(at);
        r.SetSizeDelta(size);
        return r;
    }
    // Adds an image to give the pointer something to hit, then a button that logs its name plus "
    // click". The name is captured by value because the handler outlives this call.
    Button& MakeButton(const std::string& name, Vec2 at, Vec2 size) {
        auto& r = Rect(name, canvas->GetTransform(), at, size);
        r.GetGameObject().AddComponent<Image>();
        auto& b = r.GetGameObject().AddComponent<Button>();
        b.Clicked.Add([this, name] { calls.push_back(name + " click"); });
        return b;
    }
};

// Expected values follow from a width of 640 canvas units: the scale is width / 640 and the canvas
// height is height / scale. For 1080 x 2340 that is 1080 / 640 = 1.6875 and 2340 / 1.6875 =
// 1386.6667.
struct ScreenCase {
    int width, height;
    float scaleFactor, canvasHeight;
};

class ScreenTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenTest, CameraAndCanvasConversionsFollowTheScreen) {
    auto [w, hgt, sf, canvasHeight] = GetParam();
    // The screen changes after SetUp has built the camera and canvas, so both must pick up the new
    // size by themselves.
    h.SetScreen(w, hgt);
    float aspect = static_cast<float>(w) / static_cast<float>(hgt);
    EXPECT_EQ(camera->PixelWidth(), w);
    EXPECT_FLOAT_EQ(camera->Aspect(), aspect);
    Vec3 centre = camera->WorldToViewportPoint({0, 0, 0});
    EXPECT_FLOAT_EQ(centre.x, 0.5f);
    EXPECT_FLOAT_EQ(centre.y, 0.5f);
    // Half the view's height is 5.68 and half its width is that times the aspect; at 640 x 1136
    // the corner is about (3.2, 5.68).
    Vec3 corner = camera->ViewportToWorldPoint({1, 1, 10});
    EXPECT_NEAR(corner.x, 5.68f * aspect, 1e-4f);
    EXPECT_NEAR(corner.y, 5.68f, 1e-4f);
    EXPECT_NEAR(corner.z, 0, 1e-5f);
    Vec3 top = camera->ScreenToWorldPoint({static_cast<float>(w) / 2, static_cast<float>(hgt), 10});
    EXPECT_NEAR(top.y, 5.68f, 1e-4f);
    // The screen point keeps its depth in z, so it can be passed straight back. A point off both
    // axes also shows a swapped or mirrored coordinate, which the centre would hide.
    Vec3 back = camera->WorldToScreenPoint({-2.1f, 5.5f, 0});
    Vec3 again = camera->ScreenToWorldPoint(back);
    EXPECT_NEAR(again.x, -2.1f, 1e-4f);
    EXPECT_NEAR(again.y, 5.5f, 1e-4f);

    EXPECT_NEAR(canvas->ScaleFactor(), sf, 1e-4f);
    // Qualified because the fixture's Rect helper hides the engine type of the same name.
    engine::Rect r = canvas->Rect().GetRect();
    EXPECT_NEAR(r.width, 640, 0.01f);
    EXPECT_NEAR(r.height, canvasHeight, 0.01f);
    // The canvas covers exactly the camera's view: its top edge is the view's top edge.
    Vec3 canvasTop = canvas->Rect().TransformPoint({0, r.height / 2, 0});
    EXPECT_NEAR(canvasTop.y, 5.68f, 1e-4f);
    // 1136 units cover 2 x 5.68 = 11.36 world units, so one unit is 0.01. The taller canvases of
    // the other cases give a smaller scale.
    if (w == 640) {
        EXPECT_NEAR(canvas->Rect().LossyScale().x, 0.01f, 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTest,
                         ::testing::Values(ScreenCase{640, 1136, 1, 1136}, ScreenCase{1080, 2340, 1.6875f, 1386.6667f},
                                           ScreenCase{1080, 1920, 1.6875f, 1137.7778f}));

TEST_F(UiTest, AFullScreenBlockerSwallowsTapsUntilItGoes) {
    auto& under = MakeButton("Play", {0, -200}, {200, 80});
    // Created after the button under the same canvas, so it is the later sibling and lies on top.
    auto& blocker = Rect("Blocker", canvas->GetTransform(), {}, {0, 0});
    // Anchors at opposite corners with a zero size delta stretch the blocker over the whole
    // canvas.
    blocker.SetAnchorMin({0, 0});
    blocker.SetAnchorMax({1, 1});
    // Full transparency doesn't stop an image from taking hits, which is what the next tap relies
    // on.
    blocker.GetGameObject().AddComponent<Image>().SetAlpha(0);
    h.TapObject("Canvas/Play");
    EXPECT_TRUE(calls.empty());
    // The pointer must still be down when the event system is asked, so the hold is queued and
    // only one frame is run; RunScript then plays the rest before the next tap.
    h.Script().Hold(Canvas::ScreenCenterOf(under.GetGameObject()), 0.1);
    h.RunFrames(1);
    EXPECT_TRUE(EventSystem::Current(h.GetPlatform())->IsPointerOverGameObject());
    h.RunScript();
    blocker.GetGameObject().SetActive(false);
    h.TapObject("Canvas/Play");
    EXPECT_EQ(calls, (std::vector<std::string>{"Play click"}));
    // A button that isn't interactable stays silent, so the count remains at the one earlier
    // click.
    under.SetInteractable(false);
    h.TapObject("Canvas/Play");
    EXPECT_EQ(calls.size(), 1u);
    h.Tap({5, 5});  // nothing there
    EXPECT_FALSE(EventSystem::Current(h.GetPlatform())->IsPointerOverGameObject());
}

TEST_F(UiTest, TheTopmostCanvasTakesTheHitAndGroupsCanLetItThrough) {
    MakeButton("Low", {0, 0}, {200, 200});
    auto& top = GameObject::Create("Popup", nullptr, TransformKind::Rect);
    auto& popupCanvas = top.AddComponent<Canvas>();
    popupCanvas.SetWorldCamera(camera);
    // Puts the popup above the fixture's canvas, so its cover comes first in the hit list.
    popupCanvas.sortingOrder = 5;
    auto& cover = Rect("Cover", top.GetTransform(), {}, {300, 300});
    cover.GetGameObject().AddComponent<Image>();
    // The middle of a 640 x 1136 screen, where both centred rectangles overlap. The list runs
    // front to back and includes what is covered.
    auto hits = RaycastUi(h.GetPlatform(), {320, 568});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->Name(), "Cover");
    EXPECT_EQ(hits[1].gameObject->Name(), "Low");
    // The group sits on the popup's root but acts on the cover below it, both for hits and for
    // alpha.
    auto& group = top.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    group.SetAlpha(0.5f);
    cover.GetGameObject().GetComponent<Image>()->SetAlpha(0.5f);
    // The group's alpha multiplies the image's own: 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(cover.GetGameObject().GetComponent<Image>()->EffectiveColor().a, 0.25f);
    // The cover still lies in front, but its group no longer blocks, so the tap reaches the lower
    // canvas.
    h.TapObject("Canvas/Low");
    EXPECT_EQ(calls, (std::vector<std::string>{"Low click"}));
}

// A vertical scroll view over a button; `distance` pixels of drag against the threshold.
struct DragCase {
    float distance;
    // True when the move becomes a drag, which also costs the item its click.
    bool drags;
};

class DragTest : public UiTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, ADragStartsOnlyPastTheThreshold) {
    EventSystem::Current(h.GetPlatform())->SetDragThreshold(20);
    auto& view = Rect("View", canvas->GetTransform(), {}, {400, 400});
    view.GetGameObject().AddComponent<Image>();
    view.GetGameObject().AddComponent<RectMask2D>();
    auto& content = Rect("Content", view, {}, {400, 1200});
    // With the pivot on its top edge, y = 200 lines the content up with the top of the 400-high
    // view. It is 1200 high, so 1200 - 400 = 800 remain to scroll.
    content.SetPivot({0.5f, 1});
    content.SetAnchoredPosition({0, 200});
    auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
    scroll.content = &content;
    scroll.horizontal = false;
    // Without inertia the content stops where the pointer leaves it, which makes the positions
    // below predictable.
    scroll.inertia = false;
    auto& item = Rect("Item", content, {0, -100}, {300, 100});
    // Anchored to the content's top, so the item's centre is 100 below that edge and moves with
    // it.
    item.SetAnchorMin({0.5f, 1});
    item.SetAnchorMax({0.5f, 1});
    item.GetGameObject().AddComponent<Image>();
    item.GetGameObject().AddComponent<Button>().Clicked.Add([this] { calls.push_back("item"); });
    // Settles the layout before the item's screen position is read; the drag starts from that
    // point.
    Canvas::ForceUpdateCanvases(h.GetPlatform());
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);

    Vec2 start = Canvas::ScreenCenterOf(item.GetGameObject());
    float d = GetParam().distance;
    // Moves in two steps so that the start of the drag is known. With 60, the first step of 30
    // passes the threshold of 20 and the second moves the content by 30, to 230. With 19, neither
    // step passes it.
    h.Drag({start, start + Vec2{0, d / 2}, start + Vec2{0, d}});
    EXPECT_EQ(calls.empty(), GetParam().drags);
    if (GetParam().drags) {
        // From where the drag began (one pixel is one canvas unit here).
        EXPECT_NEAR(content.AnchoredPosition().y, 200 + d / 2, 0.5f);
        EXPECT_LT(scroll.VerticalNormalizedPosition(), 1);
    } else {
        EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 200);
    }
    h.Drag({start, start + Vec2{0, 30}, start + Vec2{0, 5000}});  // clamped at the end of the content
    // Gives the content time to settle before its final position is read.
    h.RunFrames(60);
    EXPECT_NEAR(content.AnchoredPosition().y, 200 + 800, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Threshold, DragTest, ::testing::Values(DragCase{8, false}, DragCase{19, false}, DragCase{60, true}));

// Records which of its methods the trigger called. The methods use the log unchecked, so it must
// be set before any pointer event arrives.
class Shooter : public Behaviour {
    QV_COMPONENT(Shooter)
public:
    std::vector<std::string>* log = nullptr;
    void OnShootDown() { log->push_back("down"); }
    void OnShootUp() { log->push_back("up"); }
    void OnShootExit() { log->push_back("exit"); }
};

// Lists the methods that can be called by name; the strings in the trigger's bindings must match
// these.
QV_DEFINE_COMPONENT(Shooter) {
    QV_METHOD(OnShootDown);
    QV_METHOD(OnShootUp);
    QV_METHOD(OnShootExit);
}

TEST_F(UiTest, PointerTriggerCallsMethodsByNameAndHearsExitWhenThePointerLeaves) {
    auto& r = Rect("Shoot", canvas->GetTransform(), {0, 0}, {100, 100});
    r.GetGameObject().AddComponent<Image>();
    auto& shooter = r.GetGameObject().AddComponent<Shooter>();
    shooter.log = &calls;
    auto& trigger = r.GetGameObject().AddComponent<PointerTrigger>();
    // Bind by name through the registry, the way scene content does.
    h.GetPlatform().GetTypes().Register<Shooter>();
    // Each event holds a list of calls, and each call names the object, the component type and the
    // method.
    trigger.pointerDown = {BoundCall{&r.GetGameObject(), "Shooter", "OnShootDown"}};
    trigger.pointerUp = {BoundCall{&r.GetGameObject(), "Shooter", "OnShootUp"}};
    trigger.pointerExit = {BoundCall{&r.GetGameObject(), "Shooter", "OnShootExit"}};
    Vec2 c = Canvas::ScreenCenterOf(r.GetGameObject());
    // Lifting the pointer also ends its stay over the object, so exit follows up.
    h.Hold(c, 0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "exit"}));
    calls.clear();
    // The rectangle reaches only 50 from its centre, so a move of 200 leaves it. The release still
    // goes to the object that was pressed.
    h.Drag({c, c + Vec2{200, 0}});  // slides off: exit at once, release later
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "exit", "up"}));
}

TEST_F(UiTest, InputFieldTakesFocusTextAndTheKeyboardType) {
    auto& r = Rect("Name", canvas->GetTransform(), {0, 0}, {300, 60});
    r.GetGameObject().AddComponent<Image>();
    auto& label = Rect("Label", r, {}, {300, 60}).GetGameObject().AddComponent<Text>();
    auto& field = r.GetGameObject().AddComponent<InputField>();
    field.textComponent = &label;
    // Leaves room for just one letter of the second text: "Anna" plus "belle" becomes "Annab".
    field.characterLimit = 5;
    field.keyboardType = KeyboardType::NamePhonePad;
    std::vector<std::string> values;
    field.ValueChanged.Add([&](const std::string& v) { values.push_back(v); });
    h.TapObject("Canvas/Name");
    EXPECT_TRUE(field.IsFocused());
    Input& input = Input::Of(h.GetPlatform());
    EXPECT_TRUE(input.TouchKeyboardVisible());
    EXPECT_EQ(input.TouchKeyboardKind(), KeyboardType::NamePhonePad);
    // Type only queues the text; RunScript delivers it. Two separate runs give two separate
    // changes.
    h.Script().Type("Anna");
    h.RunScript();
    h.Script().Type("belle");
    h.RunScript();
    EXPECT_EQ(field.GetText(), "Annab");
    EXPECT_EQ(label.GetText(), "Annab");
    h.KeyDown(Key::Backspace);
    // One notification per delivered text, not per letter, and none for the letters over the
    // limit.
    EXPECT_EQ(values, (std::vector<std::string>{"Anna", "Annab", "Anna"}));
    // A tap outside the field takes its focus and closes the keyboard with it.
    h.Tap({5, 5});
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(input.TouchKeyboardVisible());
}

TEST_F(UiTest, LayoutGroupsPlaceChildrenWithSpacingPaddingAndMinimumSizes) {
    auto& row = Rect("Row", canvas->GetTransform(), {}, {600, 100});
    auto& layout = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    layout.childForceExpandWidth = false;
    layout.padding = {10, 0, 5, 0};
    layout.childAlignment = TextAnchor::UpperLeft;
    for (const char* n : {"A", "B", "C"}) Rect(n, row, {}, {100, 50});
    Rect("Skip", row, {}, {100, 50}).GetGameObject().AddComponent<LayoutElement>().ignoreLayout = true;
    // Negative spacing makes the children overlap: each starts 100 - 16 = 84 after the one before.
    layout.SetSpacing(-16);
    Canvas::ForceUpdateCanvases(h.GetPlatform());
    auto left = [&](const char* n) {
        auto& r = static_cast<RectTransform&>(row.GetGameObject().FindChild(n)->GetTransform());
        return r.LocalPosition().x - 50;  // pivot in the middle of 100
    };
    // The row is 600 wide, so its left edge is at -300, and the first padding value moves the
    // start 10 inward.
    EXPECT_FLOAT_EQ(left("A"), -300 + 10);
    EXPECT_FLOAT_EQ(left("B"), -300 + 10 + 84);
    EXPECT_FLOAT_EQ(left("C"), -300 + 10 + 168);
    // The ignored child stays where it was put and takes no slot in the row.
    EXPECT_FLOAT_EQ(static_cast<RectTransform&>(row.GetGameObject().FindChild("Skip")->GetTransform()).AnchoredPosition().x, 0);

    auto& column = Rect("Column", canvas->GetTransform(), {}, {200, 600});
    auto& vertical = column.GetGameObject().AddComponent<VerticalLayoutGroup>();
    // Lets the group set heights, so the minimum of 80 replaces the 40 that "One" was created
    // with.
    vertical.childControlHeight = true;
    vertical.childForceExpandHeight = false;
    vertical.spacing = 10;
    Rect("One", column, {}, {200, 40}).GetGameObject().AddComponent<LayoutElement>().SetMinHeight(80);
    Rect("Two", column, {}, {200, 40});
    Canvas::ForceUpdateCanvases(h.GetPlatform());
    auto& two = static_cast<RectTransform&>(column.GetGameObject().FindChild("Two")->GetTransform());
    // From the column's top at 300: 80 for "One", 10 of spacing, then half of the 40 that "Two"
    // keeps, giving 190.
    EXPECT_FLOAT_EQ(two.LocalPosition().y, 300 - 80 - 10 - 20);

    // Three cells and two gaps need 320 of the 330; a fourth would need 430, so Cell3 opens the
    // second row.
    auto& grid = Rect("Grid", canvas->GetTransform(), {}, {330, 400});
    auto& cells = grid.GetGameObject().AddComponent<GridLayoutGroup>();
    cells.cellSize = {100, 100};
    cells.spacing = {10, 10};
    // The 1 x 1 size is a dummy that the grid must replace with its cell size.
    for (int i = 0; i < 5; ++i) Rect("Cell" + std::to_string(i), grid, {}, {1, 1});
    Canvas::ForceUpdateCanvases(h.GetPlatform());
    auto& fourth = static_cast<RectTransform&>(grid.GetGameObject().FindChild("Cell3")->GetTransform());
    EXPECT_FLOAT_EQ(fourth.LocalPosition().x, -165 + 50);    // second row, first column
    EXPECT_FLOAT_EQ(fourth.LocalPosition().y, 200 - 110 - 50);
    EXPECT_EQ(fourth.SizeDelta(), (Vec2{100, 100}));
}

// A scroll view's content: a column of sections (each a grid with a 40-high header) whose fitter makes
// it as tall as its shown sections, below the grids' own fitted heights.
TEST_F(UiTest, AFitterSizesItsRectToWhatItsGroupPlaces) {
    auto& view = Rect("View", canvas->GetTransform(), {}, {620, 600});
    auto& content = Rect("Content", view, {}, {0, 0});
    // Stretched across the view's top edge: the width comes from the anchors, while the height is
    // left to the fitter.
    content.SetAnchorMin({0, 1});
    content.SetAnchorMax({1, 1});
    content.SetPivot({0.5f, 1});
    auto& column = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
    column.childControlHeight = true;
    column.childForceExpandHeight = false;
    column.spacing = 10;
    content.GetGameObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    // A section's height is the 40 of top padding plus 275 per row of three tiles: four tiles give
    // 590, none gives 40 and one gives 315. It starts at height 0, so all of that must come from
    // its own fitter.
    auto section = [&](const std::string& name, int tiles) -> GameObject& {
        auto& rect = Rect(name, content, {}, {620, 0});
        auto& grid = rect.GetGameObject().AddComponent<GridLayoutGroup>();
        grid.padding.top = 40;
        grid.cellSize = {200, 275};
        grid.spacing = {6, 0};
        grid.constraint = GridConstraint::FixedColumnCount;
        grid.constraintCount = 3;
        auto& fit = rect.GetGameObject().AddComponent<ContentSizeFitter>();
        fit.verticalFit = FitMode::PreferredSize;
        for (int i = 0; i < tiles; ++i) Rect(name + "Tile" + std::to_string(i), rect, {}, {1, 1});
        return rect.GetGameObject();
    };
    section("Four", 4);
    GameObject& none = section("None", 0);
    GameObject& one = section("One", 1);
    Canvas::ForceUpdateCanvases(h.GetPlatform());
    EXPECT_FLOAT_EQ(content.GetRect().height, 590 + 10 + 40 + 10 + 315);
    EXPECT_FLOAT_EQ(content.GetRect().width, 620) << "the width left as the anchors give it";
    // The anchored position is that of the pivot, so the part of the height above the pivot is
    // added to reach the top edge.
    auto top = [](GameObject& o) {
        auto& r = static_cast<RectTransform&>(o.GetTransform());
        return r.AnchoredPosition().y + (1 - r.Pivot().y) * r.GetRect().height;
    };
    EXPECT_FLOAT_EQ(top(one), -(590 + 10 + 40 + 10));

    // Scrolled to its end, a content that shrinks below its scroll view goes back to the top without a
    // layout pass (nothing is drawn or routed in these frames).
    auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
    scroll.content = &content;
    scroll.horizontal = false;
    // Zero is the bottom end. The content is 965 high in a view of 600, so it moves up by about
    // 365.
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_GT(content.AnchoredPosition().y, 300);
    // Leaves only the 590-high section, with no spacing after it. That is less than 600, so
    // nothing is left to scroll.
    one.SetActive(false);
    none.SetActive(false);
    h.RunFrames(60);
    EXPECT_FLOAT_EQ(content.GetRect().height, 590) << "hidden sections take no room";
    EXPECT_NEAR(content.AnchoredPosition().y, 0, 0.5f);
}

TEST(RichText, TagsGiveRunsAndBadTagsStayText) {
    Color white;
    // Each change of style starts a new run, and a closing tag brings back the style before it, so
    // "!" is plain again.
    auto runs = ParseRichText("Win <color=#ff8000>x<size=40>2</size></color>!", white, 20);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], (TextRun{"Win ", white, 20}));
    EXPECT_EQ(runs[1].text, "x");
    EXPECT_FLOAT_EQ(runs[1].color.g, 128 / 255.0f);
    EXPECT_EQ(runs[2].text, "2");
    EXPECT_FLOAT_EQ(runs[2].size, 40);
    EXPECT_EQ(runs[3], (TextRun{"!", white, 20}));
    // A two-digit colour, an unknown tag and a closing tag without an opening one are kept as
    // text.
    EXPECT_EQ(StripRichText("<color=#12>a</color> <b>b</b> </size>"), "<color=#12>a</color> <b>b</b> </size>");
    EXPECT_EQ(StripRichText("<size=30>big</size>"), "big");
    EXPECT_EQ(ParseRichText("<size=3>a</size>", white, 20, false).front().text, "<size=3>a</size>");
    // Eight digits carry alpha in the last two: 80 in hex is 128.
    EXPECT_FLOAT_EQ(ParseHtmlColor("#00000080")->a, 128 / 255.0f);
}

}  // namespace
