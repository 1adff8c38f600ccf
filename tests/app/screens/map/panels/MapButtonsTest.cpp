// The map screen's buttons on the map scene of map 1: the guard of a ball in play, the pet tutorial, map
// travel with damaged buildings, and the energy video.
#include "data/entities/UserData.h"
#include "data/entities/UserNode.h"
#include "data/entities/UserSlot.h"
#include "screens/map/MapPanelView.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/panels/ToggleEnergyPanelView.h"
#include "screens/map/panels/UpgradeNodePanelView.h"
#include "sdk/RewardedVideoSdk.h"
#include "ui/menu/LeftMenuPanelView.h"
#include "ui/panels/AlertPanelView.h"
#include "ui/reveal/EarnRewardPanelView.h"
#include "ui/sound/SoundManager.h"
#include "support/MapScreenWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using testing_support::MapScreenWorld;

// The tests call the map screen's button handlers directly on a running map world and read the
// outcome from panel visibility, sounds, the log and the player's data. SetUp waits until the
// launcher holds a ball and sets the energy, so each test begins with the ball waiting and
// something to launch it with. LaunchAutomatically then puts that ball in play for the guard
// tests. ScriptVideo has to run before the video button is pressed, since it prepares the answer
// that the SDK's shared instance gives later.
struct MapButtons : ::testing::Test {
    explicit MapButtons(bool skipTutorials = true) : w(skipTutorials) {}
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test goes on with a world that did
        // not start.
        ASSERT_TRUE(w.started);
        ASSERT_TRUE(w.game.harness.RunUntil("the ball", [&] { return launcher().HasMapBall(); }));
        data().SetUserEnergy(20);
    }

    kvx::MapPanelView& screen() { return *w.views().MapPanelView; }
    kvx::MapControllerView& launcher() { return *w.views().MapControllerView; }
    kvx::UserData& data() { return *w.rules->UserData(); }
    // The ball launched with automatic shooting on; every pocket pays one coin, so the turn stays on the map.
    void LaunchAutomatically() {
        for (const auto& slot : w.rules->UserSlotList()) {
            slot->SetCurrentSlotRewardType("Coin");
            slot->SetCurrentRewardAmount(1);
        }
        // Switched on before the launch, so that a later false from MapAutoLaunch shows that the
        // pressed button turned it off.
        screen().UpdateAutoLaunch(true);
        launcher().CheckLaunchMapBall();
        ASSERT_FALSE(launcher().HasMapBall());
    }
    // The next videos watched through, or closed early.
    static void ScriptVideo(bool watched, int latencyFrames = 30) {
        using Event = sdk::RewardedVideoSdk::VideoEvent;
        // Taken by reference: a copy would leave the SDK's own script unchanged.
        auto& script = sdk::RewardedVideoSdk::Instance().Scripted();
        script.available = true;
        // The list is replaced, not extended. A watched video answers Rewarded, Ended, Closed in
        // that order; one closed early answers Closed alone and so never reports the reward.
        script.shows = {watched ? sdk::RewardedVideoSdk::Show{Event::Rewarded, Event::Ended, Event::Closed}
                                : sdk::RewardedVideoSdk::Show{Event::Closed}};
        script.latencyFrames = latencyFrames;
    }
    // Counts the recorded SDK calls that begin with "show ". rfind from position 0 can match only
    // at the start, so the word further inside an entry does not count.
    long VideosShown() {
        const auto& calls = sdk::RewardedVideoSdk::Instance().Calls();
        return std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("show ", 0) == 0; });
    }

    MapScreenWorld w;
};

struct MapButtonsInTutorial : MapButtons {
    MapButtonsInTutorial() : MapButtons(false) {}
};

TEST_F(MapButtons, PressedWhileTheBallIsInPlayTheyOpenNothingAndSwitchAutomaticShootingOff) {
    LaunchAutomatically();
    screen().OnUpgradeButtonClick();
    EXPECT_FALSE(w.views().MapAutoLaunch());
    EXPECT_FALSE(w.views().UpgradeNodePanelView->IsShowing());
    // The upgrade button tests the guard before it makes a sound, unlike the menu button below.
    EXPECT_EQ(w.Sounds("play SFX_panel_open 1"), 0);

    // The turn ends with the ball waiting, and it stays there.
    ASSERT_TRUE(w.game.harness.RunUntil("the turn's end", [&] { return launcher().HasMapBall(); }));
    // Read once the turn is over, so that its own cost and payout stay out of the comparison.
    const int energy = data().UserEnergy();
    w.RunSeconds(3);
    EXPECT_TRUE(launcher().HasMapBall());
    EXPECT_EQ(data().UserEnergy(), energy) << "nothing was launched again";

    // The same guard on the others; the menu sounds before it tests.
    for (auto press : {&kvx::MapPanelView::OnLaunchEnergyButtonClick, &kvx::MapPanelView::OnMenuButtonClick,
                       &kvx::MapPanelView::OnSelectMapButtonClick, &kvx::MapPanelView::OnPetButtonClick}) {
        // The previous press left automatic shooting off and its turn ended with the ball waiting,
        // so each handler needs a new launch for its own guard to be tested.
        LaunchAutomatically();
        (screen().*press)();
        EXPECT_FALSE(w.views().MapAutoLaunch());
        ASSERT_TRUE(w.game.harness.RunUntil("the turn's end", [&] { return launcher().HasMapBall(); }));
    }
    EXPECT_FALSE(w.views().ToggleEnergyPanelView->IsShowing());
    EXPECT_FALSE(w.views().LeftMenuPanelView->IsShowing());
    // The upgrade press and the four in the loop were all refused; the single sound is the menu's.
    EXPECT_EQ(w.Sounds("play SFX_panel_open 1"), 1);

    // While the ball waits they open their panels.
    screen().OnUpgradeButtonClick();
    EXPECT_TRUE(w.views().UpgradeNodePanelView->IsShowing());
    w.views().UpgradeNodePanelView->Close();
    screen().OnLaunchEnergyButtonClick();
    EXPECT_TRUE(w.views().ToggleEnergyPanelView->IsShowing());
}

TEST_F(MapButtons, TheCoinStoreOpensAlsoWhileTheBallIsInPlay) {
    LaunchAutomatically();
    screen().OnCoinButtonClick();
    // This handler has no ball guard, so automatic shooting stays on.
    EXPECT_TRUE(w.views().MapAutoLaunch());
    w.RunSeconds(0.35);
    EXPECT_TRUE(w.Logged("StoreProductPanelView.Init(\"Coin\")"));
}

TEST_F(MapButtons, TravelWithADamagedBuildingIsRefusedWithTheAlert) {
    w.rules->GetUserNode(102)->SetNeedRepair(true);
    screen().OnSelectMapButtonClick();
    ASSERT_TRUE(w.views().AlertPanelView->IsShowing());
    EXPECT_EQ(w.views().AlertPanelView->AlertText->GetText(),
              "We need to repair our broken buildings before travelling to a different Kingdom!");
    EXPECT_EQ(w.views().AlertPanelView->AlertTitleText->GetText(), "Uh-oh!");
    // Longer than the 0.35 s after which the permitted press below has opened the map selection,
    // so an absent log entry means a refusal and not a delay.
    w.RunSeconds(0.5);
    EXPECT_FALSE(w.Logged("SelectMapPanelView.Init"));

    w.views().AlertPanelView->Close();
    // Only the repair flag changes between the two presses, which ties the refusal to that
    // building.
    w.rules->GetUserNode(102)->SetNeedRepair(false);
    screen().OnSelectMapButtonClick();
    w.RunSeconds(0.35);
    EXPECT_TRUE(w.Logged("SelectMapPanelView.Init(0)"));
}

TEST_F(MapButtonsInTutorial, ThePetButtonFinishesThePetTutorialEvenWhenItThenOpensNothing) {
    w.rules->SkipInitTutorial();
    for (int step : {801, 802, 803}) {
        // Steps 801 to 803 are started and finished in order before 901 is started; the assert
        // stops the test at the first step that cannot start.
        ASSERT_TRUE(w.rules->CheckStartTutorial(step));
        w.rules->CheckFinishTutorial(step);
    }
    // In flight before the step's bubble stops game time: no launch starts while it stands.
    LaunchAutomatically();
    ASSERT_TRUE(w.rules->CheckStartTutorial(901));
    screen().OnPetButtonClick();
    // The handler finishes the step before the ball guard can turn the press away; with the guard
    // first, the step would stay open.
    EXPECT_TRUE(w.rules->IsTutorialFinished(901));
    EXPECT_FALSE(w.views().MapAutoLaunch());
    w.RunSeconds(1.5);
    EXPECT_FALSE(w.Logged("PetPanelView.Init"));
}

TEST_F(MapButtons, AWatchedEnergyVideoPaysOneEnergyAboveTheCapRevealedWithTheGamePaused) {
    ScriptVideo(true);
    data().SetUserEnergy(40);  // the cap
    // With the stack emptied the total starts at 40 + 0 and must end at 41. Checking the sum
    // leaves open which of the two balances takes the extra one.
    data().SetStackEnergy(0);
    screen().OnEnergyVideoButtonClick();
    // Pressed before any frame has run, so the first video is still unanswered.
    screen().OnEnergyVideoButtonClick();
    EXPECT_TRUE(screen().IsWatchingVideo());
    EXPECT_TRUE(w.views().SoundManager()->IsPaused());
    // The scripted answer takes 30 frames; 40 leave ten to spare.
    w.RunFrames(40);
    EXPECT_EQ(VideosShown(), 1) << "a second press during the video does nothing";
    EXPECT_FALSE(screen().IsWatchingVideo());
    EXPECT_FALSE(w.views().SoundManager()->IsPaused());
    EXPECT_EQ(data().UserEnergy() + data().StackEnergy(), 41);
    EXPECT_TRUE(data().EarnVideoSlotReward()) << "the next pocket pays the video reward";
    ASSERT_TRUE(w.views().EarnRewardPanelView->IsShowing());
    EXPECT_EQ(w.views().EarnRewardPanelView->Rewards().front()->RewardType, "Energy");
    EXPECT_FLOAT_EQ(w.views().EarnRewardPanelView->Rewards().front()->RewardAmount, 1);
    // The sound is already running again here while game time stands still: the reveal stops only
    // the latter.
    EXPECT_EQ(w.TimeScale(), 0.0f);
}

TEST_F(MapButtons, AVideoClosedEarlyOnlyResumesTheSound) {
    ScriptVideo(false);
    const int energy = data().UserEnergy() + data().StackEnergy();
    screen().OnEnergyVideoButtonClick();
    w.RunFrames(40);
    EXPECT_FALSE(screen().IsWatchingVideo());
    EXPECT_FALSE(w.views().SoundManager()->IsPaused());
    EXPECT_EQ(data().UserEnergy() + data().StackEnergy(), energy);
    EXPECT_FALSE(data().EarnVideoSlotReward());
    EXPECT_FALSE(w.views().EarnRewardPanelView->IsShowing());
    EXPECT_EQ(w.TimeScale(), 1.0f);
    // The button can be pressed again.
    screen().OnEnergyVideoButtonClick();
    // Closed alone is enough to release the watching state, even though no reward came.
    EXPECT_TRUE(screen().IsWatchingVideo());
}

TEST_F(MapButtons, AVideoAnswerAfterTheMapHasGoneStillGrantsAndReveals) {
    // 240 frames are about four seconds at 60 frames a second, which gives the map time to unload
    // before the answer arrives.
    ScriptVideo(true, 240);
    const int energy = data().UserEnergy() + data().StackEnergy();
    screen().OnEnergyVideoButtonClick();
    w.views().ReloadMap(0);
    // From here on MapPanelView is null and screen() must not be called; the remaining checks use
    // the player's data and views that outlive the map.
    ASSERT_TRUE(w.game.harness.RunUntil("the map unloaded", [&] { return !w.views().MapPanelView; }));
    // The rise in energy serves as the signal, because the watching state went away with the
    // screen.
    ASSERT_TRUE(w.game.harness.RunUntil("the answer", [&] { return data().UserEnergy() + data().StackEnergy() > energy; }));
    EXPECT_EQ(data().UserEnergy() + data().StackEnergy(), energy + 1);
    EXPECT_TRUE(w.views().EarnRewardPanelView->IsShowing());
    EXPECT_FALSE(w.views().SoundManager()->IsPaused());
}

}  // namespace
