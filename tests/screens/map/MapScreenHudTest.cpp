// The map screen's HUD: the counters its subscriptions keep current, the pockets' looks, the pet, the
// timed launch energies and the steal target.
#include "screens/map/MapPanelWorld.h"

#include "screens/map/board/MapControllerView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using maptest::MapPanelWorld;

// A null component counts as not shown. Only the object's own active flag is read, so a hidden
// parent does not change the answer.
bool Shown(const engine::Component* c) { return c && c->GetGameObject().ActiveSelf(); }

TEST(MapScreenHud, TheEnergyBarShowsEnergyOfTheCapTheRechargeTimeOrTheStackedBalls) {
    struct Case {
        int energy, stack;
        const char* text;
        float fill;
        bool recharge;
        const char* stackText;
    };
    // The fill is energy over the cap of 40: 37 / 40 = 0.925. Below the cap the recharge time
    // shows; at the cap the stack text takes its place, singular for one ball and empty for none.
    for (const Case& c : {Case{37, 0, "37/40", 0.925f, true, ""}, Case{40, 1, "40/40", 1, false, "+1 Ball"},
                          Case{40, 0, "40/40", 1, false, ""}, Case{40, 3, "40/40", 1, false, "+3 Balls"}}) {
        SCOPED_TRACE(c.text);
        MapPanelWorld s;
        s.SetEnergy(c.energy, c.stack);
        // 299 seconds are 4 minutes 59, hence the 04:59 below. The text is written in each case,
        // also when its object is hidden at full energy.
        s.data().SetNextEnergyRemainTime(299);
        s.Run(0.3);  // the animated count of the energy notice
        EXPECT_EQ(s.screen->EnergyText->GetText(), c.text);
        EXPECT_FLOAT_EQ(s.screen->EnergyBar->FillAmount(), c.fill);
        EXPECT_EQ(Shown(s.screen->NextEnergyRemainTimeText.Get()), c.recharge);
        EXPECT_EQ(s.screen->NextEnergyRemainTimeText->GetText(), "5 Balls in 04:59");
        // The stack text's object is active whenever the bar is full, even with nothing stacked;
        // in that case its text is empty.
        EXPECT_EQ(Shown(s.screen->StackEnergyText.Get()), !c.recharge);
        EXPECT_EQ(s.screen->StackEnergyText->GetText(), c.stackText);
    }
}

// The coin and energy counters count up to the balance in real time, so a purchase granted under a panel
// that stops game time shows at once in the top bar behind it.
TEST(MapScreenHud, CountersCountUpToTheBalanceAlsoWhileGameTimeIsStopped) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        MapPanelWorld s;
        s.SetEnergy(40);
        // The first count must finish before time stops, so that the count tested below starts
        // from a settled 40/40.
        s.Run(0.3);
        s.b.SetTimeScale(timeScale);
        s.data().SetUserCoin(1234567);
        // Energy falls here while coins rise, so the count is checked in both directions: 10 / 40
        // leaves the bar at 0.25.
        s.SetEnergy(10);
        EXPECT_NE(s.screen->CoinText->GetText(), "1,234,567") << "a count-up, not a jump";
        s.Run(0.3);
        EXPECT_EQ(s.screen->CoinText->GetText(), "1,234,567");
        EXPECT_EQ(s.screen->EnergyText->GetText(), "10/40");
        EXPECT_FLOAT_EQ(s.screen->EnergyBar->FillAmount(), 0.25f);
    }
}

TEST(MapScreenHud, CoinsCountUpAndShieldsShowAtMostThreeIcons) {
    MapPanelWorld s;
    s.data().SetUserCoin(1234567);
    // Read before any frame has run, the text must still be short of the balance; a counter that
    // jumped would already show it.
    EXPECT_NE(s.screen->CoinText->GetText(), "1,234,567");
    s.Run(0.15);
    EXPECT_EQ(s.screen->CoinText->GetText(), "1,234,567");

    for (int shields : {0, 2, 4}) {
        s.data().SetUserShield(shields);
        // Icon k is lit while k is below the shield count: 2 shields light icons 0 and 1, and 4
        // shields light all three because there is no fourth icon.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(s.screen->ShieldIconList[k]->ActiveSelf(), k < shields) << shields;
    }
}

TEST(MapScreenHud, APocketShowsItsMapPieceLookWhileTheNextMapIsLockedAndPiecesAreMissing) {
    for (int pieces : {0, 3}) {  // map 1 needs 3 pieces to open map 2
        SCOPED_TRACE(pieces);
        MapPanelWorld s(false);
        // The map piece is given before SetUp, so the screen finds it when it first dresses the
        // pockets.
        s.rules().GetUserSlot(5)->SetMapPieceRarity(3);  // pocket 3, rarity 2 of its own
        s.data().SetUserMapPiece(pieces);
        s.SetUp();
        // With 0 of the 3 pieces the pocket shows the map piece's rarity, 3; with all 3 collected
        // it falls back to the slot's own rarity, 2.
        EXPECT_EQ(s.Look(3), pieces < 3 ? "MPIdle3" : "Idle2");
        EXPECT_EQ(s.Look(1), "Idle3") << "the others show their own rarity";
        // This call takes an index from 0, while Look takes a pocket number from 1: index 2 and
        // pocket 3 are the same pocket.
        EXPECT_EQ(s.screen->ShowsMapPieceLook(2), pieces < 3);
    }
}

TEST(MapScreenHud, ARefilledPocketPlaysTheEntryOfItsNewRarity) {
    MapPanelWorld s;
    for (int rarity : {1, 2, 4}) {
        s.SetSlot(1, "Coin", 2, rarity);  // pocket 2
        // Rarity 1 has no entry to play and goes straight to its idle look; 2 and 4 start with
        // TransitionIn2 and TransitionIn4. The same world is kept, so each refill replaces the
        // look of the one before.
        EXPECT_EQ(s.Look(2), rarity == 1 ? "Idle1" : "TransitionIn" + std::to_string(rarity));
    }
}

TEST(MapScreenHud, ReequippingAPetLeavesOneSubscriptionToPetActivity) {
    MapPanelWorld s;
    auto pet1 = s.rules().GetUserPet(1);
    auto pet2 = s.rules().GetUserPet(2);
    s.data().SetEquippedPetId(1);
    EXPECT_TRUE(s.screen->PetButton->ActiveSelf());
    // The count is taken with the first pet already equipped, so it includes that pet's
    // subscription. Equipping the second must drop one and add one; a higher count afterwards
    // would mean the old one was left behind.
    const std::size_t subscriptions = s.screen->DisposableCount();
    s.data().SetEquippedPetId(2);
    EXPECT_EQ(s.screen->DisposableCount(), subscriptions);
    EXPECT_EQ(s.screen->EquippedPet(), pet2);
    EXPECT_EQ(s.screen->PetAnimator->CurrentAnimation, std::optional<std::string>("Idle"));
    // The unequipped pet is activated first, while the animator is known to be idle: a
    // subscription left on it would switch the animation to Active here.
    pet1->SetIsActive(true);
    EXPECT_EQ(s.screen->PetAnimator->CurrentAnimation, std::optional<std::string>("Idle")) << "the old pet is not followed";
    pet2->SetIsActive(true);
    EXPECT_EQ(s.screen->PetAnimator->CurrentAnimation, std::optional<std::string>("Active"));
    // Id 0 stands for no equipped pet and hides the button.
    s.data().SetEquippedPetId(0);
    EXPECT_FALSE(s.screen->PetButton->ActiveSelf());
}

TEST(MapScreenHud, AnEndedTimedLaunchEnergyDropsByTheEnergyHeldWhileTheBallWaits) {
    struct Case {
        int launchEnergy;  // 10 or 5, its timed activation ending
        int energy;
        bool fiveRuns;
        int lowered;
    };
    // The drop goes to the highest of 5, 3, 2 and 1 that the energy covers, with 5 allowed only
    // while its own activation runs. Energy 7 gives 5 or, without that activation, 3; energy 4
    // gives 3; energy 2 gives 2. Energy 0 covers none of them and still ends at 1.
    for (const Case& c : {Case{10, 7, true, 5}, Case{10, 7, false, 3}, Case{10, 4, true, 3}, Case{10, 2, true, 2},
                          Case{10, 1, true, 1}, Case{5, 7, true, 3}, Case{5, 2, true, 2}, Case{5, 0, true, 1}}) {
        SCOPED_TRACE(std::to_string(c.launchEnergy) + " at energy " + std::to_string(c.energy));
        MapPanelWorld s;
        auto ten = s.rules().GetUserLaunchEnergyConfig(10);
        auto five = s.rules().GetUserLaunchEnergyConfig(5);
        ten->SetActiveRemainTime(100);
        // When 5 is the launch energy under test it needs running time of its own, or setting it
        // to 0 below would end nothing.
        five->SetActiveRemainTime(c.fiveRuns || c.launchEnergy == 5 ? 100 : 0);
        s.rules().UpdateLaunchEnergy(c.launchEnergy);
        s.SetEnergy(c.energy);
        // The drop is made at once only while a ball waits at the launcher; the next test covers a
        // ball in flight.
        ASSERT_TRUE(s.launcher->HasMapBall());
        (c.launchEnergy == 10 ? ten : five)->SetActiveRemainTime(0);
        EXPECT_EQ(s.data().LaunchEnergy(), c.lowered);
    }
}

TEST(MapScreenHud, AnActivationThatEndsWhileTheBallFliesEndsWhenTheBallWaitsAgain) {
    MapPanelWorld s;
    auto ten = s.rules().GetUserLaunchEnergyConfig(10);
    ten->SetActiveRemainTime(100);
    s.rules().UpdateLaunchEnergy(10);
    s.SetEnergy(30);
    // The launch takes 10 of the 30 energy, so 20 are left when the ball comes back.
    s.launcher->CheckLaunchMapBall();
    ten->SetActiveRemainTime(0);
    EXPECT_EQ(s.data().LaunchEnergy(), 10) << "nothing changes in flight";
    s.b.views->ToggleEnergyPanelView->Show();
    // Landing in a pocket ends the turn. The end of the activation, held back during the flight,
    // takes effect when the next ball waits: 20 energy would cover 5, but that activation is not
    // running, so 3 is chosen.
    s.screen->BallReachSlotIndexZone(3, kvx::BallType::Map);
    ASSERT_TRUE(s.RunUntilBallWaits());
    EXPECT_EQ(s.data().LaunchEnergy(), 3) << "20 energy left, x5 not running";
    // The panel plays its exit before it counts as closed, so the test waits that long plus a
    // small margin.
    s.Run(kvx::ToggleEnergyPanelView::kExitSeconds + 0.05);
    EXPECT_FALSE(s.b.views->ToggleEnergyPanelView->IsShowing()) << "the launch-energy panel closes (its exit)";
}

TEST(MapScreenHud, TheStealTargetShowsItsSimulatedPlayerAndAMissingOneHidesIt) {
    MapPanelWorld s(false);
    auto fakePlayer = s.rules().UserFakePlayer();
    // The target is chosen before SetUp, so the screen's first display already reads this player
    // and these coins.
    fakePlayer->SetNextStealPlayerId(1);
    fakePlayer->SetNextStealCoin(1234567);
    s.SetUp();
    EXPECT_TRUE(s.screen->StealTargetContainer->ActiveSelf());
    EXPECT_EQ(s.screen->StealTargetNameText->GetText(), "Aldric");
    EXPECT_EQ(s.screen->StealTargetCoinText->GetText(), "1,234,567");
    EXPECT_EQ(s.screen->CurrentStealPlayerId(), 1);

    fakePlayer->SetNextStealPlayerId(99);
    // The screen is told to refresh by hand. An id without a player hides the container and logs
    // one line, but the last valid id, 1, stays as the current target.
    s.screen->UpdateStealTarget();
    EXPECT_FALSE(s.screen->StealTargetContainer->ActiveSelf());
    EXPECT_EQ(s.Logged("no simulated player 99 to show as the next steal target"), 1);
    EXPECT_EQ(s.screen->CurrentStealPlayerId(), 1);
}

}  // namespace
