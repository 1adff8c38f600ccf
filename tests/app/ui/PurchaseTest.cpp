// Real-money purchases on the game's own main scene and configuration: a buy through the store's
// stand-in reaches the grant, which counts the product, grants the group (the override of the unlocked
// maps for coin products), reveals what it granted, records the price, commits the progress file at
// once and clears IsPurchasing; a bundle pack's reveal hands on to its follow-up offer or the map's
// popup chain; during the initial tutorial nothing opens on screen but the product is still granted.
#include "screens/collections/chests/EarnChestPanelView.h"
#include "screens/collections/store/FollowUpPackPanelView.h"
#include "screens/collections/store/StoreProductElementView.h"
#include "screens/collections/store/StoreProductPanelView.h"
#include "data/entities/Entities.h"
#include "rules/UserService.h"
#include "sdk/StorePurchaseSdk.h"
#include "support/GameWorld.h"
#include "ui/reveal/EarnRewardPanelView.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::GameWorld;
using Store = sdk::StorePurchaseSdk;

// The game over the map (a returning player, every tutorial finished) or, for a new player, over the
// intro with the initial tutorial still to come.
struct PurchaseWorld {
    explicit PurchaseWorld(bool tutorialsDone = true) : game(tutorialsDone) {
        started = game.StartAndSettle(tutorialsDone ? "Map" : "Intro", tutorialsDone);
        if (started) rules = views().UserService();
    }

    kvx::ViewManager& views() { return game.Views(); }
    kvx::EarnRewardPanelView& reveal() { return *views().EarnRewardPanelView; }
    kvx::EarnChestPanelView& chestPanel() { return *views().EarnChestPanelView; }
    // A buy button's press of `sku` and the stand-in's answer a frame later.
    bool Buy(const std::string& sku) {
        const bool started = views().StartPurchase(sku);
        game.harness.RunFrames(1);
        return started;
    }
    // Waits for the reveal's confirm button and presses it.
    void ConfirmReveal() {
        ASSERT_TRUE(game.harness.RunUntil("the confirm button", [&] { return reveal().ConfirmButton->GetGameObject().ActiveSelf(); }));
        reveal().OnConfirmButtonClick();
    }
    int PurchaseCount(int storeProductId) { return rules->GetUserStoreProduct(storeProductId)->PurchaseCount(); }
    std::vector<std::pair<std::string, float>> Revealed() {
        std::vector<std::pair<std::string, float>> rows;
        for (const auto& reward : reveal().Rewards()) rows.emplace_back(reward->RewardType, reward->RewardAmount);
        return rows;
    }
    bool Logged(std::string_view part) { return game.harness.LogContains(part); }
    bool Warned(std::string_view part) {
        for (const auto& line : game.harness.Log().Lines())
            if (line.level == engine::LogLevel::Warning && line.text.find(part) != std::string::npos) return true;
        return false;
    }
    // One number read from the progress file on disk by a connection of its own.
    std::int64_t OnDisk(const char* sql) {
        sqlite3* db = nullptr;
        std::int64_t value = -1;
        const std::string file = (game.data.Path() / "user.gamedata").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
                value = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return value;
    }

    GameWorld game;
    bool started = false;
    std::shared_ptr<kvx::UserService> rules;
};

TEST(Purchase, EachKindOfProductIsCountedGrantedAndRevealedAsGrantedThenPricedAndIsPurchasingCleared) {
    struct Case {
        const char* sku;
        int storeProductId;
        int unlockedMaps;
        std::int64_t coins, gems;  // granted
        std::vector<std::pair<std::string, float>> revealed;  // the reward panel's rows; empty: the chest panel
        const char* price;  // the price log line, or null
    };
    const std::vector<Case> cases{
        {"quorvell.gem.1", 201, 1, 0, 60, {{"Gem", 60}}, "highest purchased iap value updated: 0.99"},
        // Two maps unlocked: the override group's coins are granted and the same amount is shown.
        {"quorvell.coin.1", 101, 2, 12500, 0, {{"Coin", 12500}}, "highest purchased iap value updated: 0.99"},
        {"quorvell.chest.royal", 451, 1, 0, 50, {}, "highest purchased iap value updated: 2.99"},  // the chest's gems
        // Priced in gems: no price recorded.
        {"quorvell.energy.1", 301, 1, 0, 0, {{"Energy", 50}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        PurchaseWorld w;
        ASSERT_TRUE(w.started);
        for (const auto& [mapId, userMap] : w.rules->UserMapDict()) userMap->SetIsUnlocked(mapId <= c.unlockedMaps);
        const std::int64_t coins = w.rules->UserData()->UserCoin();
        const int gems = w.rules->UserData()->UserGem();
        ASSERT_TRUE(w.Buy(c.sku));
        EXPECT_EQ(Store::Instance().Calls().back(), std::string("purchase ") + c.sku);
        EXPECT_FALSE(w.views().IsPurchasing);
        EXPECT_EQ(w.PurchaseCount(c.storeProductId), 1);
        EXPECT_EQ(w.rules->UserData()->UserCoin() - coins, c.coins);
        EXPECT_EQ(w.rules->UserData()->UserGem() - gems, c.gems);
        // The ledger has all of it as the purchase, also a chest's gems, and nothing under its own sources.
        const kvx::CurrencyMoves& moves = w.rules->CurrencyMoveRecord;
        EXPECT_EQ(moves.Of(kvx::Balance::Coin, kvx::MoveSource::Purchases), c.coins);
        EXPECT_EQ(moves.Of(kvx::Balance::Gem, kvx::MoveSource::Purchases), c.gems);
        for (kvx::Balance balance : kvx::kBalances)
            for (std::string_view source : {kvx::MoveSource::Rewards, kvx::MoveSource::Chests})
                EXPECT_EQ(moves.Of(balance, source), 0) << kvx::BalanceName(balance) << " " << source;
        if (c.revealed.empty()) {
            // A group of one chest: opened at once with map id 0 and shown by the chest panel alone.
            EXPECT_TRUE(w.Logged("====== earn chest 4 ======"));
            EXPECT_TRUE(w.Logged("EarnChestPanelView.Init(info, 0, false, none)"));
            EXPECT_TRUE(w.chestPanel().IsShowing());
            EXPECT_FALSE(w.reveal().IsShowing());
        } else {
            EXPECT_TRUE(w.reveal().IsShowing());
            EXPECT_EQ(w.Revealed(), c.revealed);
            EXPECT_EQ(w.game.TimeScale(), 1.0f) << "only a bundle pack's reveal stops the game";
        }
        if (c.price)
            EXPECT_TRUE(w.Logged(c.price));
        else
            EXPECT_FALSE(w.Logged("highest purchased iap value updated"));
    }
}

TEST(Purchase, TheGrantIsInTheProgressFileAtOnce) {
    PurchaseWorld w;
    ASSERT_TRUE(w.started);
    const int gems = w.rules->UserData()->UserGem();
    ASSERT_TRUE(w.Buy("quorvell.gem.1"));
    EXPECT_EQ(w.OnDisk("SELECT user_gem FROM user_data"), gems + 60);
    EXPECT_EQ(w.OnDisk("SELECT purchase_count FROM user_store_product WHERE store_product_id = 201"), 1);
    EXPECT_EQ(w.OnDisk("SELECT CAST(highest_purchased_iap_value * 100 + 0.5 AS INTEGER) FROM user_stats"), 99);
}

// The store keeps a completed purchase until the game finishes it and delivers it again at the next start:
// after a kill before the grant's commit it is granted then, after a kill between the commit and the
// finish the progress file's record of its transaction has it finished without a second grant.
TEST(Purchase, TheGrantRecordsTheTransactionInItsCommitThenFinishesItAndADeliveryAgainIsGrantedOnlyWhenNotHeld) {
    PurchaseWorld w;
    ASSERT_TRUE(w.started);
    Store& store = Store::Instance();
    std::string id;
    engine::Subscription seen = store.Completed.Subscribe([&](const std::string&, const std::string& transaction) { id = transaction; });
    const int gems = w.rules->UserData()->UserGem();
    ASSERT_TRUE(w.Buy("quorvell.gem.1"));
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(w.OnDisk("SELECT count(*) FROM user_store_transaction"), 1);
    EXPECT_TRUE(store.Unfinished().empty()) << "finished once the grant is in the file";

    w.views().OnPurchaseSuccess("quorvell.gem.1", id);
    EXPECT_TRUE(w.Logged("purchase of quorvell.gem.1 was granted before; the store's transaction is finished without a second grant"));
    EXPECT_EQ(w.rules->UserData()->UserGem() - gems, 60);
    EXPECT_EQ(w.PurchaseCount(201), 1);

    // Kept unfinished by the store at the last start: delivered by the next Open, granted, finished.
    std::ofstream(w.game.data.Path() / Store::kFileName) << R"({"unfinished": [{"id": "0123456789abcdef0123456789abcdef", "sku": "quorvell.gem.1"}]})";
    store.Open(w.game.data.Path());
    w.game.harness.RunFrames(1);
    EXPECT_EQ(w.rules->UserData()->UserGem() - gems, 120);
    EXPECT_EQ(w.PurchaseCount(201), 2);
    EXPECT_EQ(w.OnDisk("SELECT count(*) FROM user_store_transaction"), 2);
    EXPECT_TRUE(store.Unfinished().empty());
    EXPECT_FALSE(w.views().IsPurchasing);
}

TEST(Purchase, ABundlePackIsRevealedPausedAndOffersItsFollowUpOrContinuesThePopupChainButNotDuringTheCardOrPetTutorial) {
    struct Case {
        const char* sku;
        int storeProductId;
        int startedTutorial;  // 0: none
        const char* after;    // logged once the reveal chain has closed, or null for nothing
    };
    for (const Case c : {Case{"quorvell.pack.starter", 601, 0, "FollowUpPackPanelView.Init(701)"},
                         Case{"quorvell.pack.superstarter", 602, 0, "MapPanelView.CheckShowInitPopup()"},
                         Case{"quorvell.pack.starter", 601, 801, nullptr},
                         Case{"quorvell.pack.superstarter", 602, 901, nullptr}}) {
        SCOPED_TRACE(std::string(c.sku) + " with tutorial " + std::to_string(c.startedTutorial));
        PurchaseWorld w;
        ASSERT_TRUE(w.started);
        w.rules->UserData()->SetPack1StoreProductId(601);
        w.rules->UserData()->SetPack1RemainTime(1000);
        w.rules->UserData()->SetPack2StoreProductId(602);
        w.rules->UserData()->SetPack2RemainTime(1000);
        ASSERT_TRUE(w.Buy(c.sku));
        EXPECT_FALSE(w.views().IsPurchasing);
        EXPECT_EQ(w.PurchaseCount(c.storeProductId), 1);
        EXPECT_EQ(c.storeProductId == 601 ? w.rules->UserData()->Pack1RemainTime() : w.rules->UserData()->Pack2RemainTime(), 0)
            << "the pack slot that offered it has ended";
        ASSERT_TRUE(w.reveal().IsShowing());
        EXPECT_EQ(w.reveal().Rewards().size(), 4u);
        EXPECT_EQ(w.game.TimeScale(), 0.0f);
        if (c.startedTutorial) w.rules->GetUserTutorial(c.startedTutorial)->SetActionType("Started");
        w.ConfirmReveal();
        // The super starter pack's chest is opened by the reveal chain and shown before the chain ends.
        if (c.storeProductId == 602) {
            EXPECT_TRUE(w.Logged("====== earn chest 4 ======"));
            ASSERT_TRUE(w.chestPanel().IsShowing());
            ASSERT_TRUE(w.game.harness.RunUntil("the chest panel's confirm button", [&] {
                return w.chestPanel().ConfirmButton->GetGameObject().ActiveSelf();
            }));
            w.chestPanel().OnConfirmButtonClick();
        }
        const bool followUp = w.Logged("FollowUpPackPanelView.Init(");
        const bool popups = w.Logged("MapPanelView.CheckShowInitPopup()");
        if (!c.after) {
            EXPECT_FALSE(followUp || popups);
        } else {
            EXPECT_TRUE(w.Logged(c.after));
            EXPECT_EQ(followUp, c.storeProductId == 601);
            EXPECT_EQ(popups, c.storeProductId == 602);
            if (followUp) {
                EXPECT_EQ(w.views().FollowUpPackPanelView->StoreProductId(), 701);
            }
        }
    }
}

TEST(Purchase, DuringTheInitialTutorialTheProductIsGrantedAndPricedButNothingOpens) {
    PurchaseWorld w(false);
    ASSERT_TRUE(w.started);
    ASSERT_FALSE(w.rules->IsInitTutorialFinished());
    const std::int64_t coins = w.rules->UserData()->UserCoin();
    const int gems = w.rules->UserData()->UserGem();
    const float timeScale = w.game.TimeScale();
    ASSERT_TRUE(w.Buy("quorvell.gem.1"));
    ASSERT_TRUE(w.Buy("quorvell.pack.starter"));
    ASSERT_TRUE(w.Buy("quorvell.chest.royal"));
    EXPECT_EQ(w.rules->UserData()->UserGem() - gems, 60 + 100 + 50) << "the gem product, the pack, the chest";
    EXPECT_EQ(w.rules->UserData()->UserCoin() - coins, 20000);
    EXPECT_TRUE(w.Logged("====== earn chest 4 ======")) << "the chest is opened at once";
    for (int id : {201, 601, 451}) EXPECT_EQ(w.PurchaseCount(id), 1) << id;
    EXPECT_TRUE(w.Logged("highest purchased iap value updated: 2.99"));
    EXPECT_EQ(w.OnDisk("SELECT user_gem FROM user_data"), gems + 210);
    w.game.harness.RunSeconds(3);
    EXPECT_FALSE(w.reveal().IsShowing());
    EXPECT_FALSE(w.chestPanel().IsShowing());
    EXPECT_FALSE(w.Logged("FollowUpPackPanelView.Init("));
    EXPECT_EQ(w.game.TimeScale(), timeScale) << "the pack's reveal did not stop the game";
    EXPECT_FALSE(w.views().IsPurchasing);
}

TEST(Purchase, AnUnknownSkuIsWarnedOfAndChangesNothing) {
    PurchaseWorld w;
    ASSERT_TRUE(w.started);
    const std::int64_t coins = w.rules->UserData()->UserCoin();
    const int gems = w.rules->UserData()->UserGem();
    ASSERT_TRUE(w.Buy("quorvell.gem.404"));
    EXPECT_TRUE(w.Warned("purchase of unknown sku quorvell.gem.404"));
    EXPECT_FALSE(w.views().IsPurchasing);
    EXPECT_EQ(w.rules->UserData()->UserCoin(), coins);
    EXPECT_EQ(w.rules->UserData()->UserGem(), gems);
    for (const auto& product : w.rules->StoreProductList()) EXPECT_EQ(w.PurchaseCount(product->StoreProductId), 0);
    EXPECT_FALSE(w.reveal().IsShowing());
    EXPECT_FALSE(w.Logged("highest purchased iap value updated"));
    EXPECT_TRUE(Store::Instance().Unfinished().empty()) << "finished: nothing could ever be granted for it";
}

TEST(Purchase, APressWhileAPurchaseIsUnderWayIsIgnoredAndAFailedOrCancelledOneGrantsNothing) {
    PurchaseWorld w;
    ASSERT_TRUE(w.started);
    w.views().StoreProductPanelView->Init("Gem");
    auto& tile = w.game.Get<kvx::StoreProductElementView>(
        "MainCanvas/StoreProductPanel/Frame/ScrollView/Content/GemLayout/Tile201");
    const int gems = w.rules->UserData()->UserGem();
    tile.OnIAPPurchaseButtonClick();
    EXPECT_TRUE(w.views().IsPurchasing);
    tile.OnIAPPurchaseButtonClick();
    EXPECT_FALSE(w.views().StartPurchase("quorvell.coin.1"));
    EXPECT_EQ(Store::Instance().Calls(), (std::vector<std::string>{"purchase quorvell.gem.1"}));
    w.game.harness.RunFrames(1);
    EXPECT_EQ(w.rules->UserData()->UserGem() - gems, 60) << "granted once";
    EXPECT_FALSE(w.views().IsPurchasing);

    for (auto outcome : {Store::Outcome::Failed, Store::Outcome::Cancelled}) {
        Store::Instance().Scripted().outcome = outcome;
        tile.OnIAPPurchaseButtonClick();
        EXPECT_TRUE(w.views().IsPurchasing);
        w.game.harness.RunFrames(1);
        EXPECT_FALSE(w.views().IsPurchasing);
    }
    EXPECT_TRUE(w.Warned("purchase of quorvell.gem.1 failed"));
    EXPECT_TRUE(w.Logged("purchase of quorvell.gem.1 cancelled"));
    EXPECT_EQ(w.PurchaseCount(201), 1);
    EXPECT_EQ(w.rules->UserData()->UserGem() - gems, 60);
}

}  // namespace
