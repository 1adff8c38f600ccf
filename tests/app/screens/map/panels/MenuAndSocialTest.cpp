// The map screen's left menu and the two social-login panels on the map scene of map 1.
#include "data/entities/PlayerColumns.h"
#include "data/entities/UserData.h"
#include "screens/map/history/AttackNotificationPanelView.h"
#include "screens/map/history/HistoryPanelView.h"
#include "screens/map/panels/UpgradeNodePanelView.h"
#include "online/KVXFacebookService.h"
#include "sdk/SocialNetworkSdk.h"
#include "ui/menu/LeftMenuPanelView.h"
#include "ui/panels/AlertPanelView.h"
#include "ui/social/EarnFBEnergyPanelView.h"
#include "ui/social/FBConnectPanelView.h"
#include "support/MapScreenWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::MapScreenWorld;

// The tests drive the left menu, the connect offer and the reward panel through their own handlers
// and check which panels show, whether game time runs, and what happened to energy and tutorial
// steps. The world starts with the player logged in, so a login test first calls LogOut, then
// scripts the answer, opens the offer and connects; that ends in the reward panel or in the alert.
// Menu, offer and reward take the amount they show from one config entry, which SetSocialEnergy
// changes.
struct OnTheMapScreen : ::testing::Test {
    explicit OnTheMapScreen(bool skipTutorials = true) : w(skipTutorials) {}
    void SetUp() override { ASSERT_TRUE(w.started); }

    kvx::LeftMenuPanelView& menu() { return *w.views().LeftMenuPanelView; }
    kvx::FBConnectPanelView& offer() { return *w.views().FBConnectPanelView; }
    kvx::EarnFBEnergyPanelView& reward() { return *w.views().EarnFBEnergyPanelView; }
    kvx::UserData& data() { return *w.rules->UserData(); }
    // Writes into the existing entry, so the key must still be there. Call it before a panel's
    // Init, which is where the amount is put into the text.
    void SetSocialEnergy(float value) { (*w.rules->GeneralConfigDict().Find("FBLoginEarnEnergy"))->Value = value; }
    void LogOut() {
        auto social = w.views().FacebookService();
        // No callback is passed, so the end of the logout is found by polling the login state.
        social->Logout(nullptr);
        ASSERT_TRUE(w.game.harness.RunUntil("the logout", [&] { return !social->IsLoggedIn(); }));
    }
    void ScriptLogin(bool accept, int latencyFrames = 10) {
        auto& script = sdk::SocialNetworkSdk::Instance().Scripted();
        script.login = accept ? sdk::SocialNetworkSdk::LoginOutcome::Accept : sdk::SocialNetworkSdk::LoginOutcome::Refuse;
        // The default of ten frames fits within the 20 that Connect runs; a test with a longer
        // latency has to run more frames itself.
        script.latencyFrames = latencyFrames;
    }
    // Connects through the offer and waits for the answer.
    void Connect() {
        // The offer must already be open and the login scripted. The scripted outcome stays in
        // force for later connects.
        offer().OnConnectButtonClick();
        w.RunFrames(20);
    }

    MapScreenWorld w;
};

struct OnTheMapScreenInTutorial : OnTheMapScreen {
    OnTheMapScreenInTutorial() : OnTheMapScreen(false) {}
};

TEST_F(OnTheMapScreen, TheMenuOffersTheSocialLoginOnlyToAPlayerWhoIsNotLoggedIn) {
    ASSERT_TRUE(w.views().FacebookService()->IsLoggedIn());
    // A marker text: if it survives Init, the menu did not write the offer for a player who is
    // logged in.
    menu().FBEarnEnergyText->SetText("untouched");
    menu().Init();
    EXPECT_EQ(w.TimeScale(), 0.0f);
    EXPECT_FALSE(menu().FBLoginContainer->ActiveSelf());
    EXPECT_EQ(menu().FBEarnEnergyText->GetText(), "untouched");
    EXPECT_TRUE(menu().CardSetButton->GetGameObject().ActiveSelf()) << "the card tutorial is finished";
    menu().Close();

    LogOut();
    // Ten differs from the 50 that the unchanged config grants in the connect test, so the texts
    // below must come from the config entry.
    SetSocialEnergy(10);
    // The login state is read when the menu opens, so it has to be opened again after the logout.
    menu().Init();
    EXPECT_TRUE(menu().FBLoginContainer->ActiveSelf());
    EXPECT_EQ(menu().FBEarnEnergyText->GetText(), "Login and get 10 FREE BALLS");

    // The connect entry closes the menu (game time runs again) and opens the offer, not from an empty bar.
    menu().OnFBConnectButtonClick();
    EXPECT_FALSE(menu().IsShowing());
    EXPECT_TRUE(offer().IsShowing());
    EXPECT_FALSE(offer().FromNoEnergy());
    EXPECT_EQ(w.TimeScale(), 1.0f) << "the offer does not stop game time";
    EXPECT_EQ(offer().FBEarnEnergyText->GetText(), "10 extra balls!");
}

TEST_F(OnTheMapScreen, EveryEntryClosesTheMenuFirstAndOpensItsTarget) {
    menu().Init();
    menu().OnUpgradeButtonClick();
    EXPECT_FALSE(menu().IsShowing());
    EXPECT_TRUE(w.views().UpgradeNodePanelView->IsShowing());
    // The entry hands the current map to the upgrade panel.
    EXPECT_EQ(w.views().UpgradeNodePanelView->Map()->MapId(), 1);
    w.views().UpgradeNodePanelView->Close();

    // The store: a black-out of 0.3 s, then the store on its energy tab.
    menu().Init();
    menu().OnStoreProductButtonClick();
    // Game time runs again at once, because the menu closes before the black-out and not after it.
    EXPECT_EQ(w.TimeScale(), 1.0f);
    EXPECT_EQ(w.Sounds("play SFX_button_general 1"), 1);
    EXPECT_FALSE(w.Logged("StoreProductPanelView.Init(\"Energy\")"));
    w.RunSeconds(0.35);
    EXPECT_TRUE(w.Logged("StoreProductPanelView.Init(\"Energy\")"));

    // The history without a pending attack opens the list at once.
    menu().Init();
    menu().OnHistoryButtonClick();
    EXPECT_FALSE(menu().IsShowing());
    EXPECT_TRUE(w.views().HistoryPanelView->IsShowing());
    EXPECT_FALSE(w.views().AttackNotificationPanelView->IsShowing());
}

TEST_F(OnTheMapScreen, WithAPendingAttackTheHistoryShowsTheNoticeAndReloadsTheMap) {
    // The shields are cleared before the attack is applied, and the assert below makes sure that
    // one is really pending when the menu opens.
    data().SetUserShield(0);
    w.rules->ApplyFakePlayerAttack(1, true, 0);
    ASSERT_TRUE(w.rules->HasPendingAttack());
    // Clears the events of the world's own start, so that the unload and load awaited below belong
    // to the reload.
    w.game.events.clear();
    menu().Init();
    menu().OnHistoryButtonClick();
    EXPECT_TRUE(w.views().AttackNotificationPanelView->IsShowing());
    EXPECT_FALSE(w.views().HistoryPanelView->IsShowing());
    // The notice closes by itself after its 2.2 s of real time; its callback reloads the map.
    ASSERT_TRUE(w.game.RunUntilSeen("unloaded Map"));
    ASSERT_TRUE(w.game.RunUntilSeen("loaded Map"));
}

TEST_F(OnTheMapScreenInTutorial, OpeningTheMenuDuringTheCardTutorialMovesItOnAndTheCardSetEntryEndsIt) {
    w.rules->SkipInitTutorial();
    ASSERT_TRUE(w.rules->CheckStartTutorial(801));
    // Opening the menu is itself the action that step 801 waits for: it finishes 801 and starts
    // 802 in the same call.
    menu().Init();
    EXPECT_TRUE(w.rules->IsTutorialFinished(801));
    EXPECT_TRUE(w.rules->IsTutorialStarted(802));
    EXPECT_TRUE(menu().CardSetButton->GetGameObject().ActiveSelf());

    menu().OnCardSetButtonClick();
    EXPECT_FALSE(menu().IsShowing());
    EXPECT_TRUE(w.rules->IsTutorialFinished(802));
    EXPECT_EQ(w.Sounds("play SFX_panel_open 1"), 1);
    w.RunSeconds(0.35);
    EXPECT_TRUE(w.Logged("CardSetIndexPanelView.Init()"));

    // Later openings keep the entry and leave the tutorial as it is.
    menu().Init();
    EXPECT_TRUE(menu().CardSetButton->GetGameObject().ActiveSelf());
    // A finished step no longer counts as started, so this also shows that opening the menu did
    // not start 802 again.
    EXPECT_FALSE(w.rules->IsTutorialStarted(802));
}

TEST_F(OnTheMapScreen, AConnectGrantsTheSocialEnergyOnceAndAlwaysShowsTheReward) {
    LogOut();
    ScriptLogin(true);
    const int energy = data().UserEnergy() + data().StackEnergy();
    offer().Init(true);
    // Pressed directly instead of through Connect, which would run the frames and let the blocker
    // go before it could be checked.
    offer().OnConnectButtonClick();
    EXPECT_TRUE(w.Blocked()) << "the blocker covers the screen while the network answers";
    w.RunFrames(20);
    EXPECT_FALSE(w.Blocked());
    EXPECT_FALSE(offer().IsShowing());
    EXPECT_TRUE(reward().IsShowing());
    EXPECT_EQ(w.TimeScale(), 0.0f);
    // Energy and stack are added together, so the grant is counted in full wherever it lands.
    EXPECT_EQ(data().UserEnergy() + data().StackEnergy(), energy + 50);
    EXPECT_EQ(reward().RewardAmountText->GetText(), "+50");
    EXPECT_EQ(reward().DescriptionText->GetText(), "You get 50 extra balls!");
    reward().OnCloseButtonClick();
    EXPECT_EQ(w.TimeScale(), 1.0f);
    // This flag is what tells the first connect from later ones.
    EXPECT_TRUE(w.rules->UserStats()->FBEnergyEarned());

    // A second connect: the reward panel again, no energy.
    offer().Init(true);
    // The reward panel opens as before, but the total stays at the first grant: energy + 50, not
    // energy + 100.
    Connect();
    EXPECT_TRUE(reward().IsShowing());
    EXPECT_EQ(data().UserEnergy() + data().StackEnergy(), energy + 50);
}

TEST_F(OnTheMapScreen, TheRewardShowsTheConfiguredAmountTruncatedAndZeroWithoutTheKey) {
    // 2.9 tells truncation from rounding: the panel must show 2, where rounding would give 3.
    SetSocialEnergy(2.9f);
    reward().Init();
    EXPECT_EQ(reward().RewardAmountText->GetText(), "+2");
    EXPECT_EQ(reward().DescriptionText->GetText(), "You get 2 extra balls!");
    reward().Close();
    // After the removal SetSocialEnergy can no longer be used in this world. The panel must still
    // open, showing zero and logging the absent key.
    ASSERT_TRUE(w.rules->GeneralConfigDict().Remove(std::string("FBLoginEarnEnergy")));
    reward().Init();
    EXPECT_EQ(reward().RewardAmountText->GetText(), "+0");
    EXPECT_EQ(reward().DescriptionText->GetText(), "You get 0 extra balls!");
    EXPECT_TRUE(w.Logged("general config FBLoginEarnEnergy not found!"));
}

TEST_F(OnTheMapScreen, AFailedLoginShowsTheAlertAndLeavesTheOfferOpen) {
    LogOut();
    ScriptLogin(false);
    const int energy = data().UserEnergy();
    offer().Init(false);
    Connect();
    EXPECT_FALSE(w.Blocked());
    // The offer stays behind the alert, so the player can try again without reopening it.
    EXPECT_TRUE(offer().IsShowing());
    EXPECT_FALSE(reward().IsShowing());
    EXPECT_EQ(data().UserEnergy(), energy);
    ASSERT_TRUE(w.views().AlertPanelView->IsShowing());
    EXPECT_EQ(w.views().AlertPanelView->AlertText->GetText(), "Failed to connect to facebook. Please try again.");
    EXPECT_EQ(w.views().AlertPanelView->AlertTitleText->GetText(), "");
}

TEST_F(OnTheMapScreen, DecliningLeadsToTheEnergyShopOnlyFromAnEmptyBar) {
    offer().Init(false);
    EXPECT_EQ(w.Sounds("play SFX_panel_open 1"), 1);
    offer().OnConfirmButtonClick();
    EXPECT_FALSE(offer().IsShowing());
    // Checked without running any frames, which is enough: in the second half the shop's entry is
    // in the log as soon as the handler returns.
    EXPECT_FALSE(w.Logged("PurchaseEnergyPanelView.Init"));

    // True marks an offer opened from an empty bar; it is the only difference between the two
    // halves.
    offer().Init(true);
    offer().OnConfirmButtonClick();
    EXPECT_FALSE(offer().IsShowing());
    EXPECT_TRUE(w.Logged("PurchaseEnergyPanelView.Init()"));
}

}  // namespace
