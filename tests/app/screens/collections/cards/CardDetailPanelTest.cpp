// The card detail of the map scene: stars, spacing, frame and copies owned, its close taken over the open
// store (its canvas sorts above the main scene's), and a card row without its card.
#include "support/StoreWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::StoreWorld;

// A world that failed to start ends the test in SetUp, so the bodies can use its panels without
// checking them.
struct CardDetail : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(w.started); }
    kvx::CardDetailPanelView& panel() { return w.cardDetail(); }
    StoreWorld w;
};

TEST_F(CardDetail, ItShowsTheCardsRarityFrameAndCopies) {
    struct Case {
        int card;
        int copies;
        int stars;
        float spacing;
        const char* frame;
    };
    // The five-star card has the tighter spacing, -22 against -9, and the second frame. Zero
    // copies must still open the panel and read "You own 0".
    for (const Case& c : {Case{1209, 0, 5, -22, "card_frame_detail_2"}, Case{201, 2, 3, -9, "card_frame_detail"}}) {
        SCOPED_TRACE(c.card);
        auto userCard = w.rules->GetUserCard(c.card);
        ASSERT_TRUE(userCard);
        userCard->SetQuantity(c.copies);
        panel().Init(userCard);
        ASSERT_TRUE(panel().IsShowing());
        EXPECT_EQ(StoreWorld::StarsShown(panel().StarList), c.stars);
        EXPECT_EQ(panel().StarGrid->Spacing(), c.spacing);
        EXPECT_EQ(StoreWorld::SpriteOf(panel().CardFrame), c.frame);
        EXPECT_EQ(StoreWorld::SpriteOf(panel().CardIcon), "card_" + std::to_string(c.card));
        EXPECT_EQ(panel().QuantityText->GetText(), "You own " + std::to_string(c.copies));
        EXPECT_EQ(panel().CardNameText->GetText(), w.rules->GetOtherText("CardName", c.card));
        // Closed at the end of each round, so that IsShowing in the next one proves its own Init
        // opened the panel.
        panel().Close();
    }
}

TEST_F(CardDetail, OpenedFromACardDealItsCloseIsTappedOverTheOpenStore) {
    w.OpenChestTab();
    // The tap below needs a deal that offers a card; with another reward type the rest would test
    // nothing.
    ASSERT_EQ(w.rules->GetUserDailyDeal(2)->CurrentRewardType(), "Card");
    // Tapped by object path, not by calling the click handler, so the tap has to find its target
    // among the open canvases.
    w.game.harness.TapObject(StoreWorld::RowPath(2) + "/Content/CardButton");
    w.game.harness.RunFrames(2);
    ASSERT_TRUE(panel().IsShowing());
    EXPECT_EQ(panel().UserCard->CardId(), w.rules->GetUserDailyDeal(2)->CurrentRewardReferenceId());
    w.game.harness.TapObject("UIRoot/CardDetailPanel/Frame/CloseButton");
    w.game.harness.RunFrames(30);
    EXPECT_FALSE(panel().IsShowing());
    EXPECT_TRUE(w.store().IsShowing()) << "the tap reached the detail, not the store";
}

// Covers both missing halves: a panel without a card row, and a card button without a panel.
TEST_F(CardDetail, ACardRowWithoutItsCardOrAMissingPanelShowsNothing) {
    panel().Init(nullptr);
    EXPECT_FALSE(panel().IsShowing());
    // Without a row there is no id to report, so the warning names card 0.
    EXPECT_EQ(w.Warnings("CardDetailPanelView: card 0 is not one of the player's cards"), 1);

    // With no map scene's panel at hand, the deal's card button does nothing.
    w.OpenChestTab();
    engine::Ref<kvx::CardDetailPanelView> held = w.views().CardDetailPanelView;
    // The reference is taken away for the one click and put back before the check, which needs the
    // panel again.
    w.views().CardDetailPanelView = nullptr;
    w.row(2).OnCardButtonClick();
    w.views().CardDetailPanelView = held;
    EXPECT_FALSE(panel().IsShowing());
}

}  // namespace
