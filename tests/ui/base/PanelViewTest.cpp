// The panel protocol: showing and closing, the close button with and without a transition, the
// stop-time panels, the three message panels, the display-panel list and a view's disposables.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "ui/UiWorld.h"
#include "ui/anim/UIAnimation.h"
#include "ui/base/BasePanelView.h"
#include "ui/panels/AlertPanelView.h"
#include "ui/panels/AlertYesNoPanelView.h"
#include "ui/panels/NoInternetPanelView.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ui_testing::UiWorld;

// A transition that holds its way out until the test finishes it.
class HeldTransition : public kvx::UIAnimation {
public:
    // Counts the ways in; they finish at once and hold nothing back.
    int ins = 0;
    // Empty while no way out is waiting, which lets a test tell whether a close went through the
    // transition at all.
    std::function<void()> pending;
    void TransitionIn() override { ++ins; }
    void TransitionOut(std::function<void()> callback) override { pending = std::move(callback); }
    void Finish() {
        // The callback is moved out and the field cleared before the call, so a callback that
        // starts another way out does not have its new pending function wiped. A second Finish
        // does nothing.
        auto callback = std::move(pending);
        pending = nullptr;
        if (callback) callback();
    }
};

// The panel comes back inactive, and tests open it through Show or Init. The transition sits on
// the panel's own object and so is destroyed with it.
template <class Panel>
Panel& MakePanel(std::string name, bool withTransition = false) {
    auto& object = engine::GameObject::Create(std::move(name));
    auto& panel = object.AddComponent<Panel>();
    if (withTransition) panel.TransitionAnimation = &object.AddComponent<HeldTransition>();
    object.SetActive(false);
    return panel;
}

// Only for panels made with withTransition set: the pointer is dereferenced and cast without a
// check.
HeldTransition& TransitionOf(kvx::BasePanelView& panel) {
    return static_cast<HeldTransition&>(*panel.TransitionAnimation);
}

TEST(PanelView, ShowRunsTheTransitionInAndListsThePanelOncePerShow) {
    UiWorld w;
    auto& panel = MakePanel<kvx::BasePanelView>("Panel", true);
    panel.Show();
    panel.Show();
    EXPECT_TRUE(panel.IsShowing());
    EXPECT_EQ(TransitionOf(panel).ins, 2);
    EXPECT_EQ(w.views->DisplayPanelList().size(), 2u) << "a panel shown twice is listed twice";
    // Two shows left two entries. This close hides the panel but removes one entry, so
    // HasDisplayPanel stays true for a panel that is no longer visible.
    panel.Close();
    EXPECT_FALSE(panel.IsShowing());
    EXPECT_EQ(w.views->DisplayPanelList().size(), 1u) << "a close takes out the first entry only";
    EXPECT_TRUE(w.views->HasDisplayPanel());
    // Closing a panel that is already hidden still takes out its remaining entry, so closes have
    // to match shows in number.
    panel.Close();
    EXPECT_FALSE(w.views->HasDisplayPanel());
}

TEST(PanelView, TheCloseButtonPlaysTheCloseSoundAndClosesAfterTheTransitionOrAtOnceWithoutOne) {
    for (bool withTransition : {false, true}) {
        // A fresh world for each case keeps the sound log down to this one click.
        UiWorld w;
        auto& panel = MakePanel<kvx::BasePanelView>("Panel", withTransition);
        panel.Show();
        panel.OnCloseButtonClick();
        EXPECT_EQ(w.Sounds(), std::vector<std::string>{"play SFX_panel_close 1"}) << withTransition;
        EXPECT_EQ(panel.IsShowing(), withTransition) << "closed at once only without a transition";
        if (withTransition) {
            // The close itself is the transition's callback, so the panel and its list entry stay
            // until this runs.
            TransitionOf(panel).Finish();
            EXPECT_FALSE(panel.IsShowing());
            EXPECT_FALSE(w.views->HasDisplayPanel());
        }
    }
}

TEST(PanelView, ClosingOneOfTwoOpenStopTimePanelsResumesTheGame) {
    UiWorld w;
    auto& first = MakePanel<kvx::BaseStopTimePanelView>("First");
    auto& second = MakePanel<kvx::BaseStopTimePanelView>("Second");
    first.Show();
    EXPECT_EQ(w.TimeScale(), 0);
    second.Show();
    // The first close sets the scale back to 1 although the second panel is still open and had
    // also stopped time.
    first.Close();
    EXPECT_EQ(w.TimeScale(), 1) << "open stop-time panels are not counted";
    EXPECT_TRUE(second.IsShowing());
}

TEST(AlertYesNoPanelView, YesClosesFirstAndNoRunsItsCallbackBeforeTheCloseTransitionEnds) {
    UiWorld w;
    auto& panel = MakePanel<kvx::AlertYesNoPanelView>("AlertYesNoPanel", true);
    std::vector<std::string> seen;
    // Makes a callback that notes whether the panel is visible at the moment it is called, which
    // turns the order of callback and close into text. The label is captured by copy because the
    // parameter is gone once record returns.
    auto record = [&](std::string what) {
        return [&, what] { seen.push_back(what + (panel.IsShowing() ? " while showing" : " after closing")); };
    };

    // Init opens the panel itself; no Show is needed.
    panel.Init("Leave?", false, record("yes"), record("no"));
    EXPECT_TRUE(w.Sounds().empty()) << "the question opens without a sound";
    panel.OnYesButtonClick();
    EXPECT_EQ(seen, std::vector<std::string>{"yes after closing"});
    EXPECT_FALSE(TransitionOf(panel).pending) << "yes closes without the transition out";

    seen.clear();
    panel.Init("Leave?", false, record("yes"), record("no"));
    // The no callback runs during the click, while the held transition still keeps the panel open.
    panel.OnNoButtonClick();
    EXPECT_EQ(seen, std::vector<std::string>{"no while showing"});
    // The log was not cleared between the rounds, so the yes and no clicks together gave one close
    // sound.
    EXPECT_EQ(w.Count("play SFX_panel_close 1"), 1);
    TransitionOf(panel).Finish();
    EXPECT_FALSE(panel.IsShowing());
    EXPECT_EQ(seen.size(), 1u) << "closing runs neither callback again";
}

TEST(AlertYesNoPanelView, PauseGameStopsTimeOnlyFromScaleOneAndEveryCloseSetsOne) {
    struct Case {
        float before;
        bool pauseGame;
        float shown;
        float closed;
    };
    // With pauseGame, a scale of 1 becomes 0 while open, and the close sets 1 whatever the scale
    // was before: 0 and 0.5 both end at 1. Without pauseGame the panel leaves the scale alone, so
    // 0 stays 0 after the close.
    for (const Case& c : {Case{1, true, 0, 1}, Case{0, true, 0, 1}, Case{0.5f, true, 0.5f, 1},
                          Case{1, false, 1, 1}, Case{0, false, 0, 0}}) {
        UiWorld w;
        auto& panel = MakePanel<kvx::AlertYesNoPanelView>("AlertYesNoPanel");
        w.SetTimeScale(c.before);
        // Both callbacks may be null; the yes click below must cope with that.
        panel.Init("Really?", c.pauseGame, nullptr, nullptr);
        EXPECT_EQ(w.TimeScale(), c.shown) << c.before << " " << c.pauseGame;
        panel.OnYesButtonClick();
        EXPECT_EQ(w.TimeScale(), c.closed) << c.before << " " << c.pauseGame;
    }
}

TEST(AlertPanelView, RunsItsCallbackOnEveryCloseAndSetsItsTexts) {
    UiWorld w;
    auto& panel = MakePanel<kvx::AlertPanelView>("AlertPanel");
    auto& title = engine::GameObject::Create("Title", &panel.GetTransform(), engine::TransformKind::Rect);
    auto& text = engine::GameObject::Create("Text", &panel.GetTransform(), engine::TransformKind::Rect);
    // The text fields are wired by hand and must be set before Init, which writes to them.
    panel.AlertTitleText = &title.AddComponent<engine::Text>();
    panel.AlertText = &text.AddComponent<engine::Text>();
    int closes = 0;
    // The message comes first and the title second.
    panel.Init("Not enough coins", "Oops", [&] { ++closes; });
    EXPECT_EQ(panel.AlertText->GetText(), "Not enough coins");
    EXPECT_EQ(panel.AlertTitleText->GetText(), "Oops");
    panel.OnConfirmButtonClick();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(w.Sounds(), (std::vector<std::string>{"play SFX_panel_open 1", "play SFX_button_general 1"}));
    // A plain Show keeps the callback from the last Init, so this close counts as the second one.
    panel.Show();
    panel.Close();
    EXPECT_EQ(closes, 2) << "the callback stays until the next Init, and a close by code runs it too";
}

TEST(NoInternetPanelView, ClosingResumesTheGameAndRetriesWhichMayOpenItAgain) {
    UiWorld w;
    auto& panel = MakePanel<kvx::NoInternetPanelView>("NoInternetPanel");
    int checks = 0;
    // Passes itself on to Init, so it is a named std::function: a lambda held in an auto variable
    // could not refer to itself in its own initializer. The first check opens the panel again, the
    // second lets it stay closed.
    std::function<void()> check = [&] {
        if (++checks < 2) panel.Init(check);  // still no connection: the panel opens again
    };
    panel.Init(check);
    EXPECT_TRUE(panel.IsShowing());
    EXPECT_EQ(w.TimeScale(), 0);
    // The retry runs inside this click and has to come after the panel is hidden and time resumed.
    // In the other order the close would undo the reopening, leaving the panel hidden and the
    // scale at 1.
    panel.OnCloseButtonClick();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(panel.IsShowing()) << "the failed retry opened it again";
    EXPECT_EQ(w.TimeScale(), 0);
    panel.OnCloseButtonClick();
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(panel.IsShowing());
    EXPECT_EQ(w.TimeScale(), 1);
}

TEST(BaseView, SubscriptionsAreDisposedOnCloseAndOnDestroy) {
    UiWorld w;
    auto& panel = MakePanel<kvx::BasePanelView>("Panel");
    engine::Event<> changed;
    int heard = 0;
    panel.Show();
    panel.AddDisposable(changed.Subscribe([&] { ++heard; }));
    changed.Invoke();
    panel.Close();
    // The close has dropped the subscription, so this call goes unheard and the count stays at 1.
    changed.Invoke();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(panel.DisposableCount(), 0u);

    panel.Show();
    panel.AddDisposable(changed.Subscribe([&] { ++heard; }));
    engine::GameObject::Destroy(&panel.GetGameObject());
    // Lets the destruction take effect before the event fires. The panel reference must not be
    // used from here on.
    w.harness.RunFrames(1);
    changed.Invoke();
    EXPECT_EQ(heard, 1) << "a view that is never closed lets go when its object is destroyed";
}

TEST(BaseView, RemoveDisposesOneHandleAndAFailingDisposalKeepsTheList) {
    UiWorld w;
    auto& panel = MakePanel<kvx::BasePanelView>("Panel");
    std::vector<int> disposed;
    // AddDisposable returns a handle, which RemoveDisposable takes to dispose that one entry and
    // drop it from the list.
    auto first = panel.AddDisposable(engine::Subscription([&] { disposed.push_back(1); }));
    panel.AddDisposable(engine::Subscription([&] { disposed.push_back(2); }));
    panel.RemoveDisposable(first);
    EXPECT_EQ(disposed, std::vector<int>{1});
    EXPECT_EQ(panel.DisposableCount(), 1u);

    panel.AddDisposable(engine::Subscription([] { throw std::runtime_error("dispose failed"); }));
    panel.AddDisposable(engine::Subscription([&] { disposed.push_back(4); }));
    // Disposal goes in the order of adding: 2 runs, the third handle throws, and 4 is never
    // reached. All three entries remain in the list.
    EXPECT_THROW(panel.ClearDisposables(), std::runtime_error);
    EXPECT_EQ(disposed, (std::vector<int>{1, 2})) << "the handles after the failing one are not disposed";
    EXPECT_EQ(panel.DisposableCount(), 3u) << "and the list is not emptied";
    // The second clear runs only 4. Handle 2 is not run again and the failing one does not throw
    // again, so a handle is spent once tried, even if it failed.
    panel.ClearDisposables();
    EXPECT_EQ(disposed, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(panel.DisposableCount(), 0u);
}

TEST(BaseView, TheServicesAreAskedForAgainOnceTheCachedOnesAreDestroyed) {
    UiWorld w;
    auto& panel = MakePanel<kvx::BasePanelView>("Panel");
    EXPECT_EQ(panel.ViewManager(), w.views);
    EXPECT_EQ(panel.SoundManager(), w.sound);
    EXPECT_EQ(panel.UserService(), nullptr) << "no rules service is registered";

    engine::GameObject::Destroy(&w.views->GetGameObject());
    // Runs a frame so that the destruction takes effect before the panel is asked again.
    w.harness.RunFrames(1);
    EXPECT_EQ(panel.ViewManager(), nullptr) << "a destroyed view manager reads as absent";
    panel.Show();  // and showing copes without one
    EXPECT_TRUE(panel.IsShowing());

    auto& again = engine::GameObject::Create("ViewManager").AddComponent<kvx::ViewManager>();
    tavro::SC::RegisterSingleton(tavro::ShareComponent(again));
    // Having returned null before does not stick: the next call looks the service up again and
    // finds the new one.
    EXPECT_EQ(panel.ViewManager(), &again);
}

}  // namespace
