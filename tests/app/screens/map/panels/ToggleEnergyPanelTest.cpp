// The launch-energy sheet on the map scene: its locks, its timing, the choice of an option and the lowering
// of a selected timed option that runs out while the sheet is open.
#include "data/entities/UserData.h"
#include "data/entities/UserLaunchEnergyConfig.h"
#include "data/entities/UserMap.h"
#include "data/entities/UserSlot.h"
#include "screens/map/board/MapControllerView.h"
#include "screens/map/panels/ToggleEnergyPanelView.h"
#include "support/MapScreenWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testing_support::MapScreenWorld;

constexpr double kFrame = 1.0 / 60;

struct Sheet : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(w.started); }

    kvx::ToggleEnergyPanelView& sheet() { return *w.views().ToggleEnergyPanelView; }
    kvx::UserData& data() { return *w.rules->UserData(); }
    kvx::UserLaunchEnergyConfig& timed(int option) { return *w.rules->GetUserLaunchEnergyConfig(option); }
    // The sheet opened and its entrance over.
    void Open() {
        sheet().Init();
        w.RunSeconds(1.1);
    }
    int MarkedOption() {
        int marked = 0;
        for (std::size_t k = 0; k < sheet().EnergySelectedList.size(); ++k)
            if (sheet().EnergySelectedList[k]->ActiveSelf()) marked = marked ? -1 : kvx::ToggleEnergyPanelView::kOptions[k];
        return marked;
    }
    // The map ball launched and held in flight while the sheet is open (the sheet stops game time), so that
    // the map screen, which lowers the launch energy itself while the ball waits, leaves it to the sheet.
    void KeepBallInFlight() {
        kvx::MapControllerView& launcher = *w.views().MapControllerView;
        if (!launcher.HasMapBall()) return;
        for (const auto& slot : w.rules->UserSlotList()) {
            slot->SetCurrentSlotRewardType("Coin");
            slot->SetCurrentRewardAmount(1);
        }
        data().SetUserEnergy(20);
        data().SetLaunchEnergy(1);
        launcher.CheckLaunchMapBall();
        ASSERT_FALSE(launcher.HasMapBall());
    }
    static constexpr const char* kButton3 = "UIRoot/ToggleEnergyPanel/BottomContainer/Option3/Energy3Active/Energy3Button";

    MapScreenWorld w;
};

TEST_F(Sheet, OneUnlockedMapLocksOptionsTwoAndThreeSoThatATapChangesNothing) {
    data().SetLaunchEnergy(1);
    Open();
    EXPECT_FALSE(sheet().Energy2Active->ActiveSelf());
    EXPECT_TRUE(sheet().Energy2Locked->ActiveSelf());
    EXPECT_FALSE(sheet().Energy3Active->ActiveSelf());
    EXPECT_TRUE(sheet().Energy3Locked->ActiveSelf());
    EXPECT_FALSE(sheet().EnergyButtonList[2]->GetGameObject().ActiveInHierarchy());
    w.Tap("UIRoot/ToggleEnergyPanel/BottomContainer/Option3/Energy3Locked/Icon");
    w.RunSeconds(0.5);
    EXPECT_EQ(data().LaunchEnergy(), 1);
    EXPECT_TRUE(sheet().IsShowing());

    // With a second map the options open, and a tap on 3 chooses it, moves the mark and closes the sheet.
    sheet().OnCloseButtonClick();
    w.RunSeconds(0.3);
    w.rules->GetUserMap(2)->SetIsUnlocked(true);
    Open();
    EXPECT_TRUE(sheet().Energy2Active->ActiveSelf());
    EXPECT_FALSE(sheet().Energy3Locked->ActiveSelf());
    EXPECT_EQ(MarkedOption(), 1);
    w.Tap(kButton3);
    EXPECT_EQ(data().LaunchEnergy(), 3);
    EXPECT_EQ(MarkedOption(), 1) << "the mark follows the next opening";
    w.RunSeconds(0.25);
    EXPECT_FALSE(sheet().IsShowing());
    EXPECT_EQ(w.TimeScale(), 1.0f);
    EXPECT_FALSE(w.Blocked());
    sheet().Init();
    EXPECT_EQ(MarkedOption(), 3);
}

TEST_F(Sheet, TheEntranceTakesOneSecondOfRealTimeBehindTheBlockerWithGameTimeStopped) {
    w.rules->GetUserMap(2)->SetIsUnlocked(true);
    w.Mark();
    sheet().Init();
    EXPECT_EQ(w.TimeScale(), 0.0f);
    EXPECT_TRUE(w.Blocked());
    const auto unblocked = w.When([&] { return !w.Blocked(); });
    ASSERT_TRUE(unblocked);
    EXPECT_NEAR(*unblocked, 1.0, kFrame + 1e-6);
    EXPECT_EQ(w.TimeScale(), 0.0f);
    for (const auto& button : sheet().EnergyButtonList) EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1);
    EXPECT_FLOAT_EQ(sheet().Blocker->Alpha(), 0.6f);

    // A tap during the entrance reaches nothing; the exit takes 0.2 s, also behind the blocker.
    sheet().Init();
    w.RunSeconds(0.5);
    w.Tap(kButton3);
    EXPECT_EQ(data().LaunchEnergy(), 1);
    w.RunSeconds(0.6);
    w.Mark();
    sheet().OnCloseButtonClick();
    EXPECT_TRUE(w.Blocked());
    const auto closed = w.When([&] { return !sheet().IsShowing(); });
    ASSERT_TRUE(closed);
    EXPECT_NEAR(*closed, 0.2, kFrame + 1e-6);
    EXPECT_FALSE(w.Blocked());
    EXPECT_EQ(data().LaunchEnergy(), 1);
    EXPECT_EQ(w.Sounds("play SFX_panel_close 1"), 1);
}

struct ExpiryCase {
    int selected;
    int expiring;
    int energy;
    bool times5Open;
    int expected;
};

TEST_F(Sheet, ASelectedTimedOptionThatRunsOutIsLoweredByTheThresholds) {
    const ExpiryCase cases[] = {
        {5, 5, 2, false, 2}, {5, 5, 1, false, 1}, {5, 5, 0, false, 1}, {5, 5, 9, false, 3},
        {10, 10, 7, true, 5}, {10, 10, 7, false, 3}, {10, 10, 4, true, 3}, {10, 10, 2, true, 2},
        // Option 5 running out while 10 is selected changes only its look.
        {10, 5, 7, false, 10},
    };
    w.rules->GetUserMap(2)->SetIsUnlocked(true);
    for (const ExpiryCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "option " << c.expiring << " runs out, " << c.selected << " selected, energy "
                                          << c.energy << (c.times5Open ? ", option 5 open" : ""));
        KeepBallInFlight();
        timed(5).SetActiveRemainTime(c.times5Open || c.expiring == 5 ? 30 : 0);
        timed(10).SetActiveRemainTime(c.expiring == 10 || c.selected == 10 ? 30 : 0);
        data().SetUserEnergy(c.energy);
        data().SetLaunchEnergy(c.selected);
        sheet().Init();
        EXPECT_EQ(sheet().Energy5RemainTimeText->GetText(), c.expiring == 5 || c.times5Open ? "30s" : "0s");
        w.RunSeconds(1.1);
        EXPECT_TRUE((c.expiring == 5 ? sheet().Energy5Active : sheet().Energy10Active)->ActiveSelf());

        timed(c.expiring).SetActiveRemainTime(0);
        EXPECT_EQ(data().LaunchEnergy(), c.expected);
        EXPECT_EQ(MarkedOption(), c.expected);
        EXPECT_FALSE((c.expiring == 5 ? sheet().Energy5Active : sheet().Energy10Active)->ActiveSelf());
        EXPECT_TRUE((c.expiring == 5 ? sheet().Energy5Locked : sheet().Energy10Locked)->ActiveSelf());
        EXPECT_TRUE(sheet().IsShowing()) << "the sheet stays open";
        sheet().OnCloseButtonClick();
        w.RunSeconds(0.3);
    }
    // A closed sheet follows the timers no longer: its subscriptions went with it.
    timed(5).SetActiveRemainTime(20);
    EXPECT_EQ(sheet().Energy5RemainTimeText->GetText(), "0s");
}

// While the ball waits the map screen lowers by the same rule and closes the sheet through its close
// button; the mark moves all the same.
TEST_F(Sheet, WithTheBallWaitingTheMapScreenLowersAndClosesTheSheet) {
    ASSERT_TRUE(w.views().MapControllerView->HasMapBall());
    w.rules->GetUserMap(2)->SetIsUnlocked(true);
    timed(5).SetActiveRemainTime(60);
    timed(10).SetActiveRemainTime(30);
    data().SetUserEnergy(7);
    data().SetLaunchEnergy(10);
    Open();
    EXPECT_EQ(MarkedOption(), 10);
    timed(10).SetActiveRemainTime(0);
    EXPECT_EQ(data().LaunchEnergy(), 5);
    EXPECT_EQ(MarkedOption(), 5);
    EXPECT_EQ(w.Sounds("play SFX_panel_close 1"), 1);
    w.RunSeconds(0.25);
    EXPECT_FALSE(sheet().IsShowing());
    EXPECT_EQ(w.TimeScale(), 1.0f);
}

}  // namespace
