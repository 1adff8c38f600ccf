// The three pop-ups that offer a way out when something cannot be paid: the top-up offer of a coin or
// gem price (its product, the top bar, its close), the energy pop-up (its texts, its event, its buy) and
// the map-piece offer (its texts and its ledger).
#include "framework/Constants.h"
#include "rules/CurrencyMoves.h"
#include "rules/UserService.h"
#include "screens/collections/store/PurchaseCurrencyPanelView.h"
#include "screens/collections/store/PurchaseEnergyPanelView.h"
#include "screens/collections/store/PurchaseMapPiecePanelView.h"
#include "screens/collections/store/StoreProductElementView.h"
#include "screens/map/panels/UpgradeNodePanelView.h"
#include "support/StoreWorld.h"
#include "ui/ViewManager.h"
#include "ui/overlay/GameOverlayView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::StoreWorld;

// Checks the pop-ups shown when coins, gems, energy or map pieces run short, each opened through
// its own Init in a store world that is new for every test. The currency pop-up makes a product
// tile, and that tile can open the pop-up again for another currency, so Tiles and Run are used
// together to look at it once replaced tiles are gone. Purchases are counted through the rules,
// and the panels react to that count. Balances, the top bar's position, the log and the ledger
// show the result.
struct PurchasePopups : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(w.started); }

    kvx::PurchaseCurrencyPanelView& topUp() { return *w.views().PurchaseCurrencyPanelView; }
    kvx::PurchaseEnergyPanelView& energy() { return *w.views().PurchaseEnergyPanelView; }
    kvx::PurchaseMapPiecePanelView& pieces() { return *w.views().PurchaseMapPiecePanelView; }
    // The bar's height tells whether it is parked or shown, so tests compare this value before and
    // after a step instead of naming a position.
    float BarY() { return w.views().GameOverlayView->TopCurrencyBarRect->AnchoredPosition().y; }
    // The tiles under the pop-up's tile parent that stay past this frame.
    std::vector<kvx::StoreProductElementView*> Tiles() {
        std::vector<kvx::StoreProductElementView*> tiles;
        // A tile that a new offer replaced can still be among the children until its destruction
        // is carried out; counting it would report two offers where one remains.
        for (const auto& child : topUp().ElementParent->GetGameObject().Children())
            if (auto* tile = child->GetComponent<kvx::StoreProductElementView>(); tile && !child->DestroyPending())
                tiles.push_back(tile);
        return tiles;
    }
    void Run(int frames = 2) { w.game.harness.RunFrames(frames); }

    StoreWorld w;
};

// The choice follows the list and needs the whole price from one product. A price of 5000 coins is
// met exactly by 101, while 5001 passes it over for 102; 80 gems are more than the 60 of 201, so
// 202 is offered.
TEST_F(PurchasePopups, ACurrencyPriceOffersTheFirstListedProductGivingTheWholePrice) {
    struct Case {
        const char* type;
        int amount;
        int product;
        const char* title;
    };
    // 101 gives 5000 coins, 102 30000; 201 gives 60 gems, 202 350.
    const Case cases[] = {{"Coin", 5000, 101, "Not enough coins!"}, {"Coin", 5001, 102, "Not enough coins!"},
                          {"Gem", 80, 202, "Not enough gems!"}, {"Gem", 60, 201, "Not enough gems!"}};
    for (const auto& c : cases) {
        topUp().Init(c.type, c.amount);
        Run();
        ASSERT_TRUE(topUp().Product()) << c.type << " " << c.amount;
        EXPECT_EQ(topUp().Product()->StoreProductId, c.product) << c.type << " " << c.amount;
        EXPECT_EQ(topUp().TitleText->GetText(), c.title);
        ASSERT_EQ(Tiles().size(), 1u) << "the earlier tile is gone";
        EXPECT_EQ(Tiles()[0]->Product()->StoreProductId, c.product);
        topUp().Close();
    }
    // Two of the four cases ask for coins and each writes the event once; the gem cases write
    // none.
    EXPECT_EQ(w.LoggedCount("track stats: not_enough_coin_popup "), 2) << "coins only";
}

TEST_F(PurchasePopups, ThePurchaseOfTheOfferClosesItAndTheTopBarFollowsTheStoreAndTheUpgradePanel) {
    auto& overlay = *w.views().GameOverlayView;
    overlay.HideTopCurrencyBar();
    // The parked height is taken right after hiding, as the reference for the later checks.
    const float parked = BarY();
    topUp().Init("Coin", 5000);
    EXPECT_NE(BarY(), parked) << "shown over the map";
    // 101 is the product offered for 5000 coins, so counting its purchase is what closes the
    // pop-up.
    w.rules->UpdatePurchaseCount(101);
    EXPECT_FALSE(topUp().IsShowing());
    EXPECT_EQ(BarY(), parked) << "hidden at the close";
    EXPECT_EQ(topUp().DisposableCount(), 0u);

    w.store().Init("Coin");
    // Hidden again after the store opened, so that any move of the bar from here on comes from the
    // pop-up.
    overlay.HideTopCurrencyBar();
    topUp().Init("Coin", 5000);
    EXPECT_EQ(BarY(), parked) << "the open store keeps its own balances";
    topUp().Close();
    w.store().Close();

    w.views().UpgradeNodePanelView->Show();
    topUp().Init("Coin", 5000);
    // Read while both panels are open; the close must leave the bar at this height, as the upgrade
    // panel still needs it.
    const float shown = BarY();
    topUp().Close();
    EXPECT_EQ(BarY(), shown) << "the upgrade panel keeps the bar";
}

TEST_F(PurchasePopups, NoFittingProductLeavesTheTitleAloneAndTheCloseStillCloses) {
    // A valid offer comes first, so there is a title to keep and a product and tile to clear when
    // the next one finds nothing.
    topUp().Init("Coin", 5000);
    Run();
    // The amount still fits a 32-bit int, whose limit is 2147483647, but no listed coin product
    // gives that much.
    topUp().Init("Coin", 2000000000);
    Run();
    EXPECT_EQ(topUp().TitleText->GetText(), "Not enough coins!");
    EXPECT_FALSE(topUp().Product());
    EXPECT_TRUE(Tiles().empty());
    EXPECT_GE(w.Warnings("PurchaseCurrencyPanelView: no product to offer for Coin 2000000000"), 1);
    topUp().OnCloseButtonClick();
    Run(30);
    EXPECT_FALSE(topUp().IsShowing());
}

TEST_F(PurchasePopups, AGemPricedOfferWithoutTheGemsOffersGemsAndKeepsTheFirstSubscription) {
    // The coin offer made dear in gems: its own buy button opens the gem offer from the tile's handler.
    auto coins = w.rules->GetStoreProduct(101);
    coins->PurchaseType = "Gem";
    coins->PurchaseCost = 80;
    // Spending the whole balance leaves nothing toward the price of 80 gems set above.
    w.rules->SpendGem(w.data().UserGem());
    topUp().Init("Coin", 5000);
    Run();
    ASSERT_EQ(Tiles().size(), 1u);
    // The pressed tile belongs to the offer that its own handler replaces, so the panel is set up
    // again while that handler is still running.
    Tiles()[0]->OnPurchaseButtonClick();
    EXPECT_TRUE(w.Logged("PurchaseCurrencyPanelView.Init(\"Gem\", 80)"));
    EXPECT_EQ(topUp().TitleText->GetText(), "Not enough gems!");
    Run();
    ASSERT_EQ(Tiles().size(), 1u);
    // 80 gems are wanted and 201 gives only 60, so 202 is the first that covers them.
    EXPECT_EQ(Tiles()[0]->Product()->StoreProductId, 202);
    EXPECT_EQ(w.rules->GetUserStoreProduct(101)->PurchaseCount(), 0) << "nothing bought";
    // The pop-up now offers 202 but still listens to 101, the product of its first opening.
    w.rules->UpdatePurchaseCount(101);
    EXPECT_FALSE(topUp().IsShowing()) << "the first offer's purchase still closes";
}

TEST_F(PurchasePopups, TheEnergyPopUpKeepsItsFirstTextsAndCountsLaunchesUpTo9999) {
    auto& stats = *w.rules->UserStats();
    // 9999 is the last launch count that is still reported; 10000 further down is the first that
    // is not.
    stats.SetShootCount(9999);
    energy().Init();
    EXPECT_TRUE(w.Logged("track stats: not_enough_energy_popup 9999"));
    EXPECT_EQ(w.game.TimeScale(), 0.f);
    EXPECT_EQ(energy().StoreProductId(), 501);
    EXPECT_EQ(energy().StoreProductAmountText->GetText(), "+100 Balls");
    EXPECT_EQ(energy().PurchaseCostText->GetText(), "$1.99 USD");
    // A search backwards from position 0 can only match at the very start, so this checks the
    // prefix and leaves the waiting time open.
    EXPECT_EQ(energy().BottomText->GetText().rfind("or wait ", 0), 0u);
    EXPECT_NE(energy().BottomText->GetText().find(" for 1 Balls"), std::string::npos);
    energy().Close();

    // A later opening keeps the first reward, whatever the group now gives.
    w.rules->GetRewardList(2501).front()->RewardAmount = 250;
    stats.SetShootCount(10000);
    energy().Init();
    EXPECT_FALSE(w.Logged("track stats: not_enough_energy_popup 10000"));
    EXPECT_EQ(energy().StoreProductAmountText->GetText(), "+100 Balls");
    energy().Close();
}

TEST_F(PurchasePopups, AnEnergyBuyWhilePurchasingGrantsNothingAndStillCloses) {
    energy().Init();
    // Set after the opening, so only the buy meets a purchase that is under way.
    w.views().IsPurchasing = true;
    const auto energyBefore = w.data().UserEnergy();
    energy().OnPurchaseButtonClick();
    EXPECT_FALSE(energy().IsShowing());
    EXPECT_EQ(w.game.TimeScale(), 1.f);
    // The long wait gives a late grant the time to show up before the count and the energy are
    // compared.
    Run(60);
    EXPECT_EQ(w.rules->GetUserStoreProduct(501)->PurchaseCount(), 0);
    EXPECT_EQ(w.data().UserEnergy(), energyBefore);
    EXPECT_EQ(w.Sounds("SFX_button_general"), 1);
}

TEST_F(PurchasePopups, AMissingRechargeAmountReadsZero) {
    // The assertion makes sure the setting existed, so the zero below comes from its removal and
    // not from a mistyped key.
    ASSERT_TRUE(w.rules->GeneralConfigDict().Remove(std::string(kvx::GeneralConfigKey::EnergyRechargeAmount)));
    energy().Init();
    EXPECT_NE(energy().BottomText->GetText().find(" for 0 Balls"), std::string::npos) << energy().BottomText->GetText();
}

TEST_F(PurchasePopups, MapPiecesShowPlainDigitsAndAreRecordedUnderTheirOwnSource) {
    pieces().Init(0, {});
    EXPECT_EQ(pieces().PurchaseAmountText->GetText(), "0");
    EXPECT_EQ(pieces().PurchaseGemText->GetText(), "0");
    pieces().Close();

    // Enough gems are added first so that the buy goes through instead of ending in an offer.
    w.rules->EarnGem(5000);
    pieces().Init(12, {});
    const int price = w.rules->GetMapPiecePurchaseGem(12);
    // The expected text has no thousands separator, unlike the balances in the store.
    EXPECT_EQ(pieces().PurchaseGemText->GetText(), std::to_string(price));
    const auto sounds = w.Sounds("SFX_button_general");
    pieces().OnPurchaseButtonClick();
    EXPECT_EQ(w.Sounds("SFX_button_general"), sounds) << "no sound of its own";
    // The ledger is signed: the gems paid stand as a negative amount and the 12 pieces received as
    // a positive one, both under the same source.
    EXPECT_EQ(w.rules->CurrencyMoveRecord.Of(kvx::Balance::Gem, kvx::MoveSource::MapPieces), -price);
    EXPECT_EQ(w.rules->CurrencyMoveRecord.Of(kvx::Balance::MapPiece, kvx::MoveSource::MapPieces), 12);
}

}  // namespace
