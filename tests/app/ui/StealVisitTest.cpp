// A steal visit in the running game: the steal transition with its target bubble and black-out, the
// steal mode set up under it, a steal played to its result and a confirm that leaves once; the
// overlay's steal transition on its own edge cases, and the steal-target refresh.
#include "data/entities/Entities.h"
#include "engine/render/Sprite.h"
#include "framework/TextFormat.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/board/MapView.h"
#include "screens/map/buildings/BaseNodeView.h"
#include "screens/map/steal/StealControllerView.h"
#include "screens/map/steal/StealPanelView.h"
#include "support/GameWorld.h"
#include "engine/render/Camera.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/tutorial/TutorialListView.h"
#include "ui/tutorial/TutorialView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::GameWorld;

constexpr double kFrame = 1.0 / 60;

// The game on map 1 as a returning player sees it, tutorials finished.
struct StealVisit : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(game.StartAndSettle("Map", true));
        game.events.clear();
    }
    kvx::ViewManager& views() { return game.Views(); }
    kvx::GameOverlayView& overlay() { return *views().GameOverlayView; }
    kvx::UserService& rules() { return *views().UserService(); }
    double Now() { return game.harness.GetClock().UnscaledTime(); }
    bool StealLayerShown() { return overlay().StealTransitionOverlay->GetGameObject().ActiveSelf(); }
    bool BlackShown() { return overlay().ColorTransitionOverlay->GetGameObject().ActiveSelf(); }
    std::string Animation() { return overlay().StealTransitionAnimator->CurrentAnimation.value_or(""); }
    // Runs until `done`, answering the real time it took from now.
    double RunFor(std::string_view what, const std::function<bool()>& done) {
        const double start = Now();
        EXPECT_TRUE(game.harness.RunUntil(what, done));
        return Now() - start;
    }

    GameWorld game{true};
};

TEST_F(StealVisit, TheTransitionCoversTheSwitchPresentsTheTargetAndSetsTheModeUpUnderTheBlackOut) {
    auto target = rules().GetFakePlayer(rules().UserFakePlayer()->NextStealPlayerId());
    ASSERT_TRUE(target);
    views().OpenStealMap(1, 3);
    EXPECT_EQ(game.Sounds("music BG_steal 1"), 1);
    EXPECT_EQ(game.Sounds("play SFX_steal_transition 1"), 1);
    EXPECT_TRUE(StealLayerShown());
    EXPECT_FALSE(overlay().TransitionOverlay->GetGameObject().ActiveSelf()) << "not the scene transition";
    game.harness.RunFrames(1);
    EXPECT_EQ(Animation(), "TransitionIn");

    // The cover holds 1.5 s; then the map goes and the steal scene comes.
    EXPECT_NEAR(RunFor("the map's unload", [&] { return game.Count("unloaded Map") > 0; }), 1.5, kFrame + 1e-9);
    ASSERT_TRUE(game.RunUntilSeen("loaded Steal"));
    EXPECT_EQ(game.events, (std::vector<std::string>{"loaded Steal", "unloaded Map"}));
    EXPECT_EQ(Animation(), "TransitionOut") << "the out is allowed already";
    auto& nameText = *overlay().StealTargetNameText;
    EXPECT_EQ(nameText.GetText(), target->Name);
    EXPECT_EQ(overlay().StealTargetIcon->GetSprite()->name, target->Icon);
    const auto info = views().StealControllerView;
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->HasBall()) << "set up only under the black-out";

    // The bubble rises 0.2 s after the out started and is presented 4.2 s; the black-out follows.
    const double toBlack = RunFor("the black-out", [&] { return BlackShown(); });
    EXPECT_NEAR(toBlack, 4.4, 2 * kFrame);
    EXPECT_EQ(overlay().StealTargetBubble->Alpha(), 1);
    EXPECT_EQ(overlay().StealTargetBubble->GetTransform().As<engine::RectTransform>()->AnchoredPosition(),
              (engine::Vec2{-130, 140}));
    EXPECT_NEAR(RunFor("the set-up", [&] { return info->HasBall(); }), 0.3, kFrame + 1e-9);
    EXPECT_EQ(overlay().StealTargetBubble->Alpha(), 0);
    EXPECT_EQ(views().StealPanelView->RemainBallCountText->GetText(), "Ball left: 3");
    EXPECT_EQ(views().StealPanelView->TotalStealCoinText->GetText(),
              kvx::FormatGrouped(info->GetStealMapInfo()->TargetStealCoin));
    EXPECT_NEAR(RunFor("the steal layer off", [&] { return !StealLayerShown(); }), 0.9, kFrame + 1e-9);
    EXPECT_TRUE(BlackShown()) << "still under the black";
    EXPECT_NEAR(RunFor("the board uncovered", [&] { return !BlackShown(); }), 0.3, kFrame + 1e-9);

    // Buildings that carry no share of the steal are dark from the start.
    int dark = 0, weighted = 0;
    for (const auto& view : views().MapView->NodeViewList) {
        if (!view) continue;
        const bool tinted = view->NodeAnimator->WorldSkeleton->GetSkeleton().GetColor() == kvx::BaseNodeView::kStolenColor;
        const bool carries = view->UserNode->CurrentStealWeight > 0;
        EXPECT_NE(tinted, carries) << view->NodeId;
        ASSERT_TRUE(view->StealCoinPile) << view->NodeId;
        EXPECT_EQ(view->StealCoinPile->ActiveSelf(), carries) << "only a building with a share shows its coins: " << view->NodeId;
        (carries ? weighted : dark) += 1;
    }
    EXPECT_EQ(weighted + dark, 9);
    EXPECT_GE(weighted, 1);
}

TEST_F(StealVisit, AStealPlayedToItsEndPaysOnceAndASecondConfirmDoesNothing) {
    rules().UserData()->SetLaunchEnergy(1);
    views().OpenStealMap(1, 3);
    ASSERT_TRUE(game.harness.RunUntil("the set-up", [&] {
        return views().StealControllerView && views().StealControllerView->HasBall();
    }));
    auto& controller = *views().StealControllerView;
    auto& panel = *views().StealPanelView;
    const std::int64_t coins = rules().UserData()->UserCoin();
    game.harness.RunSeconds(3);  // the entrance ends, the blocker goes
    while (!controller.Ended()) {
        ASSERT_TRUE(game.harness.RunUntil("a waiting ball", [&] { return controller.HasBall() || controller.Ended(); }));
        if (controller.Ended()) break;
        const int left = controller.RemainBallCount();
        game.harness.TapObject("UIRoot/StealPanel/StealContainer/LaunchButton/Up");
        EXPECT_EQ(controller.RemainBallCount(), left - 1);
        ASSERT_TRUE(game.harness.RunUntil("the ball's turn", [&] { return controller.HasBall() || controller.Ended(); }));
        EXPECT_EQ(panel._currentStealCoin,
                  kvx::StealPanelView::StealCoinOf(controller.GetStealMapInfo()->TargetStealCoin,
                                                   controller.GetStealWeight(), controller.GetTotalStealWeight()));
    }
    EXPECT_TRUE(controller.RemainBallCount() == 0 || controller.GetStealWeight() == controller.GetTotalStealWeight());
    for (const auto& view : views().MapView->NodeViewList) {  // a hit takes the coins it shows
        if (view) {
            EXPECT_EQ(view->StealCoinPile->ActiveSelf(), view->UserNode->CurrentStealWeight > 0 && !view->Stolen) << view->NodeId;
        }
    }
    EXPECT_EQ(rules().UserData()->UserCoin(), coins + panel._currentStealCoin);
    EXPECT_EQ(rules().UserStats()->StealCount(), 1);

    ASSERT_TRUE(game.harness.RunUntil("the result", [&] { return panel.ResultShown(); }));
    const std::int64_t paid = panel._currentStealCoin;  // the panel goes with the steal scene
    game.events.clear();
    game.harness.TapObject("UIRoot/StealPanel/Depth7/ResultContainer/ConfirmButton");
    game.harness.RunFrames(3);
    engine::Ref<kvx::StealPanelView> alive(panel);
    ASSERT_TRUE(alive) << "the steal scene still stands";
    panel.OnConfirmButtonClick();  // a second tap while the switch is under way
    ASSERT_TRUE(game.RunUntilSeen("loaded Map"));
    game.harness.RunSeconds(3);
    EXPECT_EQ(game.events, (std::vector<std::string>{"unloaded Steal", "loaded Map"}));
    for (const auto& view : views().MapView->NodeViewList) {
        if (view) {
            EXPECT_FALSE(view->StealCoinPile->ActiveSelf()) << "the player's own board shows no coins to steal";
        }
    }
    EXPECT_FALSE(overlay().TransitionOverlay->GetGameObject().ActiveSelf()) << "the map is uncovered";
    EXPECT_EQ(rules().UserStats()->StealCount(), 1);
    EXPECT_EQ(rules().UserData()->UserCoin(), coins + paid);
}

TEST_F(StealVisit, AStealTargetTheConfigurationDoesNotHoldLeadsBackToTheMapUncovered) {
    rules().UserFakePlayer()->SetNextStealPlayerId(999);
    views().OpenStealMap(1, 3);
    ASSERT_TRUE(game.RunUntilSeen("loaded Steal"));
    ASSERT_TRUE(game.RunUntilSeen("loaded Map"));
    game.harness.RunSeconds(3);
    EXPECT_EQ(game.events, (std::vector<std::string>{"loaded Steal", "unloaded Map", "unloaded Steal", "loaded Map"}));
    EXPECT_TRUE(game.harness.Log().Has(engine::LogLevel::Warning, "steal target player 999 not found"));
    EXPECT_FALSE(StealLayerShown());
    EXPECT_FALSE(overlay().TransitionOverlay->GetGameObject().ActiveSelf());
    EXPECT_EQ(rules().UserStats()->StealCount(), 0);
}

TEST_F(StealVisit, TheStealTransitionOnItsOwn) {
    int calls = 0;
    auto count = [&] { ++calls; };

    // A transition pending: the steal cover runs its callback at once and shows nothing.
    overlay().ShowTransitionIn(kvx::TransitionScreen::Default, nullptr);
    overlay().ShowStealTransitionIn(count);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(StealLayerShown());
    overlay().CheckShowTransitionOut(nullptr);
    game.harness.RunSeconds(2);

    // Nothing pending: the out call sets the mode up at once, without a bubble.
    auto info = rules().GetStealMapInfo();
    overlay().CheckShowStealTransitionOut(info, count);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(StealLayerShown());

    // An out call right after the in-callback starts the out animation at once; 1234567 coins read
    // "1,234,567".
    info->TargetStealCoin = 1234567;
    const double start = Now();
    overlay().ShowStealTransitionIn([&] { overlay().CheckShowStealTransitionOut(info, count); });
    game.harness.RunFrames(1);
    EXPECT_EQ(Animation(), "TransitionIn");
    ASSERT_TRUE(game.harness.RunUntil("the out animation", [&] { return Animation() == "TransitionOut"; }));
    EXPECT_NEAR(Now() - start, 1.5, kFrame + 1e-9);
    EXPECT_EQ(overlay().StealTargetCoinText->GetText(), "1,234,567");
    game.harness.RunSeconds(6);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(StealLayerShown());

    // A target the configuration does not hold: warned, the bubble empty, the set-up run all the same.
    game.harness.Log().Clear();
    info->TargetPlayerId = 999;
    info->TargetPlayer = nullptr;
    overlay().ShowStealTransitionIn([&] { overlay().CheckShowStealTransitionOut(info, count); });
    game.harness.RunSeconds(8);
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(game.harness.Log().Has(engine::LogLevel::Warning,
                                       "steal transition: the steal target player 999 is not known; the bubble is left empty"));
    EXPECT_EQ(overlay().StealTargetNameText->GetText(), "");
    EXPECT_EQ(overlay().StealTargetCoinText->GetText(), "");
}

TEST_F(StealVisit, TheTargetRefreshStopsGameTimeForAbout209SecondsAndSkipsAnUnknownTarget) {
    auto& fakePlayer = *rules().UserFakePlayer();
    long played = 0;
    for (float before : {1.0f, 0.0f}) {
        SCOPED_TRACE(before);
        game.harness.GetClock().SetTimeScale(before);
        overlay().ShowRefreshStealTargetOverlay(nullptr, "Old", "1,000");
        EXPECT_EQ(game.TimeScale(), 0.0f);
        EXPECT_EQ(overlay().OldTargetNameText->GetText(), "Old");
        const auto target = rules().GetFakePlayer(fakePlayer.NextStealPlayerId());
        EXPECT_EQ(overlay().NewTargetNameText->GetText(), target->Name);
        EXPECT_EQ(overlay().NewTargetCoinText->GetText(), kvx::FormatGrouped(fakePlayer.NextStealCoin()));
        bool zeroThroughout = true;
        const double took = RunFor("the refresh", [&] {
            if (overlay().RefreshingStealTarget()) zeroThroughout = zeroThroughout && game.TimeScale() == 0.0f;
            return !overlay().RefreshingStealTarget();
        });
        EXPECT_NEAR(took, 2.09, 2 * kFrame);
        EXPECT_EQ(game.Sounds("play SFX_steal_target_refresh 1"), ++played);
        EXPECT_TRUE(zeroThroughout);
        EXPECT_EQ(game.TimeScale(), 1.0f);
        EXPECT_FALSE(overlay().RefreshStealTargetOverlay->ActiveSelf());
        EXPECT_EQ(overlay().NewTargetRect->LocalScale().x, 0.62f);
    }

    // A next target the configuration does not hold: warned, nothing played, game time runs again.
    fakePlayer.SetNextStealPlayerId(999);
    game.harness.GetClock().SetTimeScale(0);
    overlay().ShowRefreshStealTargetOverlay(nullptr, "Old", "1,000");
    EXPECT_TRUE(game.harness.Log().Has(
        engine::LogLevel::Warning, "steal target refresh: the next steal target player 999 is not known; no refresh is played"));
    EXPECT_FALSE(overlay().RefreshingStealTarget());
    EXPECT_FALSE(overlay().RefreshStealTargetOverlay->ActiveSelf());
    EXPECT_EQ(game.TimeScale(), 1.0f);
}


// A player in the initial tutorial: the steal's step 302 shows with its hand on the building that holds
// the largest share of the coins, and its bubble on the other half of the screen.
TEST(StealTutorial, TheHandShowsTheRichestBuildingAndTheBubbleLeavesItFree) {
    GameWorld game{true};
    ASSERT_TRUE(game.StartAndSettle("Map", false));
    kvx::ViewManager& views = game.Views();
    kvx::UserService& rules = *views.UserService();
    for (int id : {101, 102, 103, 104, 201, 202, 301}) {
        rules.CheckStartTutorial(id);
        rules.CheckFinishTutorial(id);
    }
    views.OpenStealMap(1, 3);
    kvx::TutorialView* step = nullptr;
    ASSERT_TRUE(game.harness.RunUntil("tutorial 302", [&] {
        step = views.TutorialListView ? views.TutorialListView->ShownView(302) : nullptr;
        return step != nullptr;
    }));
    ASSERT_TRUE(views.StealControllerView);
    const kvx::BaseNodeView* richest = nullptr;
    ASSERT_TRUE(views.MapView);
    for (const auto& view : views.MapView->NodeViewList)
        if (view && view->UserNode &&
            (!richest || view->UserNode->CurrentStealWeight > richest->UserNode->CurrentStealWeight))
            richest = view.Get();
    ASSERT_TRUE(richest);
    ASSERT_GT(richest->UserNode->CurrentStealWeight, 0);
    const engine::Camera* world = engine::Camera::WithTag("MainCamera");
    const engine::Camera* ui = engine::Camera::WithTag("UICamera");
    ASSERT_TRUE(world && ui);
    const engine::Vec3 on = ui->ViewportToWorldPoint(world->WorldToViewportPoint(richest->GetTransform().Position()));
    const engine::Vec3 hand = step->TutorialHand->GetTransform().Position();
    // On the building (about a unit across), which a moving group may have carried on a little since.
    EXPECT_NEAR(hand.x, on.x, 0.1);
    EXPECT_NEAR(hand.y, on.y, 0.1);
    const bool above = world->WorldToScreenPoint(richest->GetTransform().Position()).y > 1136 / 2;
    const float bubbleY = step->TutorialBubble->GetTransform().As<engine::RectTransform>()->AnchoredPosition().y;
    EXPECT_EQ(bubbleY < 0, above) << "the bubble covers the hand's building";
}

}  // namespace
