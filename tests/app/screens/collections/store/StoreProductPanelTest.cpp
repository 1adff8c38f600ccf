// The store panel on the main scene: its tabs (built once, in Order, the 803 lock, an unknown tab), the
// section heights, the top bar and the daily-spin shortcut; the product and chest tiles (their layouts,
// prices and buys, for the shipped products and for products made here), and what a tile does with a
// reward group the configuration check keeps out of the shipped content.
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "framework/Constants.h"
#include "framework/TextFormat.h"
#include "rules/UserService.h"
#include "screens/collections/chests/EarnChestPanelView.h"
#include "screens/collections/store/PurchaseCurrencyPanelView.h"
#include "screens/collections/store/StoreProductChestElementView.h"
#include "screens/collections/store/StoreProductElementView.h"
#include "sdk/StorePurchaseSdk.h"
#include "support/StoreWorld.h"
#include "ui/reveal/EarnRewardPanelView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::StoreWorld;

// Exercises the store panel and its tiles in two ways. Tests of tabs, heights, the top bar and
// scrolling open the panel itself, which builds each tab at its first selection and only shows or
// hides it after that. Tests of single tiles skip the tabs and make a tile straight from a
// product, often a changed copy, then press its handlers. Purchases reach the rules, whose
// balances, counts and log tell what was granted. Because a tab is built once, products have to be
// changed before it is first opened, while later changes show only through subscriptions or a new
// selection.
struct StorePanel : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(w.started); }

    kvx::StoreProductPanelView& store() { return w.store(); }
    // The names of the objects under a section's grid that the panel made (the header left out).
    std::vector<std::string> Made(const engine::Ref<engine::LayoutGroup>& grid) {
        // Names come back in the order of the children, which is the order the grid lays them out,
        // so a comparison also checks the sorting.
        std::vector<std::string> names;
        for (const auto& child : grid->GetGameObject().Children())
            if (child->GetComponent<kvx::StoreProductElementView>() || child->GetComponent<kvx::StoreProductChestElementView>() ||
                child->GetComponent<kvx::DailyDealElementView>())
                names.push_back(child->Name());
        return names;
    }
    // This is the rules' own object, so a change to it is seen by everything that reads the
    // product afterwards. ProductLike is for changes meant for one tile.
    std::shared_ptr<kvx::StoreProduct> Product(int id) { return w.rules->GetStoreProduct(id); }
    // A copy of product `id` (same id, so its purchases are counted) that the test changes.
    std::shared_ptr<kvx::StoreProduct> ProductLike(int id) { return std::make_shared<kvx::StoreProduct>(*Product(id)); }
    // A reward row of the configuration made for the test.
    void AddReward(int group, std::string_view type, int referenceId, float amount) {
        auto reward = std::make_shared<kvx::Reward>();
        // The id is the group times ten plus the row's place: the first row of group 9402 becomes
        // 94021, the second 94022. The size is read before the new row is added. Beyond ten rows
        // the ids would run into those of the next group.
        reward->RewardId = group * 10 + static_cast<int>(w.rules->GetRewardList(group).size()) + 1;
        reward->RewardGroup = group;
        reward->RewardType = std::string(type);
        reward->RewardReferenceId = referenceId;
        reward->RewardAmount = amount;
        w.rules->RewardList().push_back(reward);
    }
    // The tile always goes under the energy grid, whatever the product sells; the grid is only a
    // place to put it and does not affect its layout or price.
    kvx::StoreProductElementView& ProductTile(std::shared_ptr<kvx::StoreProduct> product) {
        kvx::StoreProductElementView* tile =
            store().CreateElementView(std::move(product), store().StoreProductElementTemplate.Get(), store().EnergyElementGrid.Get());
        EXPECT_NE(tile, nullptr);
        return *tile;
    }
    // Made by the panel's own method for chests, so it is set up the same way as a tile of the
    // chest tab.
    kvx::StoreProductChestElementView& ChestTile(std::shared_ptr<kvx::StoreProduct> product) {
        kvx::StoreProductChestElementView* tile = store().CreateChestElementView(std::move(product));
        EXPECT_NE(tile, nullptr);
        return *tile;
    }
    void Run(int frames = 2) { w.game.harness.RunFrames(frames); }
    int Gems() { return w.data().UserGem(); }
    // Purchases are counted by product id, so buying a copy from ProductLike shows up under the
    // original's id.
    int Count(int productId) { return w.rules->GetUserStoreProduct(productId)->PurchaseCount(); }
    bool TopUpShown() { return w.views().PurchaseCurrencyPanelView->IsShowing(); }
    bool RevealShown() { return w.views().EarnRewardPanelView->IsShowing(); }
    bool ChestPanelShown() { return w.views().EarnChestPanelView->IsShowing(); }

    StoreWorld w;
};

// The height is the header's 40 plus 275 for each row begun. Three tiles fill one row and give
// 315, a fourth starts the second and gives 590, and seven need three rows, 865. With no tiles
// only the header's 40 remain.
TEST_F(StorePanel, ASectionIsAHeaderAndARowPerThreeTiles) {
    const std::pair<int, float> cases[] = {{0, 40}, {1, 315}, {3, 315}, {4, 590}, {6, 590}, {7, 865}};
    for (const auto& [tiles, height] : cases) {
        store().UpdateLayoutElementHeight(store().GemLayout.Get(), tiles, 40);
        EXPECT_FLOAT_EQ(store().GemLayout->MinHeight(), height) << tiles << " tiles";
    }
}

TEST_F(StorePanel, ATabIsBuiltOnceInOrderWithEqualOrdersInListOrder) {
    // 303 before 301 and 302, which share an order and keep the list's order.
    Product(302)->Order = 1;
    // The orders are set before the first opening, since the tab is sorted when it is built and
    // not again.
    Product(303)->Order = 0;
    store().Init("Energy");
    Run();
    EXPECT_EQ(Made(store().EnergyElementGrid), (std::vector<std::string>{"Tile303", "Tile301", "Tile302"}));
    // Three tiles fit in a single row: 40 for the header and 275 for the row.
    EXPECT_FLOAT_EQ(store().EnergyLayout->MinHeight(), 315);
    EXPECT_EQ(w.LoggedCount("store: built tab Energy (3 tiles)"), 1);

    // Leaving the tab, coming back, and closing and opening the panel are the three ways in which
    // a second build could be set off.
    store().OnCoinButtonClick();
    store().OnEnergyButtonClick();
    store().Close();
    store().Init("Energy");
    Run();
    EXPECT_EQ(Made(store().EnergyElementGrid).size(), 3u) << "a re-opening creates no tile";
    // The message is written once per build, so a count of one also rules out a rebuild that
    // replaced the tiles and left their number the same.
    EXPECT_EQ(w.LoggedCount("store: built tab Energy"), 1);
    EXPECT_EQ(w.LoggedCount("store: built tab Coin (4 tiles)"), 1);
    EXPECT_EQ(Made(store().CoinElementGrid).size(), 4u);
}

TEST_F(StorePanel, EachSelectionShowsItsTabAndAnUnknownOneNone) {
    store().Init("Gem");
    struct Case {
        const char* tab;
        bool energy, coin, chest, gem;
    };
    // Bundle is no tab of this panel. All its flags are false, so the sections of the tab selected
    // before it must disappear and each plain button must come back.
    for (const Case& c : {Case{"Energy", true, false, false, false}, Case{"Coin", false, true, false, false},
                          Case{"Chest", false, false, true, false}, Case{"Gem", false, false, false, true},
                          Case{"Bundle", false, false, false, false}}) {
        SCOPED_TRACE(c.tab);
        store().SelectStore(c.tab);
        // A tab's plain button and its highlight exclude each other, so the selected tab shows
        // only the highlight.
        EXPECT_EQ(StoreWorld::Shown(store().EnergyButton), !c.energy);
        EXPECT_EQ(StoreWorld::Shown(store().CoinButton), !c.coin);
        EXPECT_EQ(StoreWorld::Shown(store().ChestButton), !c.chest);
        EXPECT_EQ(StoreWorld::Shown(store().GemButton), !c.gem);
        EXPECT_EQ(StoreWorld::Shown(store().EnergyButtonHighlight), c.energy);
        EXPECT_EQ(StoreWorld::Shown(store().CoinButtonHighlight), c.coin);
        EXPECT_EQ(StoreWorld::Shown(store().ChestButtonHighlight), c.chest);
        EXPECT_EQ(StoreWorld::Shown(store().GemButtonHighlight), c.gem);
        EXPECT_EQ(StoreWorld::Shown(store().EnergyLayout), c.energy);
        EXPECT_EQ(StoreWorld::Shown(store().CoinLayout), c.coin);
        EXPECT_EQ(StoreWorld::Shown(store().GemLayout), c.gem);
        EXPECT_EQ(StoreWorld::Shown(store().ChestLayout), c.chest);
        // The chest tab has three sections, for chests, daily deals and special chests, which
        // appear and vanish together as long as nothing is locked.
        EXPECT_EQ(StoreWorld::Shown(store().DailyDealLayout), c.chest);
        EXPECT_EQ(StoreWorld::Shown(store().ChestSpecialLayout), c.chest);
        // Expected on each tab, the chest tab included, because tutorial 803 does not hold the
        // chests back in this world.
        EXPECT_FALSE(StoreWorld::Shown(store().ChestLockedContainer));
        EXPECT_FALSE(StoreWorld::Shown(store().DailySpinButton));
    }
    EXPECT_FALSE(w.game.harness.LogContains("store: built tab Bundle"));
}

TEST_F(StorePanel, ChestsAndDealsWaitForTutorial803AndShowLaterWithoutARebuild) {
    // Set before the opening because the lock is decided when the tab is selected.
    w.rules->GetUserTutorial(803)->SetActionType(std::string(kvx::TutorialActionType::Started));
    w.OpenChestTab();
    EXPECT_TRUE(StoreWorld::Shown(store().ChestLockedContainer));
    EXPECT_FALSE(StoreWorld::Shown(store().ChestLayout));
    EXPECT_FALSE(StoreWorld::Shown(store().DailyDealLayout));
    EXPECT_TRUE(StoreWorld::Shown(store().ChestSpecialLayout)) << "the special chests are not locked";
    // The tiles exist although their section is hidden; the lock affects what is visible and not
    // what is built.
    EXPECT_EQ(Made(store().ChestElementGrid), (std::vector<std::string>{"ChestTile401", "ChestTile402", "ChestTile403"}));
    EXPECT_TRUE(w.Logged("store: built tab Chest (3 chests, 1 special, 3 daily deals)"));

    w.rules->GetUserTutorial(803)->SetActionType(std::string(kvx::TutorialActionType::Finished));
    // Finishing the tutorial does not redraw the tab by itself here. Going to another tab and back
    // makes the panel look at the tutorial again.
    store().OnEnergyButtonClick();
    store().OnChestButtonClick();
    EXPECT_FALSE(StoreWorld::Shown(store().ChestLockedContainer));
    EXPECT_TRUE(StoreWorld::Shown(store().ChestLayout));
    EXPECT_TRUE(StoreWorld::Shown(store().DailyDealLayout));
    EXPECT_EQ(w.LoggedCount("store: built tab Chest"), 1);
    EXPECT_EQ(Made(store().ChestElementGrid).size(), 3u);
}

TEST_F(StorePanel, ASecondChestSelectionRedrawsTheDealRowsAndMakesNone) {
    w.OpenChestTab();
    ASSERT_EQ(store().DailyDealElements().size(), 3u);
    // Slot 1 offers a currency; its amount changes without a notice, so only a resubscription shows it.
    kvx::UserDailyDeal& deal = *w.rules->GetUserDailyDeal(1);
    // A card row would not show the amount in the currency text, so the test stops if the deal is
    // not a currency.
    ASSERT_NE(deal.CurrentRewardType(), "Card");
    deal.SetCurrentRewardAmount(7777);
    store().OnEnergyButtonClick();
    // The tab has only been left so far, so the row must still show the old amount; this shows
    // that the change gave no notice.
    EXPECT_NE(w.row(1).CurrencyAmountText->GetText(), "7,777");
    store().OnChestButtonClick();
    // Selecting the tab again draws the row from the current deal, which is how the silent change
    // gets in.
    EXPECT_EQ(w.row(1).CurrencyAmountText->GetText(), "7,777");
    EXPECT_EQ(Made(store().DailyDealElementGrid), (std::vector<std::string>{"DailyDeal1", "DailyDeal2", "DailyDeal3"}));
}

TEST_F(StorePanel, TheChestTabScrollsWithTheWheelAndADrag) {
    // What a window's mouse feeds: wheel notches and a press moved over the scroll view.
    w.OpenChestTab();
    const std::string view = "MainCanvas/StoreProductPanel/Frame/ScrollView";
    auto* scroll = w.game.harness.Get<engine::ScrollRect>(view);
    ASSERT_NE(scroll, nullptr);
    // A position of 1 is the top of the content and 0 its end, so moving down makes the value
    // smaller.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    // The wheel and the drag need a point on the screen that lies over the view; its centre is
    // worked out from the layout.
    const std::optional<engine::Vec2> middle = engine::ScreenCenterOfPath(w.game.harness.GetPlatform(), view);
    ASSERT_TRUE(middle);
    w.game.harness.Scroll(*middle, {0, -1});
    Run();
    const float afterNotch = scroll->VerticalNormalizedPosition();
    EXPECT_LT(afterNotch, 1) << "a notch down shows what is below";
    // A hundred notches go far past the end. The many frames after it let the view settle back
    // before the position is compared.
    w.game.harness.Scroll(*middle, {0, -100});
    Run(120);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-3) << "back at the end once past it";
    // The pointer moves 300 down in two steps within 0.2 seconds. The content follows it, so what
    // lies above comes into view and the position rises from 0.
    w.game.harness.Drag({*middle, *middle + engine::Vec2{0, -150}, *middle + engine::Vec2{0, -300}}, 0.2);
    Run(60);
    EXPECT_GT(scroll->VerticalNormalizedPosition(), 0) << "a drag down moves back up";
}

TEST_F(StorePanel, TheTopBarFollowsTheBalancesWithTheStackedEnergyWhileOpen) {
    w.data().SetUserCoin(1234567);
    w.data().SetUserEnergy(40);
    w.data().SetStackEnergy(25);
    store().Init("Energy");
    EXPECT_EQ(store().CoinText->GetText(), "1,234,567");
    // The text is the sum of both energies, 40 and 25. Below, each of them is changed alone, to
    // 1000 + 40 and then 50 + 1000, so the text has to follow either one.
    EXPECT_EQ(store().EnergyText->GetText(), "65");
    w.data().SetStackEnergy(1000);
    EXPECT_EQ(store().EnergyText->GetText(), "1,040");
    w.data().SetUserEnergy(50);
    EXPECT_EQ(store().EnergyText->GetText(), "1,050");
    w.data().SetUserGem(2500);
    EXPECT_EQ(store().GemText->GetText(), "2,500");

    // Opened again while open, each change is written once; closed, nothing follows.
    store().Init("Coin");
    // The second Init must drop the earlier subscriptions before it makes new ones; otherwise they
    // would add up here and each change would be written twice.
    EXPECT_EQ(store().DisposableCount(), 6u);
    store().Close();
    w.data().SetUserGem(7);
    // The text keeps the last balance seen while open, which shows that the close ended the
    // subscription.
    EXPECT_EQ(store().GemText->GetText(), "2,500");
}

TEST_F(StorePanel, TheDailySpinShortcutFollowsTheFreeSpinsAndTheDayWhileHidden) {
    // 5400 seconds are the 1h 30m that the countdown text has to show below.
    w.data().SetRemainSecondToNextDay(5400);
    struct Case {
        int freeSpins;
        engine::Vec2 label;
        bool timer;
    };
    // With no free spin the label moves up by 20 to make room for the countdown. A value of -1
    // keeps the label up but shows no countdown, and with two spins left the label sits at 0
    // without one.
    for (const Case& c : {Case{0, {0, 20}, true}, Case{-1, {0, 20}, false}, Case{2, {0, 0}, false}}) {
        SCOPED_TRACE(c.freeSpins);
        w.data().SetDailySpinEnergy(c.freeSpins);
        store().Init("Energy");
        EXPECT_EQ(store().DailySpinTextRect->AnchoredPosition(), c.label);
        EXPECT_EQ(StoreWorld::Shown(store().DailySpinRemainTimeText), c.timer);
        // The shortcut's button stays hidden in each case, yet its label and timer are still kept
        // up to date behind it.
        EXPECT_FALSE(StoreWorld::Shown(store().DailySpinButton));
    }
    EXPECT_EQ(store().DailySpinRemainTimeText->GetText(), "Free spin in 1h 30m");
    // The last round left two spins and no countdown. Going to zero without a new Init must bring
    // the countdown back through the subscription.
    w.data().SetDailySpinEnergy(0);
    EXPECT_TRUE(StoreWorld::Shown(store().DailySpinRemainTimeText)) << "followed while open";
}

TEST_F(StorePanel, TheCloseLetsTimeRunAndShowsTheStars) {
    store().Init("Gem");
    EXPECT_FLOAT_EQ(w.game.TimeScale(), 0);
    // The stars earned are raised without touching the displayed number, so the two differ until
    // the close brings them together.
    w.data().SetUserStar(w.data().UserStar() + 7);
    store().OnCloseButtonClick();
    // The close is given some frames to finish before the panel's state and the time scale are
    // read.
    Run(30);
    EXPECT_FALSE(store().IsShowing());
    EXPECT_FLOAT_EQ(w.game.TimeScale(), 1);
    EXPECT_EQ(w.data().DisplayStar(), w.data().UserStar());
    EXPECT_EQ(w.Sounds("SFX_panel_close"), 1);
}

TEST_F(StorePanel, AMultiplierGroupTakesTheSecondLayoutWithItsDuration) {
    // Group 2501: 100 energy, then 900 seconds of launch energy 5.
    auto product = ProductLike(301);
    // The original 301 stays as it is, because only the copy is pointed at the group with the
    // multiplier.
    product->RewardGroup = 2501;
    kvx::StoreProductElementView& tile = ProductTile(product);
    EXPECT_FALSE(StoreWorld::Shown(tile.Background1));
    EXPECT_TRUE(StoreWorld::Shown(tile.Background2));
    EXPECT_EQ(StoreWorld::SpriteOf(tile.MultiplierIcon), "reward_timesfive");
    // The duration comes from the multiplier's amount, taken as seconds: 900 make 15 minutes.
    EXPECT_EQ(tile.MultiplierDurationText->GetText(), "15m");
    EXPECT_EQ(StoreWorld::SpriteOf(tile.StoreProductIcon2), "shop_301");
    EXPECT_EQ(tile.StoreProductIcon2->Rect().SizeDelta(), (engine::Vec2{150, 110})) << "its native size";
    // The amount shown is that of the energy, the reward that is not a multiplier; the multiplier
    // has its own text above.
    EXPECT_EQ(tile.StoreProductAmountText2->GetText(), "100");
    EXPECT_EQ(tile.StoreProductNameText->GetText(), "Energy Drink");

    // A shipped product without a multiplier serves as the counterpart and takes the first layout.
    kvx::StoreProductElementView& plain = ProductTile(Product(302));
    EXPECT_TRUE(StoreWorld::Shown(plain.Background1));
    EXPECT_FALSE(StoreWorld::Shown(plain.Background2));
    EXPECT_EQ(plain.StoreProductAmountText1->GetText(), "150");
}

TEST_F(StorePanel, PricesReadInTheirCurrencyAndAnOriginalPriceInDollars) {
    auto soft = ProductLike(301);
    // The fraction is cut off and not rounded: 1500.7 reads 1,500 and not 1,501.
    soft->PurchaseCost = 1500.7f;
    soft->OriginalCostSku = "quorvell.coin.3";
    soft->CostDiscount = "50% OFF";
    kvx::StoreProductElementView& softTile = ProductTile(soft);
    EXPECT_EQ(softTile.PurchaseCostText->GetText(), "1,500");
    EXPECT_EQ(StoreWorld::SpriteOf(softTile.PurchaseCurrencyIcon), "icon_gem_outline");
    EXPECT_TRUE(StoreWorld::Shown(softTile.PurchaseButton));
    EXPECT_FALSE(StoreWorld::Shown(softTile.IAPPurchaseButton));
    // The crossed price is taken from the product that the sku names, so it reads in dollars
    // although this tile itself is paid in gems.
    EXPECT_EQ(softTile.OriginalCostText->GetText(), "$9.99 USD");
    EXPECT_EQ(softTile.PercentageText->GetText(), "50% OFF");
    EXPECT_FALSE(StoreWorld::Shown(softTile.DiscountContainer));

    auto real = ProductLike(102);
    // No product has this sku, so there is no price to show and the tile leaves the text alone.
    real->OriginalCostSku = "quorvell.nothing";
    kvx::StoreProductElementView& realTile = ProductTile(real);
    EXPECT_EQ(realTile.IAPPurchaseCostText->GetText(), "$4.99 USD");
    EXPECT_TRUE(StoreWorld::Shown(realTile.IAPPurchaseButton));
    EXPECT_FALSE(StoreWorld::Shown(realTile.PurchaseButton));
    EXPECT_EQ(realTile.OriginalCostText->GetText(), "") << "left as the template has it";
    // The text is cleared by hand so that its return can only come from Resubscribe.
    realTile.IAPPurchaseCostText->SetText("");
    realTile.Resubscribe();
    EXPECT_EQ(realTile.IAPPurchaseCostText->GetText(), "$4.99 USD");
    // A marker in place of the price shows whether Resubscribe writes to a tile that is paid in
    // gems; it must not.
    softTile.PurchaseCostText->SetText("x");
    softTile.Resubscribe();
    EXPECT_EQ(softTile.PurchaseCostText->GetText(), "x") << "nothing for a soft price";
}

TEST_F(StorePanel, ATileKeepsItsTextsWhileABuyGrantsTheGroupOfTheMoment) {
    // Product 101 priced in gems: 5,000 coins with one map unlocked, its override group's with two.
    auto product = ProductLike(101);
    product->PurchaseType = "Gem";
    product->PurchaseCost = 10;
    kvx::StoreProductElementView& tile = ProductTile(product);
    EXPECT_EQ(tile.StoreProductAmountText1->GetText(), "5,000");
    // Unlocked after the tile was made, so the tile still shows the first group's coins while the
    // rules already resolve to the override group.
    w.rules->GetUserMap(2)->SetIsUnlocked(true);
    const auto overrideCoins = static_cast<std::int64_t>(
        w.rules->GetRewardList(w.rules->GetStoreProductRewardGroup(product)).front()->RewardAmount);
    // If the override gave no more than 5,000, the grant could not be told apart from the amount
    // on the tile, so the test stops here.
    ASSERT_GT(overrideCoins, 5000);
    const std::int64_t coins = w.data().UserCoin();
    const int gems = Gems();
    tile.OnPurchaseButtonClick();
    EXPECT_EQ(w.data().UserCoin() - coins, overrideCoins);
    // The price stays at the 10 set on the copy; only the granted group changes with the map.
    EXPECT_EQ(gems - Gems(), 10);
    EXPECT_EQ(Count(101), 1);
    EXPECT_EQ(tile.StoreProductAmountText1->GetText(), "5,000");
    // Frames are run first so that a reveal opened with a delay would be noticed.
    Run();
    EXPECT_FALSE(RevealShown()) << "a soft buy opens no reveal";
    EXPECT_FALSE(ChestPanelShown());
}

TEST_F(StorePanel, APriceThePlayerCannotPayOpensTheTopUpAndChangesNothing) {
    // 15 gems are too few for either price, 20 for the energy and 30 for the chest.
    w.data().SetUserGem(15);
    kvx::StoreProductElementView& tile = ProductTile(Product(301));
    kvx::StoreProductChestElementView& chest = ChestTile(Product(402));
    // Granted energy may go to the player's energy or to the stacked energy, so their sum is
    // compared.
    const int energy = w.data().UserEnergy() + w.data().StackEnergy();
    for (int press = 0; press < 2; ++press) {
        if (press == 0) tile.OnPurchaseButtonClick();
        else chest.OnPurchaseButtonClick();
        EXPECT_TRUE(TopUpShown());
        // Closed after each press so that the second round sees the pop-up opened by the chest
        // tile and not one left over from the first.
        w.views().PurchaseCurrencyPanelView->Close();
    }
    EXPECT_TRUE(w.Logged("PurchaseCurrencyPanelView.Init(\"Gem\", 20)"));
    EXPECT_TRUE(w.Logged("PurchaseCurrencyPanelView.Init(\"Gem\", 30)"));
    EXPECT_EQ(Gems(), 15);
    EXPECT_EQ(w.data().UserEnergy() + w.data().StackEnergy(), energy);
    // Added together, the counts are zero only if neither product was bought, since a count does
    // not go below zero.
    EXPECT_EQ(Count(301) + Count(402), 0);
    EXPECT_FALSE(w.Logged("====== earn chest"));
}

TEST_F(StorePanel, ARealMoneyPressWhileAPurchaseIsUnderWayOnlySounds) {
    kvx::StoreProductElementView& tile = ProductTile(Product(201));
    kvx::StoreProductChestElementView& chest = ChestTile(Product(451));
    // Raised after both tiles were made and before the presses, so only the handlers meet it.
    w.views().IsPurchasing = true;
    tile.OnIAPPurchaseButtonClick();
    chest.OnIAPPurchaseButtonClick();
    Run();
    // One sound for each press: the sound comes before the check that drops the purchase.
    EXPECT_EQ(w.Sounds("SFX_button_general"), 2);
    // Nothing was asked of the purchase library, so the presses were stopped before any request
    // was sent.
    EXPECT_TRUE(sdk::StorePurchaseSdk::Instance().Calls().empty());
    EXPECT_EQ(Count(201) + Count(451), 0);
}

TEST_F(StorePanel, AChestTileOpensItsChestForGemsItsDetailAndThroughTheGrantStep) {
    kvx::StoreProductChestElementView& tile = ChestTile(Product(401));
    EXPECT_EQ(StoreWorld::SpriteOf(tile.ChestIcon), "chest_1");
    EXPECT_EQ(tile.ChestNameText->GetText(), "Wooden Chest");
    EXPECT_EQ(tile.PurchaseCostText->GetText(), "10");

    tile.OnChestButtonClick();
    EXPECT_TRUE(w.chestDetail().IsShowing());
    // The detail shows the chest that the tile found in its reward group, here chest 1.
    EXPECT_EQ(w.chestDetail().ShownChest()->ChestId, 1);
    EXPECT_TRUE(StoreWorld::Shown(w.chestDetail().PurchaseButton));
    EXPECT_EQ(w.Sounds("SFX_panel_open"), 1);
    w.chestDetail().Close();

    // A chest tile keeps the chest it was built with.
    w.rules->GetRewardList(2401).front()->RewardReferenceId = 2;
    // The balance is taken after the group was changed to name chest 2; the buy below must still
    // open chest 1.
    const int gems = Gems();
    tile.OnPurchaseButtonClick();
    EXPECT_TRUE(w.Logged("====== earn chest 1 ======"));
    EXPECT_TRUE(ChestPanelShown());
    // Two moves meet in this balance: the price of 10 goes out and the gems inside chest 1 come
    // in.
    EXPECT_EQ(Gems(), gems - 10 + w.rules->GetChest(1)->RewardGem);
    EXPECT_EQ(Count(401), 1);
    // Closed here so that the panel seen in the next part was opened by that purchase.
    w.views().EarnChestPanelView->Close();

    // Real money: a product whose own group is the one chest has it opened by the grant step; one with more
    // rewards shows the reward panel.
    auto oneChest = ProductLike(401);
    oneChest->PurchaseType = "IAP";
    oneChest->Sku = "quorvell.test.chest";
    // A group of its own keeps the shipped group 2401, changed above, out of this purchase.
    oneChest->RewardGroup = 9401;
    AddReward(9401, "Chest", 3, 1);
    // The copy is also added to the product list under its own sku; it shares the id 401 with the
    // shipped product, and the sku sets the two apart.
    w.rules->StoreProductList().push_back(oneChest);
    ChestTile(oneChest).OnIAPPurchaseButtonClick();
    Run();
    EXPECT_TRUE(w.Logged("====== earn chest 3 ======"));
    EXPECT_TRUE(ChestPanelShown());
    // With one chest as the whole group, the chest panel takes the place of the reward panel, so
    // exactly one of them opens.
    EXPECT_FALSE(RevealShown());
    w.views().EarnChestPanelView->Close();

    auto more = ProductLike(402);
    more->PurchaseType = "IAP";
    more->Sku = "quorvell.test.chest.more";
    more->RewardGroup = 9402;
    AddReward(9402, "Chest", 2, 1);
    // This second row is what makes the difference: chest and gems together no longer count as a
    // single chest, so the reward panel shows them.
    AddReward(9402, "Gem", 0, 15);
    w.rules->StoreProductList().push_back(more);
    kvx::StoreProductChestElementView& moreTile = ChestTile(more);
    // The expected price is formed from the product's cost with the same formatting function, as
    // the copy keeps the cost of 402.
    EXPECT_EQ(moreTile.IAPPurchaseCostText->GetText(), "$" + kvx::FormatGeneral(more->PurchaseCost) + " USD");
    moreTile.OnIAPPurchaseButtonClick();
    Run();
    EXPECT_TRUE(RevealShown());
    // The flag has to be down again after the grant, or each later press for real money would be
    // dropped.
    EXPECT_FALSE(w.views().IsPurchasing);
    EXPECT_EQ(Count(402), 1);
}

// The three tiles the configuration check keeps out of the shipped content.
TEST_F(StorePanel, AChestTileNamingNoChestShowsItsNameAndPriceAndSellsNothing) {
    // Both groups lead to a tile without a chest, for different reasons: the first has no rows at
    // all, the second begins with a reward of another type.
    for (int group : {9990, 2301}) {  // empty; energy first
        SCOPED_TRACE(group);
        auto product = ProductLike(402);
        product->RewardGroup = group;
        kvx::StoreProductChestElementView& tile = ChestTile(product);
        // The message contains the group, so each round finds its own single warning.
        EXPECT_EQ(w.Warnings("store product 402: its reward group " + std::to_string(group) + " names no chest"), 1);
        EXPECT_EQ(tile.ShownChest(), nullptr);
        EXPECT_FALSE(StoreWorld::Shown(tile.ChestIcon));
        // Name and price come from the product, so they are there even when no chest was found.
        EXPECT_EQ(tile.ChestNameText->GetText(), "Silver Chest");
        EXPECT_EQ(tile.PurchaseCostText->GetText(), "30");
        const int gems = Gems();
        // Both presses do nothing: the buy takes no gems and offers no top-up, and the detail
        // stays closed because there is no chest to show.
        tile.OnPurchaseButtonClick();
        tile.OnChestButtonClick();
        EXPECT_FALSE(TopUpShown());
        EXPECT_FALSE(w.chestDetail().IsShowing());
        // The real-money button is tried on a copy of 451, since 402 is priced in gems.
        auto real = ProductLike(451);
        real->RewardGroup = group;
        ChestTile(real).OnIAPPurchaseButtonClick();
        Run();
        EXPECT_TRUE(sdk::StorePurchaseSdk::Instance().Calls().empty());
        EXPECT_EQ(Gems(), gems);
        EXPECT_EQ(Count(402) + Count(451), 0);
        EXPECT_FALSE(ChestPanelShown());
    }
    // Each group gives two refused buys, one for gems and one for real money, which makes four.
    // The press for the detail adds none.
    EXPECT_EQ(w.Warnings("its chest tile names no chest; nothing is bought"), 4);
}

TEST_F(StorePanel, AProductTileOfMultipliersAloneShowsNoAmountAndStillGrantsItsGroup) {
    // The group's only row is a multiplier, so there is no other reward from which the tile could
    // take an amount.
    AddReward(9301, "TimesFive", 0, 600);
    auto product = ProductLike(301);
    product->RewardGroup = 9301;
    kvx::StoreProductElementView& tile = ProductTile(product);
    EXPECT_EQ(w.Warnings("store product 301: its reward group 9301 holds no reward other than a prize multiplier"), 1);
    EXPECT_TRUE(StoreWorld::Shown(tile.Background2));
    EXPECT_EQ(tile.StoreProductAmountText2->GetText(), "");
    EXPECT_EQ(tile.MultiplierDurationText->GetText(), "10m");
    // The time left is read before the buy, because the grant adds to it and does not start from a
    // known value.
    const int before = w.rules->GetUserLaunchEnergyConfig(5)->ActiveRemainTime();
    tile.OnPurchaseButtonClick();
    // The 600 seconds of the TimesFive reward go to the launch energy entry for 5, though the tile
    // could show no amount.
    EXPECT_EQ(w.rules->GetUserLaunchEnergyConfig(5)->ActiveRemainTime() - before, 600);
    EXPECT_EQ(Count(301), 1);
}

TEST_F(StorePanel, TheSpecialSectionShowsOnlyWithTilesThePanelMade) {
    // The type is changed before the tab is first opened, so the build finds no special chest and
    // makes no tile.
    Product(451)->StoreType = "Retired";
    w.OpenChestTab();
    // The header alone already makes the grid non-empty, so the number of children cannot decide
    // whether the section shows; only tiles made by the panel count.
    EXPECT_FALSE(store().ChestSpecialElementGrid->GetGameObject().Children().empty()) << "its header";
    EXPECT_FALSE(StoreWorld::Shown(store().ChestSpecialLayout));
    // No tile means no row, which leaves the header's height of 40 even though the section is
    // hidden.
    EXPECT_FLOAT_EQ(store().ChestSpecialLayout->MinHeight(), 40);
    EXPECT_TRUE(w.Logged("store: built tab Chest (3 chests, 0 special, 3 daily deals)"));
}

}  // namespace
