// The report panel on the report scene of the built package: the pocket order, the simulated rewards,
// the launch button and the upgrade button.
#include "ReportWorld.h"

#include "framework/PropertyWeakSubscription.h"
#include "screens/map/panels/UpgradeNodePanelView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using reporttest::ReportWorld;

// Start returns once the ball waits at the launcher, so the panel has its slots dealt and the
// run's coin balance is already in the user data.
TEST(MapReportPanel, ShowsTheSlotsInMap1sPocketOrderWithABillionCoins) {
    ReportWorld w;
    ASSERT_TRUE(w.Start());
    std::vector<int> slots;
    for (const auto& slot : w.Panel().UserSlotList()) slots.push_back(slot->Slot());
    // The list runs by pocket position while Slot() gives the slot's own number: index 0 holds
    // slot 3 and index 2 holds slot 5. Tests that pick a slot by index rely on this difference.
    EXPECT_EQ(slots, (std::vector<int>{3, 1, 5, 2, 4}));
    EXPECT_EQ(w.Rules().UserData()->UserCoin(), 1'000'000'000);
    // The balance above is read straight from the data, while the text is read after one frame,
    // which gives the panel its update.
    w.harness.RunFrames(1);
    EXPECT_EQ(w.Panel().CoinText->GetText(), "1,000,000,000");
}

// The rewards are handed to the panel directly, without a shot, so each amount follows from the
// arguments and the launch energy set here.
TEST(MapReportPanel, CoinsPayAtTheLaunchEnergyGemsDoNotAndStealsRecordASeventhOfFourOrFiveTargets) {
    ReportWorld w;
    ASSERT_TRUE(w.Start());
    kvx::UserService& rules = w.Rules();
    kvx::MapReportPanelView& panel = w.Panel();
    auto data = rules.UserData();
    const auto slot = panel.UserSlotList().front();

    // An energy other than 1 makes the factor visible: 10 coins pay 10 x 5 = 50, while 10 gems
    // stay 10.
    data->SetLaunchEnergy(5);
    const std::int64_t coins = data->UserCoin();
    const int gems = data->UserGem();
    // ShootEarnCoin is compared as a total further down, so it has to start from zero here.
    rules.ResetShootEarnCoin();
    panel.SlotEarnReward("Coin", 10, slot);
    EXPECT_EQ(data->UserCoin() - coins, 50);
    EXPECT_EQ(rules.ShootEarnCoin, 50);
    panel.SlotEarnReward("Gem", 10, slot);
    EXPECT_EQ(data->UserGem() - gems, 10);

    // A steal target of 700: 4 x 700 / 7 or 5 x 700 / 7, times the launch energy.
    rules.UserFakePlayer()->SetNextStealCoin(700);
    // At energy 1 the two possible records are 400 and 500, at energy 5 they are 2000 and 2500.
    for (int launchEnergy : {1, 5}) {
        data->SetLaunchEnergy(launchEnergy);
        std::set<int> recorded;
        // The number of targets changes from call to call, and the set must hold both results.
        // Forty calls make it very unlikely that one of them never turns up; a much smaller count
        // would make the test fail now and then.
        for (int i = 0; i < 40; ++i) {
            // The record adds up over the calls, so one steal is the difference between two
            // readings.
            const int before = rules.StealCoinRecord;
            panel.SlotEarnReward("Steal", 1, slot);
            recorded.insert(rules.StealCoinRecord - before);
        }
        EXPECT_EQ(recorded, (std::set<int>{400 * launchEnergy, 500 * launchEnergy})) << "launch energy " << launchEnergy;
    }
    // An attack records the map's attack coins at the launch energy and pays nothing.
    const std::int64_t beforeAttack = data->UserCoin();
    // The attack record is compared as a total, so it is cleared first. The launch energy is still
    // 5 from the last round of the loop, which is where the factor below comes from.
    rules.ResetCoinRecord();
    panel.SlotEarnReward("Attack", 1, slot);
    EXPECT_EQ(rules.AttackCoinRecord, data->CurrentMap()->AttackSuccessEarnCoin * 5);
    EXPECT_EQ(data->UserCoin(), beforeAttack);
}

// Each round sends the waiting ball off and then pays a reward by hand, standing in for the ball's
// arrival in a pocket.
TEST(MapReportPanel, EveryRewardKindDealsTheSlotAgainAndPlacesTheBall) {
    ReportWorld w;
    ASSERT_TRUE(w.Start());
    kvx::MapReportPanelView& panel = w.Panel();
    kvx::MapReportControllerView& launcher = w.Launcher();
    for (const char* kind : {"Coin", "Gem", "Attack", "Steal", "Energy", "Shield", "Frenzy", "MapPiece", "QuestExp"}) {
        const auto slot = panel.UserSlotList()[2];
        // The ball has to be gone first; otherwise HasMapBall would be true before the reward and
        // the check after it would prove nothing.
        launcher.CheckLaunchBall();
        ASSERT_FALSE(launcher.HasMapBall()) << kind;
        int dealt = 0;
        // Subscribed after the launch and disposed of right after the reward, so the count covers
        // that one call. The callback writes to a local of this round and must not outlive it.
        auto deal = tavro::PropertyWeakSubscription::Subscribe(slot, kvx::UserSlot::CurrentRarityProperty, [&] { ++dealt; });
        // Read after the launch, so a change could come from the reward alone. The kind "Energy"
        // with an amount of 3 must leave it unchanged too.
        const int energy = w.Rules().UserData()->UserEnergy();
        panel.SlotEarnReward(kind, 3, slot);
        deal.Dispose();
        EXPECT_EQ(dealt, 1) << kind << ": the slot's next reward is dealt";
        EXPECT_TRUE(launcher.HasMapBall()) << kind << ": the ball waits again";
        EXPECT_EQ(w.Rules().UserData()->UserEnergy(), energy) << kind;
    }
}

// What a release does depends on whether automatic launching was on when the press began, so the
// three presses run in sequence on one world, each starting from the state the last one left.
TEST(MapReportPanel, ATapLaunchesOnceAHeldSecondSwitchesAutomaticLaunchingOnAndAPressWhileOnSwitchesItOff) {
    ReportWorld w;
    ASSERT_TRUE(w.Start());
    kvx::MapReportPanelView& panel = w.Panel();
    kvx::MapReportControllerView& launcher = w.Launcher();
    // A tap: one launch, automatic launching stays off.
    panel.OnLaunchButtonDown();
    // The ball leaves on the press itself, not on the release.
    EXPECT_FALSE(launcher.HasMapBall());
    EXPECT_TRUE(panel.LaunchDown->ActiveSelf());
    panel.OnLaunchButtonUp();
    EXPECT_FALSE(w.Views().MapAutoLaunch());
    EXPECT_TRUE(panel.LaunchUp->ActiveSelf());
    ASSERT_TRUE(w.harness.RunUntil("the shot", [&] { return launcher.HasMapBall(); }));
    // Had automatic launching been on, the ball would have been sent off again within these
    // frames.
    w.harness.RunFrames(30);
    EXPECT_TRUE(launcher.HasMapBall()) << "no second launch";

    // Held: after 1 s of game time automatic launching is on.
    panel.OnLaunchButtonDown();
    // 50 frames fall short of the second and 12 more pass it, so the switch is pinned to the time
    // between them.
    w.harness.RunFrames(50);
    EXPECT_FALSE(w.Views().MapAutoLaunch());
    w.harness.RunFrames(12);
    EXPECT_TRUE(w.Views().MapAutoLaunch());
    // The hold time returns to zero when the switch happens, while the button is still down.
    EXPECT_EQ(panel.HoldLaunchTime(), 0);
    panel.OnLaunchButtonUp();
    EXPECT_TRUE(w.Views().MapAutoLaunch()) << "the press began with it off";
    // The pressed look stays after the release, because it now stands for automatic launching
    // being on.
    EXPECT_TRUE(panel.LaunchDown->ActiveSelf());

    // A press while it is on switches it off on release.
    panel.OnLaunchButtonDown();
    EXPECT_TRUE(w.Views().MapAutoLaunch());
    panel.OnLaunchButtonUp();
    EXPECT_FALSE(w.Views().MapAutoLaunch());
    EXPECT_TRUE(panel.LaunchUp->ActiveSelf());
}

// One click does one of two things, chosen by whether the ball is at the launcher, so the same
// button is clicked in both states.
TEST(MapReportPanel, TheUpgradeButtonWithABallInFlightOnlySwitchesAutomaticLaunchingOff) {
    ReportWorld w;
    ASSERT_TRUE(w.Start());
    kvx::MapReportPanelView& panel = w.Panel();
    kvx::MapReportControllerView& launcher = w.Launcher();
    auto& upgrade = *w.Views().UpgradeNodePanelView;
    panel.UpdateAutoLaunch(true);
    // Sends the ball off so that the first click finds none at the launcher.
    launcher.CheckLaunchBall();
    ASSERT_FALSE(launcher.HasMapBall());
    panel.OnUpgradeButtonClick();
    EXPECT_FALSE(w.Views().MapAutoLaunch());
    EXPECT_FALSE(upgrade.GetGameObject().ActiveSelf());
    // With automatic launching off the returning ball stays where it is, so the second click is
    // sure to meet it.
    ASSERT_TRUE(w.harness.RunUntil("the shot", [&] { return launcher.HasMapBall(); }));
    panel.OnUpgradeButtonClick();
    EXPECT_TRUE(upgrade.GetGameObject().ActiveSelf()) << "with the ball back, the upgrade panel of the report's map";
}

}  // namespace
