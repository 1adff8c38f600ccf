// The daily-deal rows of the store's "Chest" tab on the main scene: their button by price kind and taken
// state, the video's answers, a deal that changes while its video plays, a card deal without its card, and
// how a row follows the rules' next deal.
#include "screens/collections/store/PurchaseCurrencyPanelView.h"
#include "support/StoreWorld.h"
#include "ui/reveal/EarnRewardPanelView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::StoreWorld;

// Works the three daily-deal rows of the opened chest tab. A test sets up a slot's deal through
// Offer or uses the one the world starts with, presses the row's handlers, and compares buttons,
// player data, log and reveal panel. Deals and rows are separate: a row redraws by itself when the
// deal's Purchased value changes, and otherwise keeps what it drew until it is subscribed again or
// the store is reopened. Slots are counted from 1 to 3. Videos are scripted before the press that
// starts them.
struct DailyDeal : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(w.started);
        w.OpenChestTab();
        ASSERT_EQ(w.store().DailyDealElements().size(), 3u);
    }

    kvx::UserDailyDeal& deal(int slot) { return *w.rules->GetUserDailyDeal(slot); }
    // Slot `slot` offers `amount` of `reward` for `price` (`cost` of it), on offer or taken, drawn again.
    void Offer(int slot, const std::string& reward, int amount, const std::string& price, int cost, bool taken = false) {
        kvx::UserDailyDeal& d = deal(slot);
        d.SetCurrentRewardType(reward);
        d.SetCurrentRewardReferenceId(0);
        d.SetCurrentRewardAmount(amount);
        d.SetCurrentPurchaseType(price);
        d.SetCurrentPurchaseCost(cost);
        d.SetPurchased(taken);
        // Must come after all the setters. Reward and price changes alone do not reach the row, so
        // without this it could go on showing the former deal.
        w.row(slot).Resubscribe();
    }
    // Which of the row's free, video and purchase buttons show: "F", "V", "P", or "" for none.
    std::string Buttons(int slot) {
        kvx::DailyDealElementView& r = w.row(slot);
        // Each visible button adds its letter, so two showing at once give a string such as "FV"
        // and fail the comparison with a single letter.
        return std::string(StoreWorld::Shown(r.FreeButton) ? "F" : "") + (StoreWorld::Shown(r.VideoButton) ? "V" : "") +
               (StoreWorld::Shown(r.PurchaseButton) ? "P" : "");
    }
    // Energy is held in two counters. Their sum lets the tests check an amount earned without
    // depending on which one it went to.
    int Energy() { return w.data().UserEnergy() + w.data().StackEnergy(); }
    bool Revealed() { return w.views().EarnRewardPanelView->IsShowing(); }

    StoreWorld w;
};

TEST_F(DailyDeal, EachPriceKindShowsItsOneButtonAndATakenDealNone) {
    struct Case {
        const char* price;
        int cost;
        const char* buttons;
    };
    // Each of the four prices is drawn on offer and taken, eight drawings of the same row, so
    // state left over from the drawing before would show up as well.
    for (const Case& c : {Case{"Free", 0, "F"}, Case{"Video", 0, "V"}, Case{"Coin", 1500, "P"}, Case{"Gem", 10, "P"}})
        for (bool taken : {false, true}) {
            SCOPED_TRACE(std::string(c.price) + (taken ? ", taken" : ", on offer"));
            Offer(1, "Food", 20, c.price, c.cost, taken);
            kvx::DailyDealElementView& r = w.row(1);
            EXPECT_EQ(Buttons(1), taken ? "" : c.buttons);
            EXPECT_EQ(StoreWorld::Shown(r.PurchasedContainer), taken);
            EXPECT_EQ(StoreWorld::SpriteOf(r.Background), taken ? "shop_frame_card_2" : "shop_frame_card");
            EXPECT_TRUE(StoreWorld::Shown(r.CurrencyContainer));
            EXPECT_FALSE(StoreWorld::Shown(r.CardButton));
            EXPECT_EQ(StoreWorld::SpriteOf(r.CurrencyIcon), "icon_food");
            // The price text and its icon matter only while the purchase button shows. The cost
            // also tells the currency apart here: 1500 is the coin case, written "1,500", and 10
            // the gem case.
            if (!taken && std::string(c.buttons) == "P") {
                EXPECT_EQ(r.PurchaseCostText->GetText(), c.cost == 1500 ? "1,500" : "10");
                EXPECT_EQ(StoreWorld::SpriteOf(r.PurchaseCurrencyIcon),
                          std::string("icon_") + (c.cost == 1500 ? "coin" : "gem") + "_outline");
            }
        }
}

TEST_F(DailyDeal, ACardDealShowsThePictureAndStarsAndAPriceThePlayerCannotPayOpensTheTopUp) {
    // Relies on the deal slot 2 starts with, so this stops the test early if that is no longer a
    // card.
    ASSERT_EQ(deal(2).CurrentRewardType(), "Card");
    kvx::DailyDealElementView& r = w.row(2);
    const int card = deal(2).CurrentRewardReferenceId();
    EXPECT_TRUE(StoreWorld::Shown(r.CardButton));
    EXPECT_FALSE(StoreWorld::Shown(r.CurrencyContainer));
    EXPECT_EQ(StoreWorld::SpriteOf(r.CardIcon), "card_" + std::to_string(card));
    EXPECT_EQ(StoreWorld::StarsShown(r.CardStarList), w.rules->GetCard(card)->Rarity);

    // Leaves fewer coins than the card costs, so the press goes to the top-up panel. That panel is
    // given the deal's whole price, not the part that is lacking.
    w.data().SetUserCoin(100);
    r.OnPurchaseButtonClick();
    EXPECT_TRUE(w.views().PurchaseCurrencyPanelView->IsShowing());
    EXPECT_TRUE(w.Logged("PurchaseCurrencyPanelView.Init(\"Coin\", " + std::to_string(deal(2).CurrentPurchaseCost()) + ")"));
    // The refusal changes nothing: the deal stays open, the coins stay at 100 and the button can
    // be pressed again.
    EXPECT_FALSE(deal(2).Purchased());
    EXPECT_EQ(w.data().UserCoin(), 100);
    EXPECT_EQ(Buttons(2), "P");
}

TEST_F(DailyDeal, AVideoDealIsTakenOnlyWhenTheVideoWasWatched) {
    // "watched" has to be last. It leaves the reveal panel open, and the other outcomes expect
    // that panel to be closed.
    for (const char* outcome : {"closed", "fails", "unavailable", "watched"}) {
        SCOPED_TRACE(outcome);
        // Puts the deal back on offer before every outcome, so each one starts with the video
        // button showing.
        Offer(1, "Energy", 10, "Video", 0);
        const int energy = Energy();
        StoreWorld::ScriptVideo(outcome);
        w.row(1).OnVideoButtonClick();
        w.game.harness.RunFrames(20);
        EXPECT_FALSE(w.row(1).IsWatching());
        const bool watched = std::string(outcome) == "watched";
        EXPECT_EQ(deal(1).Purchased(), watched);
        EXPECT_EQ(Energy(), energy + (watched ? 10 : 0));
        EXPECT_EQ(Buttons(1), watched ? "" : "V") << "the video button is usable again";
        EXPECT_EQ(Revealed(), watched);
    }
}

TEST_F(DailyDeal, ASecondPressWhileTheVideoPlaysIsIgnored) {
    Offer(1, "Energy", 10, "Video", 0);
    const int energy = Energy();
    const int videos = w.data().VideoButtonWatchCount();
    // The answer is held back, so the video is still playing at both presses, and the 40 frames
    // carry the test past its end. One reward and one counted video show that the second press
    // started nothing.
    StoreWorld::ScriptVideo("watched", 30);
    w.row(1).OnVideoButtonClick();
    w.row(1).OnVideoButtonClick();
    EXPECT_TRUE(w.row(1).IsWatching());
    w.game.harness.RunFrames(40);
    EXPECT_EQ(Energy(), energy + 10);
    EXPECT_EQ(w.data().VideoButtonWatchCount(), videos + 1);
}

TEST_F(DailyDeal, ADealReplacedWhileItsVideoPlaysIsNotTakenButTheVideoCounts) {
    // Slot 3 offers food for a video; the day ends during it and the slot's next deal costs gems.
    Offer(3, "Food", 30, "Video", 0);
    // With gems in hand, paying for the new deal would be possible and would show as a lower
    // count.
    w.data().SetUserGem(50);
    const int videos = w.data().VideoButtonWatchCount();
    StoreWorld::ScriptVideo("watched", 30);
    w.row(3).OnVideoButtonClick();
    // Replaces the deal while the row still waits for its video. The row has to compare what it
    // finds at the answer with what was offered at the press: the watched video is counted, but
    // neither the old reward nor the new deal is handed out.
    w.rules->CheckRefreshAllUserDailyDeal(false);
    ASSERT_EQ(deal(3).CurrentPurchaseType(), "Gem");
    w.game.harness.RunFrames(40);
    EXPECT_FALSE(deal(3).Purchased());
    EXPECT_EQ(w.data().UserGem(), 50) << "no price is taken past the gate";
    EXPECT_EQ(w.data().UserFood(), 0);
    EXPECT_EQ(w.data().VideoButtonWatchCount(), videos + 1);
    EXPECT_EQ(w.Warnings("daily deal slot 3 no longer offers the video deal that was watched"), 1);
    EXPECT_FALSE(Revealed());
}

TEST_F(DailyDeal, ACardDealWithoutItsCardShowsNothingToTakeAndARefusedTakeOpensNothing) {
    // Turns slot 2 into a card deal that points to no card.
    deal(2).SetCurrentRewardReferenceId(0);
    // Cleared before the redraw, so the warning counted below comes from this one drawing.
    w.game.harness.Log().Clear();
    w.row(2).Resubscribe();
    kvx::DailyDealElementView& r = w.row(2);
    EXPECT_FALSE(StoreWorld::Shown(r.CardButton));
    EXPECT_FALSE(StoreWorld::Shown(r.CurrencyContainer));
    EXPECT_EQ(StoreWorld::StarsShown(r.CardStarList), 0);
    EXPECT_EQ(Buttons(2), "");
    EXPECT_EQ(w.Warnings("daily deal slot 2: no card 0 to offer"), 1);

    const auto coins = w.data().UserCoin();
    // Called directly because no button is showing; the method has its own check and reports the
    // refusal by returning false.
    EXPECT_FALSE(r.PurchaseUserDailyDeal());
    EXPECT_FALSE(Revealed());
    EXPECT_EQ(w.data().UserCoin(), coins);
    // A taken deal is refused the same way.
    ASSERT_TRUE(w.row(1).PurchaseUserDailyDeal());
    // The successful take opened the reveal. It has to be closed first, or the last check could
    // not tell whether the refused take opened it again.
    w.views().EarnRewardPanelView->Close();
    EXPECT_FALSE(w.row(1).PurchaseUserDailyDeal());
    EXPECT_FALSE(Revealed());
}

TEST_F(DailyDeal, ATakenRowShowsTheNextDealAtOnceARowOnOfferAtTheStoresNextOpening) {
    // The expected icons further down follow from these starting deals, so both are confirmed
    // first.
    ASSERT_EQ(deal(1).CurrentRewardType(), "Coin");
    ASSERT_EQ(deal(3).CurrentRewardType(), "Food");
    w.row(1).OnFreeButtonClick();
    EXPECT_EQ(w.data().UserCoin(), 3000);
    EXPECT_EQ(StoreWorld::SpriteOf(w.row(1).Background), "shop_frame_card_2");
    w.views().EarnRewardPanelView->Close();

    // The refresh sets slot 1 from taken back to on offer, a change its row is notified of. Slot 3
    // was never taken, so its value stays false, no notice goes out, and its row keeps the food
    // icon although the deal is already a new one.
    w.rules->CheckRefreshAllUserDailyDeal(false);
    EXPECT_EQ(StoreWorld::SpriteOf(w.row(1).CurrencyIcon), "icon_energy") << "redrawn through its Purchased notice";
    EXPECT_EQ(Buttons(1), "V");
    EXPECT_EQ(StoreWorld::SpriteOf(w.row(3).CurrencyIcon), "icon_food") << "no notice: still the old deal";

    // Opening the store again draws the existing rows from the current deals, which brings row 3
    // up to date without making new ones.
    w.store().Close();
    w.OpenChestTab();
    EXPECT_EQ(StoreWorld::SpriteOf(w.row(3).CurrencyIcon), "icon_energy");
    EXPECT_EQ(w.row(3).PurchaseCostText->GetText(), "15");
    EXPECT_EQ(w.store().DailyDealElements().size(), 3u) << "the rows are made once";
}

TEST_F(DailyDeal, AnotherTabHidesTheDealsAndTheTimerFollowsTheDaysEnd) {
    EXPECT_TRUE(StoreWorld::Shown(w.store().DailyDealLayout));
    // 5400 s is one full hour with 1800 s, or 30 minutes, left over.
    w.data().SetRemainSecondToNextDay(5400);
    EXPECT_EQ(w.store().DailyDealRemainTimeText->GetText(), "Refresh in: 1h 30m");
    w.store().Init("Coin");
    EXPECT_FALSE(StoreWorld::Shown(w.store().DailyDealLayout));
    w.store().Close();
    // Set after the close, so the text keeping its old value shows that the timer is followed only
    // while the store is open.
    w.data().SetRemainSecondToNextDay(60);
    EXPECT_EQ(w.store().DailyDealRemainTimeText->GetText(), "Refresh in: 1h 30m") << "not followed while closed";
}

}  // namespace
