// The pet screen on the map scene, on real time at time scale 0: the intro and browsing times, feeding
// (a timed and an instant skill), the refused taps, pets not owned, and the pet detail.
#include "screens/collections/pets/PetDetailPanelView.h"
#include "screens/collections/pets/PetPanelView.h"
#include "ui/overlay/GameOverlayView.h"
#include "ui/reveal/EarnRewardPanelView.h"
#include "support/StoreWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::StoreWorld;

// Drives the pet panel through a StoreWorld whose map scene is already started, with pets 1 and 6
// raised to level 1, pet 1 equipped and 100 food in hand. A test opens a pet with Init or Open,
// calls the panel's click handlers directly, lets a set number of seconds pass with Run, and then
// reads what shows together with the player's data. Most checks sit just before and just after a
// moment in the panel's timing, so the Run lengths within a test add up and depend on each other.
// The world is a member, so each test starts from a new one.
struct Pets : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(w.started);
        for (int id : {1, 6}) {
            auto pet = w.rules->GetUserPet(id);
            pet->SetLevel(1);
            w.rules->UpdatePetLevel(pet);
        }
        w.rules->EquipPet(w.rules->GetUserPet(1));
        w.rules->EarnFood(100);
    }
    kvx::PetPanelView& panel() { return *w.views().PetPanelView; }
    bool Blocked() { return StoreWorld::Shown(w.views().GameOverlayView->UIBlocker); }
    void Run(double seconds) { w.game.harness.RunSeconds(seconds); }
    // Opens pet `id` and plays its intro through (the info page of a first opening closed).
    void Open(int id) {
        // 3.2 s is longer than the 2.75 s by which the first test finds input free again, so
        // whatever follows Open meets a panel that accepts input. The info page comes up only for
        // some pets, hence the check before closing it.
        panel().Init(id);
        Run(3.2);
        if (StoreWorld::Shown(panel().PetInfoContainer)) panel().OnClosePetInfoButtonClick();
    }
    StoreWorld w;
};

TEST_F(Pets, TheIntroBlocksInputForItsRealTimeAlsoWithGameTimeStopped) {
    panel().Init(1);
    EXPECT_EQ(w.game.harness.GetPlatform().GetClock().TimeScale(), 0);
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(panel().TopBarCanvas->sortingOrder, kvx::PetPanelView::kIntroTopBarOrder);
    // The two runs bracket the end of the intro: at 2.65 s input is still blocked, at 2.75 s it is
    // free and the top bar has dropped from -13 to -17. A change to the intro's length has to stay
    // inside this 0.1 s window or move both numbers.
    Run(2.65);
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(panel().TopBarCanvas->sortingOrder, -13);
    Run(0.1);
    EXPECT_EQ(panel().TopBarCanvas->sortingOrder, -17);
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(StoreWorld::Shown(panel().PetInfoContainer)) << "903 is finished: no info page of its own";

    // Browsing slides out in 0.15 s; the next pet's intro unblocks 1.0 s after its Init.
    panel().OnNextButtonClick();
    EXPECT_TRUE(Blocked());
    // The slide of 0.15 s is bracketed as well: 0.1 s after the click pet 1 is still current, at
    // 0.2 s pet 2 is.
    Run(0.1);
    EXPECT_EQ(panel().CurrentPet()->PetId(), 1);
    Run(0.1);
    ASSERT_EQ(panel().CurrentPet()->PetId(), 2);
    // Counted from the click, the checks fall at 1.1 s and 1.25 s. With pet 2's Init at about 0.15
    // s, that is 0.95 s and 1.1 s into its intro, on either side of the 1.0 s unblock.
    Run(0.9);
    EXPECT_TRUE(Blocked());
    Run(0.15);
    EXPECT_FALSE(Blocked());
}

TEST_F(Pets, NoPreviousOrNextAtTheEndsAndAPetNotOwnedIsBlack) {
    Open(1);
    EXPECT_FALSE(StoreWorld::Shown(panel().PrevButton));
    EXPECT_TRUE(StoreWorld::Shown(panel().NextButton));
    Open(10);
    EXPECT_TRUE(StoreWorld::Shown(panel().PrevButton));
    EXPECT_FALSE(StoreWorld::Shown(panel().NextButton));

    // Pet 2 of map 1 (unlocked) is not owned: no equip, no subscriptions, its info button shown; pet 3's
    // map is locked: no info button.
    const auto before = panel().DisposableCount();
    // The count to compare with was taken while pet 10 showed. Opening another pet must not raise
    // it, which would happen if the subscriptions of the pet before were left in place.
    Open(2);
    EXPECT_FALSE(StoreWorld::Shown(panel().UnlockedContainer));
    EXPECT_FALSE(StoreWorld::Shown(panel().EquipButton));
    EXPECT_TRUE(StoreWorld::Shown(panel().PetNameLockedContainer));
    EXPECT_EQ(StoreWorld::SpriteOf(panel().LockedCardSetIcon), "card_set_13");
    EXPECT_LE(panel().DisposableCount(), before);
    EXPECT_TRUE(StoreWorld::Shown(panel().PetInfoButton));
    Open(3);
    EXPECT_FALSE(StoreWorld::Shown(panel().PetInfoButton));
}

TEST_F(Pets, ATimedSkillFeedsOnceAndShowsTheCooldownAfterItsFlashes) {
    Open(1);
    // Pet 1 is equipped in SetUp, so the button may be hidden or merely not interactable; either
    // state passes.
    EXPECT_FALSE(StoreWorld::Shown(panel().EquipButton) && panel().EquipButton->Interactable());
    const int food = w.data().UserFood();
    const float jump = panel().PetAnimator->GetAnimationLength("Jump");
    panel().OnFeedButtonClick();
    panel().OnFeedButtonClick();  // a second tap while the feed runs
    // Food is paid at the cast, 1.3 s plus the length of the Jump animation after the tap, not at
    // the tap itself. The checks lie 0.05 s before and 0.05 s after that moment. The length is
    // read from the animator, so a new animation does not break the test.
    Run(1.3 + jump - 0.05);
    EXPECT_EQ(w.data().UserFood(), food);
    Run(0.1);
    const int cost = panel().CurrentPet()->CurrentPetLevel()->ActivePetFood;
    // Two taps were made, so a second feed getting through would leave food - 2 * cost here.
    EXPECT_EQ(w.data().UserFood(), food - cost);
    EXPECT_GT(panel().CurrentPet()->FeedCooldownRemainTime(), 0);
    EXPECT_FALSE(StoreWorld::Shown(panel().FeedButton));
    // The cast was 0.05 s ago, so these checks come 0.85 s and 0.95 s after it; the cooldown text
    // has to appear between the two.
    Run(0.8);
    EXPECT_FALSE(StoreWorld::Shown(panel().CooldownRemainTimeText));
    Run(0.1);
    EXPECT_TRUE(StoreWorld::Shown(panel().CooldownRemainTimeText));
    // rfind with position 0 can match only at the start of the text, which makes this a prefix
    // test that leaves the changing remaining time out.
    EXPECT_EQ(panel().CooldownRemainTimeText->GetText().rfind("Feed again in ", 0), 0u);
    EXPECT_EQ(StoreWorld::SpriteOf(panel().FeedButtonBackground), "button_grey");
    EXPECT_FALSE(panel().FeedButtonBackground->RaycastTarget());

    // During the cooldown a tap that still reaches the handler casts nothing.
    panel().OnFeedButtonClick();
    // The background no longer takes raycasts, so the direct call tests the handler's own refusal.
    // A second cast would show as a second payment of cost.
    Run(3);
    EXPECT_EQ(w.data().UserFood(), food - cost);
    EXPECT_FALSE(panel().IsFeeding());
}

TEST_F(Pets, AnInstantSkillEndsAtTheCastAndItsRewardTakesTapsOverTheTopBar) {
    Open(6);  // skill 106: coins at the cast
    const auto coins = w.data().UserCoin();
    panel().OnFeedButtonClick();
    // Stops 0.05 s after the cast. For this skill the feeding state is already over and the coins
    // are in by then, before the reward panel has been confirmed.
    Run(1.3 + panel().PetAnimator->GetAnimationLength("Jump") + 0.05);
    EXPECT_FALSE(panel().IsFeeding());
    EXPECT_GT(w.data().UserCoin(), coins);
    EXPECT_FALSE(StoreWorld::Shown(panel().FeedButton));
    auto& reward = *w.views().EarnRewardPanelView;
    // Waits on a condition because the confirm button appears only in the course of the reveal.
    // The tap below needs it visible.
    ASSERT_TRUE(w.game.harness.RunUntil("the reward's confirm", [&] {
        return reward.IsShowing() && StoreWorld::Shown(reward.ConfirmButton);
    }));
    EXPECT_FALSE(StoreWorld::Shown(panel().FeedButton)) << "hidden until the reward's close";
    EXPECT_LT(panel().TopBarCanvas->sortingOrder, 0) << "below the main scene's canvas";
    // A tap on the object's path, unlike a direct handler call, depends on what lies on top, so a
    // top bar sorted above the reward would be noticed here.
    w.game.harness.TapObject(reward.ConfirmButton->GetGameObject().Path());
    ASSERT_TRUE(w.game.harness.RunUntil("the reward's close", [&] { return !reward.IsShowing(); }));
    Run(0.5);
    EXPECT_TRUE(StoreWorld::Shown(panel().FeedButton));
    EXPECT_TRUE(StoreWorld::Shown(panel().CooldownRemainTimeText));
}

TEST_F(Pets, TooLittleFoodIsGreyAndRefused) {
    // Replaces the 100 food of SetUp, and does so before the opening, so the panel draws its feed
    // button with nothing to pay from.
    w.data().SetUserFood(0);
    Open(1);
    EXPECT_EQ(StoreWorld::SpriteOf(panel().FeedButtonBackground), "button_grey");
    EXPECT_FALSE(panel().FeedButtonBackground->RaycastTarget());
    panel().OnFeedButtonClick();
    Run(3);
    // A cooldown of 0 after the wait shows that no cast took place, since a cast would have
    // started one.
    EXPECT_EQ(panel().CurrentPet()->FeedCooldownRemainTime(), 0);
    EXPECT_FALSE(panel().IsFeeding());
}

TEST_F(Pets, NoPetOrAnUnknownOneShowsTheFirstPet) {
    // Both ids fall back to pet 1, but only 99 is reported: 0 stands for no pet asked for, and so
    // logs no warning.
    for (int id : {0, 99}) {
        SCOPED_TRACE(id);
        panel().Init(id);
        ASSERT_TRUE(panel().CurrentPet());
        EXPECT_EQ(panel().CurrentPet()->PetId(), 1);
    }
    EXPECT_EQ(w.Warnings("PetPanelView: no pet 99; the first pet is shown"), 1);
    EXPECT_EQ(w.Warnings("PetPanelView: no pet 0"), 0);
}

TEST_F(Pets, TheInfoLinesOfAPremiumAndAMapPet) {
    Open(1);
    panel().OnPetInfoButtonClick();
    EXPECT_EQ(panel().PetInfoText1->GetText(), "Fight the " + w.rules->GetOtherText("BossName", 1) + " for Chest Rewards.");
    auto pet = w.rules->GetPet(1);
    // Changes the pet object held by the rules. The panel is not opened again; the next press of
    // the info button fills the lines anew and picks the wording for a pet with no map.
    pet->MapId = 0;
    panel().OnPetInfoButtonClick();
    EXPECT_EQ(panel().PetInfoText1->GetText(), "Open Chests for cards");
    EXPECT_EQ(panel().PetInfoText3->GetText(),
              "Upgrade " + w.rules->GetOtherText("PetName", 1) + " with more " + w.rules->GetOtherText("CardSetName", 12) + " sets");
}

TEST_F(Pets, ThePetDetailWithAndWithoutAPassiveSkill) {
    auto& detail = *w.views().PetDetailPanelView;
    struct Case {
        int pet;
        bool passive;
    };
    // Both cases go through the same panel, the one without a passive skill first, so the second
    // also proves that the container shown before is hidden again.
    for (const Case& c : {Case{2, false}, Case{8, true}}) {
        SCOPED_TRACE(c.pet);
        detail.Init(w.rules->GetPet(c.pet));
        ASSERT_TRUE(detail.IsShowing());
        EXPECT_EQ(detail.PetNameText->GetText(), w.rules->GetOtherText("PetName", c.pet));
        EXPECT_EQ(StoreWorld::Shown(detail.NoPassiveSkillContainer), !c.passive);
        EXPECT_EQ(StoreWorld::Shown(detail.PassiveSkillContainer), c.passive);
        detail.Close();
    }
}

}  // namespace
