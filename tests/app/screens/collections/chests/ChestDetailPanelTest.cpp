// The chest detail on the main scene: its rows, total and extra box for the shipped chests and for chests
// made here, its buy buttons by price kind, and the soft and real-money buys.
#include "screens/collections/chests/EarnChestPanelView.h"
#include "screens/collections/store/PurchaseCurrencyPanelView.h"
#include "screens/collections/store/StoreOffer.h"
#include "support/StoreWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::StoreWorld;

// Puts the chest detail panel on a running store scene and reads its widgets back. Init takes the
// product, the chest to describe and a flag that lets a buy button show; a press then either moves
// gems and opens the chest panel, or starts a real-money purchase. Effects are read from the
// world: gem balance, purchase counts, the currency record, warnings and log lines. The fixture is
// built anew for each test, so balances and counts do not carry over, but the cases inside one
// test share a panel.
struct ChestDetail : ::testing::Test {
    // A fatal failure here keeps the test body from running, so the tests can use the panel and
    // rules without checking the start themselves.
    void SetUp() override { ASSERT_TRUE(w.started); }

    kvx::ChestDetailPanelView& panel() { return w.chestDetail(); }
    // ProductLike dereferences this result unchecked, so the id has to be one the rules know.
    // Tests that change a field go through that copy, which leaves the returned product as it was.
    std::shared_ptr<kvx::StoreProduct> Product(int id) { return w.rules->GetStoreProduct(id); }
    // A copy of product `id` with another price or reward group.
    std::shared_ptr<kvx::StoreProduct> ProductLike(int id) { return std::make_shared<kvx::StoreProduct>(*Product(id)); }
    // The shown rows as (rarity, count text).
    std::vector<std::pair<int, std::string>> Rows() {
        // Hidden rows are skipped and the rest keep the panel's list order, so comparing with an
        // expected list checks order as well as content.
        std::vector<std::pair<int, std::string>> rows;
        for (const auto& row : panel().ChestCardInfoList)
            if (StoreWorld::Shown(row.CardContainer))
                rows.emplace_back(StoreWorld::StarsShown(row.CardStarList), row.CardCountText->GetText());
        return rows;
    }
    int Gems() { return w.data().UserGem(); }

    StoreWorld w;
};

// Rarities 1 to 3 take a guaranteed and a largest count, rarities 4 and 5 one fixed count. Equal
// minimum and maximum values leave nothing extra.
std::shared_ptr<kvx::Chest> MadeChest(int m1Min, int m1Max, int m2Min, int m2Max, int m3Min, int m3Max, int m4, int m5) {
    auto chest = std::make_shared<kvx::Chest>();
    chest->ChestId = 99;
    chest->IconId = 1;
    chest->M1MinCount = m1Min, chest->M1MaxCount = m1Max;
    chest->M2MinCount = m2Min, chest->M2MaxCount = m2Max;
    chest->M3MinCount = m3Min, chest->M3MaxCount = m3Max;
    chest->M4Count = m4, chest->M5Count = m5;
    return chest;
}

TEST_F(ChestDetail, ItsRowsTotalAndExtraBoxFollowTheChest) {
    struct Case {
        const char* what;
        std::shared_ptr<kvx::Chest> chest;
        // Highest rarity first, at most three rows, and no row for a rarity whose guaranteed count
        // is 0.
        std::vector<std::pair<int, std::string>> rows;
        // The sum of the guaranteed counts over the five rarities, shown or not: 2 + 1 + 1 + 1 + 1
        // gives x6 although the three rows add up to 3.
        std::string total;
        // The spread between minimum and maximum: (2 - 1) + (4 - 2) = 3 reads "1 - 3", while a
        // spread of one reads just "1".
        std::string extra;  // empty: no extra box
    };
    const Case cases[] = {
        {"wooden chest 1", w.rules->GetChest(1), {{4, "x1"}}, "x1", "1"},
        {"silver chest 2", w.rules->GetChest(2), {{4, "x2"}, {3, "x1"}}, "x3", "1"},
        {"golden chest 3", w.rules->GetChest(3), {{5, "x1"}, {4, "x2"}, {3, "x2"}}, "x5", "1"},
        {"royal chest 4", w.rules->GetChest(4), {{5, "x2"}, {4, "x3"}, {3, "x2"}}, "x7", ""},
        // Rarities 1 and 2 have no room below three higher rows, but count in the total.
        {"every rarity, fixed counts", MadeChest(2, 2, 1, 1, 1, 1, 1, 1), {{5, "x1"}, {4, "x1"}, {3, "x1"}}, "x6", ""},
        {"low rarities with three extra", MadeChest(1, 2, 2, 4, 0, 0, 0, 0), {{2, "x2"}, {1, "x1"}}, "x3", "1 - 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.chest);
        // The product stays the same for all cases, so the differences in rows and texts come from
        // the chest alone.
        panel().Init(Product(402), c.chest, false);
        ASSERT_TRUE(panel().IsShowing());
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(panel().MinCardCountText->GetText(), c.total);
        EXPECT_EQ(StoreWorld::Shown(panel().BonusContainer), !c.extra.empty());
        if (!c.extra.empty()) {
            EXPECT_EQ(panel().BonusCardCountText->GetText(), c.extra);
        }
        const engine::Vec2 at = panel().MinCardContainerRect->AnchoredPosition();
        // The total sits 30 higher when the extra box shows, and returns to its lower place when a
        // later chest has none.
        EXPECT_EQ(at.y, c.extra.empty() ? -150.0f : -120.0f);
        EXPECT_EQ(at.x, 0.0f);
        // Closing here makes the next case's IsShowing check depend on its own Init.
        panel().Close();
    }
}

TEST_F(ChestDetail, ItsBuyButtonFollowsThePriceKindAndAPackShowsNone) {
    // Product 451 has a real-money price, as the last part of this test shows, so it is the false
    // flag that hides both buttons.
    panel().Init(Product(451), w.rules->GetChest(4), false);
    EXPECT_FALSE(StoreWorld::Shown(panel().PurchaseButton));
    EXPECT_FALSE(StoreWorld::Shown(panel().IAPPurchaseButton));

    auto coins = ProductLike(402);
    coins->PurchaseType = "Coin";
    coins->PurchaseCost = 1500.7f;  // paid and shown cut to 1500
    panel().Init(coins, w.rules->GetChest(2), true);
    EXPECT_TRUE(StoreWorld::Shown(panel().PurchaseButton));
    EXPECT_FALSE(StoreWorld::Shown(panel().IAPPurchaseButton));
    EXPECT_EQ(panel().PurchaseCostText->GetText(), "1,500");
    EXPECT_EQ(StoreWorld::SpriteOf(panel().PurchaseCurrencyIcon), "icon_coin_outline");

    // No Close comes between the two calls, so Init itself has to hide the soft-price button that
    // the coin product left showing.
    panel().Init(Product(451), w.rules->GetChest(4), true);
    EXPECT_FALSE(StoreWorld::Shown(panel().PurchaseButton));
    EXPECT_TRUE(StoreWorld::Shown(panel().IAPPurchaseButton));
    EXPECT_EQ(panel().IAPPurchaseCostText->GetText(), kvx::PriceLabel(*Product(451)));
}

TEST_F(ChestDetail, WithoutAChestItWarnsNamingTheProductAndStaysClosed) {
    panel().Init(Product(602), nullptr, false);
    EXPECT_FALSE(panel().IsShowing());
    EXPECT_EQ(w.Warnings("store product 602 has no chest to describe"), 1);
}

TEST_F(ChestDetail, ASoftBuyTakesThePriceCountsItAndOpensTheChestOnlyWhenPaid) {
    // Too dear: the top-up offer opens and the detail stays.
    w.data().SetUserGem(50);
    panel().Init(Product(403), w.rules->GetChest(3), true);
    panel().OnPurchaseButtonClick();
    EXPECT_TRUE(panel().IsShowing());
    EXPECT_TRUE(w.views().PurchaseCurrencyPanelView->IsShowing());
    EXPECT_EQ(Gems(), 50);
    EXPECT_EQ(w.rules->GetUserStoreProduct(403)->PurchaseCount(), 0);
    w.views().PurchaseCurrencyPanelView->Close();

    // Paid: the popup closes, 30 gems go (the chest's own 10 come back), 402 is counted, chest 2 opens.
    panel().Init(Product(402), w.rules->GetChest(2), true);
    // The record is a running sum, so the store's share is read before the press and compared as a
    // difference: -30 for the price and +10 from the chest make -20.
    const auto storeGems = w.rules->CurrencyMoveRecord.Of(kvx::Balance::Gem, kvx::MoveSource::Store);
    panel().OnPurchaseButtonClick();
    EXPECT_FALSE(panel().IsShowing());
    EXPECT_EQ(Gems(), 50 - 30 + 10);
    EXPECT_EQ(w.rules->CurrencyMoveRecord.Of(kvx::Balance::Gem, kvx::MoveSource::Store) - storeGems, -20);
    EXPECT_EQ(w.rules->GetUserStoreProduct(402)->PurchaseCount(), 1);
    EXPECT_TRUE(w.Logged("====== earn chest 2 ======"));
    EXPECT_TRUE(w.views().EarnChestPanelView->IsShowing());
}

TEST_F(ChestDetail, AProductWhoseGroupIsNotOneChestIsRefusedBeforeAnythingIsSpent) {
    // The copy keeps id 402, so the warning and the purchase count are still looked up under that
    // product.
    auto twoRewards = ProductLike(402);
    twoRewards->RewardGroup = 2701;  // coins, gems and food
    // 50 gems cover the price of 30, so the refusal cannot come from a lack of gems; the top-up
    // panel staying closed confirms it.
    w.data().SetUserGem(50);
    panel().Init(twoRewards, w.rules->GetChest(2), true);
    panel().OnPurchaseButtonClick();
    EXPECT_TRUE(panel().IsShowing());
    EXPECT_FALSE(w.views().PurchaseCurrencyPanelView->IsShowing());
    EXPECT_EQ(Gems(), 50);
    EXPECT_EQ(w.rules->GetUserStoreProduct(402)->PurchaseCount(), 0);
    EXPECT_EQ(w.Warnings("store product 402: its reward group 2701 is not one chest"), 1);
    EXPECT_FALSE(w.Logged("====== earn chest"));
}

TEST_F(ChestDetail, ARealMoneyPressStartsThePurchaseAndOnlySoundsWhileOneIsUnderWay) {
    panel().Init(Product(451), w.rules->GetChest(4), true);
    // Set by hand to stand for a purchase in progress. The press still clicks audibly, but the
    // detail stays open and no start is logged.
    w.views().IsPurchasing = true;
    const long sounds = w.Sounds("SFX_button_general");
    panel().OnIAPPurchaseButtonClick();
    EXPECT_EQ(w.Sounds("SFX_button_general"), sounds + 1);
    EXPECT_TRUE(panel().IsShowing());
    EXPECT_FALSE(w.Logged("purchase started"));

    w.views().IsPurchasing = false;
    panel().OnIAPPurchaseButtonClick();
    EXPECT_FALSE(panel().IsShowing());
    EXPECT_TRUE(w.Logged("purchase started: quorvell.chest.royal"));
    // The start and the closed detail are checked right after the press; the grant, the count and
    // the opened chest only after these frames have given it time to arrive.
    w.game.harness.RunFrames(3);
    EXPECT_TRUE(w.Logged("purchase granted: quorvell.chest.royal (store product 451, reward group 2451: Chest 4 x 1)"));
    EXPECT_TRUE(w.views().EarnChestPanelView->IsShowing());
    EXPECT_EQ(w.rules->GetUserStoreProduct(451)->PurchaseCount(), 1);
}

}  // namespace
