// The map screen's shoot controls: the tap, the 1 s hold to automatic shooting, the frenzy with its clock,
// coin counter and one payment, and the dungeon progress.
#include "screens/map/MapPanelWorld.h"

#include "screens/map/board/MapControllerView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using maptest::MapPanelWorld;

// A press launches the waiting ball at once and starts the hold clock; when the hold reaches one
// second, automatic shooting goes on if the tutorial is done. The release then launches nothing
// more, and the button's look follows the mode: down while automatic shooting is on, up otherwise.
TEST(MapScreenShoot, HoldingTheButtonOneSecondLaunchesOnceAndSwitchesAutomaticShootingOnAfterTheTutorial) {
    for (bool tutorialDone : {true, false}) {
        SCOPED_TRACE(tutorialDone);
        MapPanelWorld s;
        if (tutorialDone) s.rules().SkipInitTutorial();
        s.SetEnergy(30);
        s.screen->OnLaunchButtonDown();
        EXPECT_EQ(s.rules().UserStats()->ShootCount(), 1) << "one ball at the press";
        EXPECT_TRUE(s.screen->LaunchDown->ActiveSelf());
        // The two runs bracket the threshold: 0.9 s is just short of the hold, and 0.9 + 0.2 = 1.1
        // s is just past it.
        s.Run(0.9);
        EXPECT_FALSE(s.b.views->MapAutoLaunch());
        s.Run(0.2);
        EXPECT_EQ(s.b.views->MapAutoLaunch(), tutorialDone);
        s.screen->OnLaunchButtonUp();
        EXPECT_EQ(s.rules().UserStats()->ShootCount(), 1) << "no ball waited at the end of the hold";
        EXPECT_EQ(s.screen->LaunchDown->ActiveSelf(), tutorialDone) << "the stop look stays while it is on";
    }
}

TEST(MapScreenShoot, ATapDuringAutomaticShootingStopsItAndLaunchesNothing) {
    MapPanelWorld s;
    s.SetEnergy(30);
    // Switching automatic shooting on does not launch within the same call, so a ball is still
    // waiting when the tap comes.
    s.screen->UpdateAutoLaunch(true);
    ASSERT_TRUE(s.launcher->HasMapBall());
    // The press that switches automatic shooting off is used up by that: the ball stays at the
    // launcher and the shoot count stays 0, although there is energy for a shot.
    s.screen->OnLaunchButtonDown();
    s.screen->OnLaunchButtonUp();
    EXPECT_FALSE(s.b.views->MapAutoLaunch());
    EXPECT_TRUE(s.launcher->HasMapBall());
    EXPECT_EQ(s.rules().UserStats()->ShootCount(), 0);
    EXPECT_TRUE(s.screen->LaunchUp->ActiveSelf());
}

TEST(MapScreenShoot, APressWithoutEnergyOffersEnergyOnlyWhileTheBallWaits) {
    MapPanelWorld s;
    s.SetEnergy(0);
    s.screen->OnLaunchButtonDown();
    s.screen->OnLaunchButtonUp();
    EXPECT_EQ(s.Logged("not enough energy"), 1);
    EXPECT_TRUE(s.b.views->FBConnectPanelView->IsShowing()) << "not logged in: the offer to connect";
    // The ball is taken away without a launch, so energy is still 0 and the missing ball is the
    // only thing that changed. The log count must stay at 1.
    s.launcher->CheckDespawnMapBall();
    s.screen->OnLaunchButtonDown();
    EXPECT_EQ(s.Logged("not enough energy"), 1) << "nothing while the ball is away";
}

// A tutorial bubble stops game time and leaves the shoot button uncovered: a ball launched then could not
// move, and the buttons that wait for it at the launcher would refuse until it landed.
TEST(MapScreenShoot, WhileGameTimeStandsStillNoLaunchStartsAndAnAutomaticLaunchDueThenFollowsWhenItRuns) {
    MapPanelWorld s;
    s.rules().SkipInitTutorial();
    s.SetEnergy(30);
    engine::Clock& clock = s.harness().GetClock();
    clock.SetTimeScale(0);
    s.screen->OnLaunchButtonDown();
    s.Run(1.5);  // longer than the hold to automatic shooting
    s.screen->OnLaunchButtonUp();
    // The launcher is also asked directly, past the button, and must refuse as well. Energy
    // staying at 30 shows that a refused launch costs nothing.
    s.launcher->CheckLaunchMapBall();
    EXPECT_EQ(s.rules().UserStats()->ShootCount(), 0);
    EXPECT_EQ(s.data().UserEnergy(), 30);
    EXPECT_TRUE(s.launcher->HasMapBall());
    EXPECT_FALSE(s.b.views->MapAutoLaunch());
    EXPECT_TRUE(s.screen->LaunchUp->ActiveSelf());
    EXPECT_TRUE(s.screen->CheckCanAccessUI()) << "the buttons around play still open";

    // Automatic shooting on: a turn that ends while time stands still launches once it runs again, and a
    // press meanwhile leaves automatic shooting on.
    clock.SetTimeScale(1);
    s.screen->UpdateAutoLaunch(true);
    s.launcher->CheckLaunchMapBall();
    ASSERT_EQ(s.rules().UserStats()->ShootCount(), 1);
    clock.SetTimeScale(0);
    // The turn is ended by hand: the flying ball is removed and a new one put at the launcher.
    // With automatic shooting on, that new ball is due to launch at once, but must wait for game
    // time.
    s.launcher->DespawnBall(*s.launcher->MapBallObject());
    s.launcher->CheckRespawnBall(kvx::BallType::Map);
    // With game time running, this tap would switch automatic shooting off; while it stands still
    // the tap is ignored.
    s.screen->OnLaunchButtonDown();
    s.screen->OnLaunchButtonUp();
    s.Run(1);
    EXPECT_EQ(s.rules().UserStats()->ShootCount(), 1);
    EXPECT_TRUE(s.launcher->HasMapBall());
    EXPECT_TRUE(s.b.views->MapAutoLaunch());
    clock.SetTimeScale(1);
    // One frame is enough: the launch that was due is made as soon as time runs, without another
    // press.
    s.harness().RunFrames(1);
    EXPECT_EQ(s.rules().UserStats()->ShootCount(), 2);
    EXPECT_FALSE(s.launcher->HasMapBall());
}

TEST(MapScreenShoot, AFrenzyCountsDownFromItsFirstBallAndPaysItsCoinsTimesLaunchEnergyOnceAtItsEnd) {
    MapPanelWorld s;
    // 600 seconds outlast the whole frenzy, so the launch energy stays at 5 and the coins are
    // multiplied by 5 throughout.
    s.rules().GetUserLaunchEnergyConfig(5)->SetActiveRemainTime(600);
    s.rules().UpdateLaunchEnergy(5);
    s.SetEnergy(30);
    s.launcher->CheckLaunchMapBall();
    s.screen->BallReachSlotIndexZone(5, kvx::BallType::Map);  // slot 4: Frenzy 15
    EXPECT_EQ(s.Logged("earn slot reward - Frenzy 15, reward x 5"), 1);
    EXPECT_EQ(s.Sounds("play SFX_slot_frenzy 1"), 1);
    EXPECT_EQ(s.b.sound->CurrentMusic(), std::optional<std::string>("BG_frenzy"));
    ASSERT_TRUE(s.harness().RunUntil("the frenzy banner", [&] { return s.screen->FrenzyContainer->GetGameObject().ActiveSelf(); }));
    EXPECT_EQ(s.screen->FrenzyBarText->GetText(), "15s Free Balls!!");
    // The map may still be fading out when the banner appears, so either an inactive object or an
    // alpha below full is accepted.
    EXPECT_FALSE(s.screen->MapContainer->GetGameObject().ActiveSelf() && s.screen->MapContainer->Alpha() > 0.99f);
    s.Run(2);
    EXPECT_EQ(s.screen->FrenzyBarText->GetText(), "15s Free Balls!!") << "the clock waits for the first frenzy ball";

    // The balance is read before the first frenzy ball, so every later check compares with what
    // the player had before any frenzy coins.
    const std::int64_t coins = s.data().UserCoin();
    s.screen->OnFrenzyLaunchButtonDown();
    s.screen->OnFrenzyLaunchButtonUp();
    EXPECT_EQ(s.launcher->FrenzyBallCount(), 1);
    s.Run(0.5);
    EXPECT_EQ(s.screen->FrenzyBarText->GetText(), "15s Free Balls!!") << "14.5 s rounded up";
    s.Run(1);
    // The clock shows started seconds: 15 - 0.5 = 14.5 still reads 15, and after one more second
    // 13.5 reads 14.
    EXPECT_EQ(s.screen->FrenzyBarText->GetText(), "14s Free Balls!!");
    s.screen->UpdateFrenzyCoinText(7);
    s.screen->UpdateFrenzyCoinText(5);
    // The counter already includes the launch energy: (7 + 5) x 5 = 60. The same 60 is paid at the
    // end, so it must not be multiplied again there.
    EXPECT_EQ(s.screen->FrenzyCoin(), 60);
    EXPECT_EQ(s.screen->FrenzyCoinTextMesh->GetText(), "60");
    // Together 0.5 + 1 + 14 = 15.5 seconds have passed since the first ball, just over the 15 of
    // the frenzy.
    s.Run(14);
    EXPECT_EQ(s.screen->FrenzyBarText->GetText(), "TIME's UP!");
    EXPECT_FLOAT_EQ(s.screen->FrenzyBar->FillAmount(), 0);
    EXPECT_EQ(s.data().UserCoin(), coins) << "nothing before the frenzy ends";

    // The frenzy balls in flight land: the screen swaps back with the last one, then pays once.
    while (s.launcher->FrenzyBallCount() > 1) s.screen->BallReachSlotIndexZone(2, kvx::BallType::Frenzy);
    EXPECT_TRUE(s.screen->FrenzyContainer->GetGameObject().ActiveSelf());
    // Time being up does not end the frenzy while a ball is in flight. This last landing does, and
    // it starts the closing effect; the coins follow later, so the test waits for the balance to
    // change.
    s.screen->BallReachSlotIndexZone(2, kvx::BallType::Frenzy);
    EXPECT_EQ(s.Spawned("FrenzyComplete"), 1);
    ASSERT_TRUE(s.harness().RunUntil("the frenzy's end", [&] { return s.data().UserCoin() != coins; }));
    EXPECT_EQ(s.data().UserCoin(), coins + 60);
    EXPECT_EQ(s.Logged("track stats: frenzy_coin_001 60"), 1);
    EXPECT_EQ(s.Logged("track stats: frenzy_shoot_count_001 1"), 1);
    EXPECT_EQ(s.b.sound->CurrentMusic(), std::optional<std::string>("BG_map"));
    // The extra second leaves room for a second payment to show up, should the end be handled
    // twice.
    s.Run(1);
    EXPECT_EQ(s.data().UserCoin(), coins + 60) << "paid once";
    EXPECT_EQ(s.rules().CurrencyMoveRecord.Of(kvx::Balance::Coin, kvx::MoveSource::Frenzy), 60);
    EXPECT_FALSE(s.b.Blocked());
}

TEST(MapScreenShoot, TheDungeonProgressShowsForTwoSecondsOnlyAboveLevelOne) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        MapPanelWorld s;
        s.b.Node(109)->SetLevel(level);
        // The text is written at either level; only the countdown that makes the container visible
        // depends on the level being above 1.
        s.screen->UpdateDungeonHitCount(42.5f, true);
        EXPECT_EQ(s.screen->DungeonCountText->GetText(), "42.5%");
        EXPECT_EQ(s.screen->DungeonCountCountdown() > 0, level > 1);
        s.Run(0.5);
        EXPECT_FLOAT_EQ(s.screen->DungeonCountContainer->Alpha(), level > 1 ? 1 : 0);
        // 0.5 + 1.7 = 2.2 seconds is past the two seconds of display, so the container has faded
        // out again. At level 1 it was never visible.
        s.Run(1.7);
        EXPECT_FLOAT_EQ(s.screen->DungeonCountContainer->Alpha(), 0);
    }
}

}  // namespace
