// List rows: finding the scroll view, the visible band and the culling task in real time.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/UiWorld.h"
#include "ui/base/BaseElementView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ui_testing::UiWorld;

// Builds small scroll view trees from engine objects and checks when a row's child is switched on
// or off. List creates the tree inactive, so a test can place rows first and start them together
// by activating the scroll view. After that the tests move a row and run the harness forward,
// because a moved row is only judged again at its next culling pass.
engine::RectTransform& RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

// A null parent makes a root object. The Rect kind is required, since RectOf casts the transform
// without a check.
engine::GameObject& MakeRect(std::string name, engine::GameObject* parent, engine::Vec2 size = {100, 100}) {
    auto& object = engine::GameObject::Create(std::move(name), parent ? &parent->GetTransform() : nullptr,
                                              engine::TransformKind::Rect);
    RectOf(object).SetSizeDelta(size);
    return object;
}

// A scroll view 600 units high; rows go under its content, which sits under a viewport unless the
// list is flat. Built inactive, so a row is enabled when the test activates it.
struct List {
    // Without a viewport the content hangs directly under the scroll view, so the scroll view is
    // the row's grandparent instead of its great-grandparent.
    explicit List(bool withViewport = true, bool withScrollRect = true) {
        scrollView = &MakeRect("ScrollView", nullptr, {400, 600});
        scrollView->SetActive(false);
        if (withScrollRect) scrollView->AddComponent<engine::ScrollRect>();
        engine::GameObject* holder = withViewport ? &MakeRect("Viewport", scrollView, {400, 600}) : scrollView;
        content = &MakeRect("Content", holder, {400, 2000});
    }
    // A row at local y `y` of the content, with one child (active or not).
    kvx::BaseElementView& AddRow(float y, bool childActive = true) {
        auto& row = MakeRect("Row", content);
        RectOf(row).SetAnchoredPosition({0, y});
        auto& child = MakeRect("Body", &row);
        child.SetActive(childActive);
        return row.AddComponent<kvx::BaseElementView>();
    }
    // Needs a row that has a child; AddRow gives each row exactly one.
    static engine::GameObject& Body(kvx::BaseElementView& row) { return *row.GetGameObject().Children().front(); }

    engine::GameObject* scrollView = nullptr;
    engine::GameObject* content = nullptr;
};

TEST(BaseElementView, ARowShowsItsBodyOnlyWhileCloserThanTheScrollViewsHeight) {
    struct Case {
        bool withViewport;
        float y;
        bool shown;
    };
    // The limit of 600 is exclusive in both directions: 599 and -599 show the body, 600 and -600
    // hide it.
    for (const Case& c : {Case{true, 0, true}, Case{true, -599, true}, Case{true, 599, true},
                          Case{true, -600, false}, Case{true, 600, false}, Case{true, -900, false},
                          Case{false, 0, true}, Case{false, -600, false}}) {
        UiWorld w;
        List list(c.withViewport);
        // The body starts in the opposite state, so the check passes only if the first pass really
        // switches it.
        auto& row = list.AddRow(c.y, !c.shown);
        list.scrollView->SetActive(true);
        EXPECT_NE(row.ScrollRect(), nullptr) << "found on the row's grand- or great-grandparent";
        EXPECT_EQ(List::Body(row).ActiveSelf(), c.shown) << "y " << c.y << ", viewport " << c.withViewport;
        EXPECT_EQ(row.ShouldShow(), c.shown);
    }
}

TEST(BaseElementView, ARowWithoutAScrollViewLeavesItsBodyAsTheSceneSetIt) {
    for (bool childActive : {false, true}) {
        UiWorld w;
        List list(true, false);
        // Each case would flip if culling ran: -5000 would hide the active body, and 0 would show
        // the inactive one.
        auto& row = list.AddRow(childActive ? -5000 : 0, childActive);
        list.scrollView->SetActive(true);
        w.harness.RunSeconds(1.2);
        EXPECT_EQ(row.ScrollRect(), nullptr);
        EXPECT_EQ(List::Body(row).ActiveSelf(), childActive);
    }
}

TEST(BaseElementView, CullingRunsEveryHalfSecondOfRealTimeAlsoWithTheGameStopped) {
    UiWorld w;
    w.SetTimeScale(0);
    List list;
    auto& row = list.AddRow(0);
    list.scrollView->SetActive(true);
    ASSERT_TRUE(List::Body(row).ActiveSelf());

    // 700 units away is outside the band, but nothing changes until a pass runs.
    RectOf(row.GetGameObject()).SetAnchoredPosition({0, -700});
    w.harness.RunSeconds(0.45);
    EXPECT_TRUE(List::Body(row).ActiveSelf()) << "the next pass is 0.5 s after the first";
    // 0.45 + 0.1 = 0.55 s, just past the pass at 0.5 s.
    w.harness.RunSeconds(0.1);
    EXPECT_FALSE(List::Body(row).ActiveSelf());

    RectOf(row.GetGameObject()).SetAnchoredPosition({0, 100});
    // Now at 1.05 s, so the pass at 1.0 s has seen the row back in the band.
    w.harness.RunSeconds(0.5);
    EXPECT_TRUE(List::Body(row).ActiveSelf());
}

TEST(BaseElementView, ADisabledRowStopsCullingAndStartsAgainWhenEnabled) {
    UiWorld w;
    List list;
    auto& row = list.AddRow(0);
    list.scrollView->SetActive(true);
    row.SetEnabled(false);
    RectOf(row.GetGameObject()).SetAnchoredPosition({0, -700});
    // Long enough for the passes at 0.5 s and 1.0 s, had the row stayed enabled.
    w.harness.RunSeconds(1.2);
    EXPECT_TRUE(List::Body(row).ActiveSelf());
    row.SetEnabled(true);
    EXPECT_FALSE(List::Body(row).ActiveSelf()) << "the first pass runs at once";
}

}  // namespace
