// The card-set index and the card-set panel on the map scene: the rows of the index, the two looks of a
// set, the cells, collecting, and what the panel does with a set it cannot show as it is.
#include "screens/collections/cards/CardSetElementView.h"
#include "screens/collections/cards/CardSetIndexMapElementView.h"
#include "screens/collections/cards/CardSetIndexPanelView.h"
#include "screens/collections/cards/CardSetIndexPremiumElementView.h"
#include "screens/collections/cards/CardSetPanelView.h"
#include "ui/reveal/EarnRewardPanelView.h"
#include "support/StoreWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::StoreWorld;

struct CardSets : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(w.started); }
    kvx::CardSetIndexPanelView& index() { return *w.views().CardSetIndexPanelView; }
    kvx::CardSetPanelView& panel() { return *w.views().CardSetPanelView; }
    // Gives `copies` of the first `count` cards of set `set` (the others none).
    void Hold(int set, int count, int copies = 1) {
        int n = 0;
        for (const auto& card : w.rules->GetUserCardList(set)) {
            // Unlocks but never locks again: a card unlocked earlier and now beyond `count` stays
            // unlocked with no copies, which is a different look from a card never owned.
            card->SetIsUnlocked(n < count || card->IsUnlocked());
            card->SetQuantity(n < count ? copies : 0);
            ++n;
        }
    }
    // A number outside the cells, negative ones included, throws instead of reading past the list.
    kvx::CardSetElementView& cell(int k) { return *panel().Elements().at(static_cast<std::size_t>(k)); }
    StoreWorld w;
};

// Opens the index twice on one world, because the second opening must refresh the rows of the
// first instead of building new ones.
TEST_F(CardSets, TheIndexListsPremiumSetsFirstThenAMapRowPerMapBuiltOnce) {
    Hold(11, 6);
    index().Init();
    ASSERT_EQ(index().PremiumElements().size(), 2u);
    EXPECT_EQ(index().PremiumElements()[0]->CardSet->CardSetId, 1);
    EXPECT_EQ(index().PremiumElements()[1]->CardSet->CardSetId, 2);
    ASSERT_EQ(index().MapElements().size(), 5u);
    for (int m = 0; m < 5; ++m) EXPECT_EQ(index().MapElements()[m]->UserMap->MapId(), m + 1);

    // These references are used again after the second opening, which works because the rows are
    // kept.
    kvx::CardSetIndexMapElementView& map1 = *index().MapElements()[0];
    EXPECT_FALSE(StoreWorld::Shown(map1.LockedContainer));
    EXPECT_EQ(map1.CardSetProgressTextList[0]->GetText(), "6/9");
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(StoreWorld::Shown(map1.CardSetButtonList[k]));

    // A locked map's row is filled but has no buttons.
    kvx::CardSetIndexMapElementView& map2 = *index().MapElements()[1];
    EXPECT_TRUE(StoreWorld::Shown(map2.LockedContainer));
    EXPECT_EQ(map2.LockedText->GetText(), "Unlock with Map 2");
    EXPECT_EQ(map2.CardSetNameTextList[0]->GetText(), w.rules->GetOtherText("CardSetName", 21));
    EXPECT_EQ(map2.CardSetProgressTextList[2]->GetText(), "0/9");
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(StoreWorld::Shown(map2.CardSetButtonList[k]));

    // The next opening refreshes: a map unlocked meanwhile loses its lock, the rows stay the same ones.
    index().Close();
    w.rules->GetUserMap(2)->SetIsUnlocked(true);
    // Cards three to six stay unlocked but lose their copies, so the progress falling from 6/9 to
    // 2/9 shows that it counts cards held, not cards unlocked.
    Hold(11, 2);
    index().Init();
    ASSERT_EQ(index().MapElements().size(), 5u);
    EXPECT_EQ(index().MapElements()[1].Get(), &map2);
    EXPECT_FALSE(StoreWorld::Shown(map2.LockedContainer));
    EXPECT_TRUE(StoreWorld::Shown(map2.CardSetButtonList[0]));
    EXPECT_EQ(map1.CardSetProgressTextList[0]->GetText(), "2/9");
}

TEST_F(CardSets, ARowOfOneOrTwoSetsHidesTheOtherButtons) {
    index().Init();
    kvx::CardSetIndexMapElementView& row = *index().MapElements()[0];
    // A copy of the full list, since each round cuts its own and the row is filled anew from that.
    const auto all = row.CardSetList;
    // One set comes first and two second, so the second round also proves that a button hidden
    // before is shown again.
    for (std::size_t sets : {1u, 2u}) {
        SCOPED_TRACE(sets);
        auto list = all;
        list.resize(sets);
        row.Init(row.UserMap, list);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(StoreWorld::Shown(row.CardSetButtonList[k]), k < sets);
    }
}

TEST_F(CardSets, EventMapsHaveNoRow) {
    // Set before the first opening, as the rows are built once. With map 3 made an event map, four
    // of the five rows remain.
    w.rules->GetUserMap(3)->Map()->EventId = 7;
    index().Init();
    ASSERT_EQ(index().MapElements().size(), 4u);
    for (const auto& row : index().MapElements()) EXPECT_NE(row->UserMap->MapId(), 3);
}

// Set 12 is shown twice, with six and then nine cards held, and the second showing has to undo the
// first look completely.
TEST_F(CardSets, ASetShowsItsProgressOrItsCompleteLook) {
    struct Case {
        int held;
        bool complete;
        engine::Vec2 rewardAt;
    };
    // Six of nine gives the progress look with the rewards at -146; nine of nine gives the
    // complete look with them at -115.
    for (const Case& c : {Case{6, false, {0, -146}}, Case{9, true, {0, -115}}}) {
        SCOPED_TRACE(c.held);
        Hold(12, c.held);
        panel().Init(w.rules->GetCardSet(12));
        EXPECT_EQ(panel().RewardGridRect->AnchoredPosition().x, c.rewardAt.x);
        EXPECT_EQ(panel().RewardGridRect->AnchoredPosition().y, c.rewardAt.y);
        EXPECT_EQ(StoreWorld::Shown(panel().CompleteContainer), c.complete);
        EXPECT_EQ(StoreWorld::Shown(panel().ProgressContainer), !c.complete);
        const auto tint = c.complete ? engine::Color{1, 1, 1, 1} : kvx::CardSetPanelView::kProgressRewardTint;
        for (const auto& reward : panel().CardSetRewardList) EXPECT_EQ(reward->GetColor(), tint);
        if (c.complete)
            EXPECT_EQ(panel().CompleteCardSetNameText->GetText(), "Village Folk Complete!");
        else
            EXPECT_EQ(panel().CardSetProgressText->GetText(), "6/9");
        EXPECT_EQ(StoreWorld::SpriteOf(panel().CardSetRewardIconList[0]), "icon_coin");
        EXPECT_EQ(panel().CardSetRewardTextList[0]->GetText(), "5000");
        EXPECT_EQ(StoreWorld::SpriteOf(panel().CardSetRewardIconList[1]), "icon_pet");
        // The set fills two reward places, coins and a pet; the third has nothing to show and is
        // hidden.
        EXPECT_FALSE(StoreWorld::Shown(panel().CardSetRewardList[2]));
        panel().Close();
    }
}

TEST_F(CardSets, CellsShowRarityCopiesAndTheEmptyLook) {
    Hold(12, 9, 2);
    // Cards 1202 and 1203 are in cells 1 and 2. They are changed after Hold, which would otherwise
    // give them copies and unlock them again.
    auto spent = w.rules->GetUserCard(1202);
    spent->SetQuantity(0);
    auto never = w.rules->GetUserCard(1203);
    never->SetQuantity(0);
    never->SetIsUnlocked(false);
    panel().Init(w.rules->GetCardSet(12));
    struct Case {
        int cell;
        const char* frame;
        float stars;
        float starBgs;
    };
    // 1201 has rarity 1, 1209 rarity 5.
    for (const Case& c : {Case{0, "card_frame_small", -3, -7}, Case{8, "card_frame_small_2", -8, -12}}) {
        SCOPED_TRACE(c.cell);
        kvx::CardSetElementView& view = cell(c.cell);
        EXPECT_EQ(StoreWorld::SpriteOf(view.CardFrame), c.frame);
        EXPECT_EQ(view.StarGrid->Spacing(), c.stars);
        EXPECT_EQ(view.StarBgGrid->Spacing(), c.starBgs);
        // The stars are compared with the card's own rarity, so the cell and its data must agree.
        EXPECT_EQ(StoreWorld::StarsShown(view.StarList), view.UserCard->Card()->Rarity);
        EXPECT_EQ(view.QuantityText->GetText(), "x2");
    }
    // Unlocked without copies: the card stays visible in the spent tint and its count is hidden.
    // The cell after it was never unlocked and shows the empty look instead.
    EXPECT_TRUE(StoreWorld::Shown(cell(1).CardContainer));
    EXPECT_FALSE(StoreWorld::Shown(cell(1).QuantityContainer));
    EXPECT_EQ(cell(1).CardIcon->GetColor(), kvx::CardSetElementView::kSpentTint);
    EXPECT_FALSE(StoreWorld::Shown(cell(2).CardContainer));
    EXPECT_TRUE(StoreWorld::Shown(cell(2).NoCardContainer));
}

// Collecting uses up the cards, so the second click on the same panel meets a set that is no
// longer complete.
TEST_F(CardSets, CollectingPaysOnceAndAnIncompleteSetOpensNoReveal) {
    // One copy of each card is enough for a single collection; with two, the second click would
    // pay again.
    Hold(12, 9);
    panel().Init(w.rules->GetCardSet(12));
    const auto coins = w.data().UserCoin();
    panel().OnCollectButtonClick();
    EXPECT_EQ(w.data().UserCoin(), coins + 5000);
    EXPECT_TRUE(w.views().EarnRewardPanelView->IsShowing());
    // The open panel shows the new count without another Init.
    EXPECT_EQ(panel().CardSetProgressText->GetText(), "0/9");
    // Closed so that a reveal seen after the second click could only come from that click.
    w.views().EarnRewardPanelView->Close();
    w.game.harness.RunFrames(2);

    // The set is incomplete now: a second collect pays nothing and shows no reveal.
    panel().OnCollectButtonClick();
    EXPECT_EQ(w.data().UserCoin(), coins + 5000);
    EXPECT_FALSE(w.views().EarnRewardPanelView->IsShowing());
    EXPECT_EQ(w.Warnings("card set 12 could not be collected; no reward is shown"), 1);
}

TEST_F(CardSets, ASetOfOtherThanNineCardsAndNoSet) {
    // A set of eight cards leaves the ninth cell empty, even after a set of nine was shown.
    Hold(12, 9);
    // Fills all nine cells first, so the check on the last one shows that it was cleared and not
    // merely never filled.
    panel().Init(w.rules->GetCardSet(12));
    // Moving the set's last card away leaves eight. The panel must take the cards anew on each
    // Init for this to show.
    w.rules->GetUserCard(1209)->Card()->CardSetId = 13;
    panel().Init(w.rules->GetCardSet(12));
    EXPECT_FALSE(StoreWorld::Shown(cell(8).CardContainer));
    EXPECT_TRUE(StoreWorld::Shown(cell(8).NoCardContainer));
    EXPECT_EQ(cell(8).UserCard, nullptr);
    // A set of ten shows nine and warns.
    w.rules->GetUserCard(1209)->Card()->CardSetId = 12;
    // With 1209 back, this card is the tenth: 10 - 9 = 1 more than the cells can take.
    w.rules->GetUserCard(1301)->Card()->CardSetId = 12;
    panel().Init(w.rules->GetCardSet(12));
    EXPECT_EQ(panel().Elements().size(), 9u);
    EXPECT_EQ(w.Warnings("card set 12 has 1 cards more than the panel's 9 cells"), 1);
    // The panel has to be closed before the next Init, or the check that nothing is shown would
    // meet the old set.
    panel().Close();

    panel().Init(nullptr);
    EXPECT_FALSE(panel().IsShowing());
    EXPECT_EQ(w.Warnings("CardSetPanelView: no card set to show"), 1);
}

TEST_F(CardSets, ClosingTheSetRefreshesTheIndexAndTheShortcutOpensTheChests) {
    // Opened before the cards are given, so its text can reach 4/9 only through the refresh when
    // the set panel closes.
    index().Init();
    Hold(11, 4);
    panel().Init(w.rules->GetCardSet(11));
    panel().Close();
    EXPECT_EQ(index().MapElements()[0]->CardSetProgressTextList[0]->GetText(), "4/9");

    index().OnStoreProductButtonClick();
    // Gives the index time to close and the store time to open before either is checked.
    w.game.harness.RunSeconds(1);
    EXPECT_FALSE(index().IsShowing());
    EXPECT_TRUE(w.store().IsShowing());
    // The log shows the argument the store was opened with, so an opening on another tab would not
    // pass.
    EXPECT_TRUE(w.Logged("StoreProductPanelView.Init(\"Chest\")"));
}

}  // namespace
