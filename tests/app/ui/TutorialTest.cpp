// The tutorial overlay on the game's own scenes and content: a returning player on the map with the
// "Tutorial" scene beside it, whose steps are started and finished through the rules as the screens do.
#include "data/entities/UserTutorial.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Settings.h"
#include "framework/CommonString.h"
#include "framework/Constants.h"
#include "framework/ProjectApplicationDetails.h"
#include "rules/UserService.h"
#include "support/GameWorld.h"
#include "ui/tutorial/TutorialListView.h"
#include "ui/tutorial/TutorialView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::GameWorld;
using kvx::TutorialId;

// Each test builds its own world on the stack. A constructor cannot use ASSERT, so the outcome of
// the setup is kept in `started`, and a test has to assert it first: without it `rules` stays null
// and the helpers below would dereference nothing.
struct TutorialWorld {
    TutorialWorld() : game(true) {
        started = game.StartAndSettle("Map", false);
        // Waits for the additive scene as well as the map, because the list view that list()
        // dereferences comes with the "Tutorial" scene.
        if (started) started = game.RunUntilSeen("loaded Tutorial");
        if (started) rules = game.Views().UserService();
        // The map screen starts the intro dialog as it opens; the tests start their own steps (and count
        // the sounds of those).
        if (started) rules->CheckFinishTutorial(TutorialId::IntroDialog);
        // The frame lets the template of the finished intro dialog leave the list view. The sounds
        // are cleared after it, so the counts in the tests start at zero.
        game.harness.RunFrames(1);
        game.harness.Audio().Clear();
        SetCheats(false);
    }
    // The cheat flag sits in details reached through a static call, not in this world. It is
    // switched off at both ends so that the skip-button test cannot leave it on for a later test.
    ~TutorialWorld() { SetCheats(false); }

    kvx::TutorialListView& list() { return *game.Views().TutorialListView; }
    // The templates under the list view that stay past this frame, by step id.
    std::vector<int> Shown() {
        std::vector<int> ids;
        // A removed template stays among the children until the frame ends. Leaving out those with
        // a pending destroy lets a test see the effect of a finish at once. The ids come in child
        // order, which for steps started one after another is the order of their start.
        for (const auto& child : list().GetGameObject().Children())
            if (auto* view = child->GetComponent<kvx::TutorialView>(); view && !child->DestroyPending())
                ids.push_back(view->TutorialId());
        return ids;
    }
    // Unlike Shown(), this also finds a template that is waiting to be destroyed, and it returns
    // null when none has the id. The pointer must not be kept over a frame that follows the step's
    // finish.
    kvx::TutorialView* View(int id) {
        for (const auto& child : list().GetGameObject().Children())
            if (auto* view = child->GetComponent<kvx::TutorialView>(); view && view->TutorialId() == id) return view;
        return nullptr;
    }
    std::string Path(int id, const std::string& part) {
        // Path(103, "Bubble/ContinueButton") gives
        // "UIRoot/TutorialList/Tutorial103/Bubble/ContinueButton"; an empty part gives the
        // template's root without a trailing slash.
        return "UIRoot/TutorialList/Tutorial" + std::to_string(id) + (part.empty() ? "" : "/" + part);
    }
    // Finishes the steps up to `last` in their chain's order, as their screens and buttons do.
    void FinishUpTo(int last) {
        // The results of both calls are ignored, so steps that were finished earlier do not halt
        // the walk, and a test may call this again for a later step. The break comes after the
        // finish, so `last` itself ends up finished too.
        for (int id : kvx::TutorialId::All) {
            rules->CheckStartTutorial(id);
            rules->CheckFinishTutorial(id);
            if (id == last) break;
        }
        game.harness.RunFrames(1);
    }
    static void SetCheats(bool on) {
        if (auto details = kvx::ProjectApplicationDetails::CurrentDetails()) details->EnableCheat = on;
    }
    std::string Action(int id) { return rules->GetUserTutorial(id)->ActionType(); }

    // Declared before `rules`, so the shared service pointer is released before the game is torn
    // down.
    GameWorld game;
    bool started = false;
    std::shared_ptr<kvx::UserService> rules;
};

TEST(Tutorial, AStartedStepComesOnScreenAfterItsDelayAndOnlyABubbleStopsTheGame) {
    struct Case {
        int id;
        int before;  // the step finished first, so that `id` may start
        bool bubble;
    };
    for (const Case c : {Case{TutorialId::LaunchDialog, TutorialId::UpgradeNodeDialog, true},
                         Case{TutorialId::AttackArrow, TutorialId::AttackDialog, false}}) {
        SCOPED_TRACE(c.id);
        // A new world per case, since finished steps and counted sounds of the first case would
        // spoil the second.
        TutorialWorld w;
        ASSERT_TRUE(w.started);
        if (c.before) w.FinishUpTo(c.before);
        ASSERT_TRUE(w.rules->CheckStartTutorial(c.id));
        ASSERT_EQ(w.Shown(), std::vector<int>{c.id}) << "made at the start, filling the list view";
        kvx::TutorialView& view = *w.View(c.id);
        // Time already stands still while the start delay is running. The delay therefore has to
        // count real time, or a step with a bubble would never appear.
        EXPECT_EQ(w.game.TimeScale(), c.bubble ? 0.0f : 1.0f);
        ASSERT_TRUE(view.TutorialHand);
        EXPECT_EQ(view.TutorialHand->GetColor().a, 0.0f);
        // A template may come without this blocker, so both checks on it are guarded.
        if (view.PreStartBlocker) {
            EXPECT_TRUE(view.PreStartBlocker->ActiveSelf());
        }
        for (const auto& button : view.CheatButtonList) EXPECT_FALSE(button->GetGameObject().ActiveSelf()) << "no cheats";

        // Stops 0.05 s short of the delay, when the sound must still be missing. The next 0.5 s
        // end 0.45 s past the delay, by which time the hand and the bubble must be fully visible.
        w.game.harness.RunSeconds(view.TutorialStartDelay - 0.05);
        EXPECT_EQ(w.game.Sounds("play SFX_dialog_ui 1"), 0) << "still waiting";
        w.game.harness.RunSeconds(0.5);
        if (view.PreStartBlocker) {
            EXPECT_FALSE(view.PreStartBlocker->ActiveSelf());
        }
        EXPECT_EQ(view.TutorialHand->GetColor().a, 1.0f);
        auto track = view.TutorialHand->GetAnimationState()->GetCurrent(0);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->AnimationName(), "Loop");
        EXPECT_TRUE(track->Loop());
        EXPECT_EQ(bool(view.TutorialBubble), c.bubble);
        if (c.bubble) {
            EXPECT_FLOAT_EQ(view.TutorialBubble->Alpha(), 1.0f);
            EXPECT_FLOAT_EQ(view.TutorialBubble->GetTransform().LocalScale().x, 1.0f);
            EXPECT_EQ(view.TutorialBubbleText->GetText(), w.rules->GetTutorialText(c.id));
            // Without this check, the comparison above would also pass if the rules had no text
            // for the step and both sides were empty.
            EXPECT_FALSE(view.TutorialBubbleText->GetText().empty());
        }
        EXPECT_EQ(w.game.Sounds("play SFX_dialog_ui 1"), c.bubble ? 1 : 0);
        EXPECT_EQ(w.game.TimeScale(), c.bubble ? 0.0f : 1.0f) << "until continue or a finish";
    }
}

TEST(Tutorial, AStepLeftStartedBeforeTheSceneLoadsShowsWhenItLoads) {
    TutorialWorld w;
    ASSERT_TRUE(w.started);
    // From here until the scene is loaded again there is no list view, so list(), Shown() and
    // View() must not be called. The rules work on without it and keep the step as started.
    w.game.harness.GetPlatform().GetScenes().UnloadSceneAsync("Tutorial");
    ASSERT_TRUE(w.game.RunUntilSeen("unloaded Tutorial"));
    w.FinishUpTo(TutorialId::UpgradeNodeDialog);
    ASSERT_TRUE(w.rules->CheckStartTutorial(TutorialId::LaunchDialog));

    w.game.harness.LoadSceneAdditive("Tutorial");
    ASSERT_TRUE(w.game.Views().TutorialListView);
    EXPECT_EQ(w.Shown(), std::vector<int>{TutorialId::LaunchDialog});
    // Showing the step could come from one look at the stored state during the load. Finishing it
    // now proves that the new list view also follows later changes.
    w.rules->CheckFinishTutorial(TutorialId::LaunchDialog);
    w.game.harness.RunFrames(1);
    EXPECT_TRUE(w.Shown().empty()) << "watched since the load";
}

TEST(Tutorial, TheFinishOfAnyStepRemovesEveryTemplateAndLetsTimeRunAgain) {
    TutorialWorld w;
    ASSERT_TRUE(w.started);
    // Finishes the chain up to 501, after which the three steps 601, 701 and 801 can be open
    // together.
    w.FinishUpTo(TutorialId::AutoShootDialog);
    for (int id : {TutorialId::DungeonReadyDialog, TutorialId::FrenzyDialog, TutorialId::EarnCardStartDialog})
        ASSERT_TRUE(w.rules->CheckStartTutorial(id));
    EXPECT_EQ(w.Shown(), (std::vector<int>{601, 701, 801}));
    EXPECT_EQ(w.game.TimeScale(), 0.0f);

    w.rules->CheckFinishTutorial(TutorialId::FrenzyDialog);
    // No frame has run yet: the templates are only marked for removal, which Shown() leaves out.
    // The check of the children after the next frame proves that they are really gone.
    EXPECT_TRUE(w.Shown().empty());
    EXPECT_EQ(w.game.TimeScale(), 1.0f);
    w.game.harness.RunFrames(1);
    EXPECT_TRUE(w.list().GetGameObject().Children().empty());
    EXPECT_EQ(w.Action(TutorialId::DungeonReadyDialog), "Started") << "only shown again by a later load";
}

TEST(Tutorial, ContinueFinishesItsStepAndRunsItsFollowUpOnceEvenWhenPressedTwice) {
    TutorialWorld w;
    ASSERT_TRUE(w.started);
    w.FinishUpTo(TutorialId::UpgradeNodeDialog);
    ASSERT_TRUE(w.rules->CheckStartTutorial(TutorialId::LaunchDialog));
    const std::string press = w.Path(103, "Bubble/ContinueButton");
    w.game.harness.TapObject(press);
    EXPECT_EQ(w.Action(103), "Started") << "the pre-start blocker takes the tap";

    w.game.harness.RunSeconds(2);
    kvx::TutorialView& view = *w.View(TutorialId::LaunchDialog);
    // The handler is called directly, because two taps might have a frame between them. The second
    // call meets a step that is already finished and must neither run the follow-up again nor
    // restart time under 104's bubble.
    view.OnContinueButtonClick();
    view.OnContinueButtonClick();  // the same frame: its template is still there
    EXPECT_EQ(w.Action(103), "Finished");
    EXPECT_EQ(w.Action(104), "Started") << "the slot rarity step follows at once";
    EXPECT_EQ(w.Shown(), std::vector<int>{104});
    EXPECT_EQ(w.game.TimeScale(), 0.0f) << "104's bubble stops the game; the second press leaves it so";
    EXPECT_EQ(w.game.Sounds("play SFX_button_general 1"), 1);

    w.game.harness.RunSeconds(2);
    w.game.harness.TapObject(w.Path(104, "Bubble/ContinueButton"));
    EXPECT_TRUE(w.game.harness.LogContains("MapPanelView.CheckShowUIHint(0.200000)"));
    EXPECT_EQ(w.game.TimeScale(), 1.0f);

    w.FinishUpTo(TutorialId::ShieldDialog);
    ASSERT_TRUE(w.rules->CheckStartTutorial(TutorialId::AutoShootDialog));
    w.game.harness.RunSeconds(2);
    // Cleared right before the press, so that the list compared below holds just the map panel
    // calls this press causes, in their order. An extra call or a changed order fails the test.
    w.game.harness.Log().Clear();
    w.game.harness.TapObject(w.Path(501, "Bubble/ContinueButton"));
    EXPECT_TRUE(w.rules->IsInitTutorialFinished());
    EXPECT_EQ(w.game.harness.GetPlatform().GetSettings().GetInt(kvx::CommonString::InitTutorialFinish, 0), 1);
    std::vector<std::string> calls;
    for (const auto& line : w.game.harness.Log().Texts())
        if (line.starts_with("MapPanelView.")) calls.push_back(line);
    EXPECT_EQ(calls, (std::vector<std::string>{"MapPanelView.UpdateLeftMenuButton()", "MapPanelView.CheckHideLaunchHint()",
                                               "MapPanelView.CheckShowAutoShootHint()"}));
}

TEST(Tutorial, TheSkipButtonsShowWithDeveloperCheatsAndFinishTheInitialOrEveryTutorial) {
    TutorialWorld w;
    ASSERT_TRUE(w.started);
    // Switched on before the step is started, since the template is made at the start.
    TutorialWorld::SetCheats(true);
    w.FinishUpTo(TutorialId::UpgradeNodeDialog);
    ASSERT_TRUE(w.rules->CheckStartTutorial(TutorialId::LaunchDialog));
    w.game.harness.RunSeconds(2);
    kvx::TutorialView& view = *w.View(TutorialId::LaunchDialog);
    ASSERT_EQ(view.CheatButtonList.size(), 2u);
    for (const auto& button : view.CheatButtonList) EXPECT_TRUE(button->GetGameObject().ActiveSelf());
    EXPECT_EQ(w.game.TimeScale(), 0.0f);

    w.game.harness.TapObject(w.Path(103, "SkipInitTutorialButton"));
    // The initial tutorial ends at 501: that step must read "Finished", while 601 must still read
    // "None". `view` belongs to a removed template by now and is not used again.
    for (int id : kvx::TutorialId::All) EXPECT_EQ(w.Action(id), id < 502 ? "Finished" : "None") << id;
    EXPECT_TRUE(w.Shown().empty());
    EXPECT_EQ(w.game.TimeScale(), 1.0f);
    EXPECT_TRUE(w.game.harness.LogContains("MapPanelView.UpdateLeftMenuButton()"));

    ASSERT_TRUE(w.rules->CheckStartTutorial(TutorialId::FrenzyDialog));
    w.game.harness.RunSeconds(2);
    w.game.harness.TapObject(w.Path(701, "SkipAllTutorialButton"));
    EXPECT_TRUE(w.rules->IsAllTutorialFinished());
    EXPECT_TRUE(w.Shown().empty());
    EXPECT_EQ(w.game.TimeScale(), 1.0f);
}

TEST(Tutorial, AStartedStepWithoutATemplateIsLoggedAndShowsNothing) {
    TutorialWorld w;
    ASSERT_TRUE(w.started);
    // The step is built by hand and given straight to the list view, past the rules, to reach the
    // branch for an id that has no template. Time has to keep running, because no bubble is made
    // that could be continued.
    kvx::UserTutorial step;
    step.SetTutorialId(999);
    step.SetActionType(std::string(kvx::TutorialActionType::Started));
    w.list().UpdateTutorial(step);
    EXPECT_TRUE(w.game.harness.LogContains("no prefab found for tutorial 999"));
    EXPECT_TRUE(w.Shown().empty());
    EXPECT_EQ(w.game.TimeScale(), 1.0f);
}

}  // namespace

namespace {

// The slot pockets' effects and the reveals live on the main canvas; a step started under one (the
// attack dialog starts while the attack pocket's effect is on screen) is drawn and pressed over it.
TEST(Tutorial, ABubbleLiesOverTheMainCanvasAndTakesThePressOfItsContinueButton) {
    TutorialWorld w;
    ASSERT_TRUE(w.started);
    w.FinishUpTo(TutorialId::SlotRarityDialog);
    engine::GameObject* cover = w.game.harness.Find("MainCanvas/RewardBackground");
    ASSERT_NE(cover, nullptr);
    cover->SetActive(true);  // full-screen and taking hits, on the main canvas
    ASSERT_TRUE(w.rules->CheckStartTutorial(TutorialId::AttackDialog));
    w.game.harness.RunSeconds(2);
    // The tap goes through hit testing, unlike a direct call of the handler, so it shows which
    // canvas lies on top at the button's place.
    w.game.harness.TapObject(w.Path(201, "Bubble/ContinueButton"));
    EXPECT_EQ(w.Action(201), "Finished") << "the main canvas took the press";
    EXPECT_TRUE(w.Shown().empty());
}

}  // namespace
