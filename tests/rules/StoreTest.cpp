// The store catalogue and packs: player rows, lookups, reward groups at the player's progress, the
// not-enough-currency offer, purchase counts and the two timed pack slots with their follow-ups.
#include "RulesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using rulestest::FinishInitialTutorial;
using rulestest::RulesWorld;
using rulestest::Sql;

// Maps 1 to 5 and event map 9; currency products (product 4 has an empty reward group), packs: starters
// 10 (slot 1, owes follow-up 20 when it runs out) and 11 (slot 2), map packs 12 and 13 (one group: map 2,
// price tiers 4.99 and 9.99) and 14 (map 3).
const std::string kStoreSeed = std::string(testing_support::kSmallSeed) + R"(
INSERT INTO map (map_id, require_map_id, require_map_piece_count, event_id) VALUES
  (2, 1, 3, 0), (3, 2, 3, 0), (4, 3, 3, 0), (5, 4, 3, 0), (9, 0, 0, 1);
INSERT INTO store_product (store_product_id, store_type, "order", reward_group, purchase_type, purchase_cost, sku) VALUES
  (1, 'Coin', 1, 100, 'Gem', 10, 'coin.small'), (2, 'Coin', 2, 101, 'Gem', 50, 'coin.large'),
  (3, 'Gem', 1, 102, 'IAP', 4.99, 'gem.small'), (4, 'Coin', 3, 999, 'Gem', 90, 'coin.empty'),
  (10, 'BundlePack', 1, 110, 'IAP', 1.99, 'pack.starter.1'), (11, 'BundlePack', 2, 111, 'IAP', 2.99, 'pack.starter.2'),
  (12, 'BundlePack', 3, 112, 'IAP', 4.99, 'pack.map.2.low'), (13, 'BundlePack', 4, 113, 'IAP', 9.99, 'pack.map.2.high'),
  (14, 'BundlePack', 5, 114, 'IAP', 0.99, 'pack.map.3'), (20, 'FollowUpPack', 1, 120, 'IAP', 4.99, 'pack.follow.up');
INSERT INTO reward (reward_id, reward_group, reward_type, reward_reference_id, reward_amount) VALUES
  (1, 100, 'Coin', 0, 500), (2, 101, 'Coin', 0, 5000), (3, 101, 'Gem', 0, 1), (4, 102, 'Gem', 0, 50);
INSERT INTO store_product_override_reward (store_product_id, unlock_map_count, reward_group) VALUES
  (1, 2, 200), (1, 3, 300), (2, 4, 410), (2, 2, 210), (1, 3, 301);
INSERT INTO bundle_pack_config (store_product_id, pack_type, "order", duration, slot, require_reference_id,
                                highest_purchased_iap_value, follow_up_store_product_id,
                                no_purchase_follow_up_store_product_id) VALUES
  (10, 'Starter', 1, 3600, 1, 0, 0, 0, 20), (11, 'Starter', 1, 7200, 2, 0, 0, 0, 0),
  (12, 'Map', 2, 1800, 1, 2, 4.99, 20, 0), (13, 'Map', 1, 1800, 1, 2, 9.99, 0, 0),
  (14, 'Map', 3, 1800, 1, 3, 0.99, 0, 0);
INSERT INTO event_pack_config ("EventId", slot, store_product_id, require_store_product_id) VALUES
  (5, 1, 12, 0), (6, 1, 13, 0), (5, 2, 14, 12);
)";

// Player map rows for maps 1-5 and event map 9, made (on the first call, before the rules read the rows)
// and linked as the map rules make and link them; maps up to `unlockedMaps` are unlocked, and so is the
// event map, which never counts.
void SetUnlockedMaps(RulesWorld& w, int unlockedMaps) {
    // The insert runs on each call, and OR IGNORE leaves rows that exist as they are, so a test
    // can call this again with another count. The rows have to be in the table before UserMapDict
    // first reads it.
    Sql(w, "INSERT OR IGNORE INTO user_map (map_id) VALUES (1), (2), (3), (4), (5), (9)");
    auto& userMaps = w.rules->UserMapDict();
    EXPECT_EQ(userMaps.Count(), 6u) << "the player map rows were read before they were made";
    for (const auto& [mapId, userMap] : userMaps) {
        userMap->SetMap(w.rules->GetMap(mapId));
        // Each call sets the flag both ways, so a later call can lower the count again. With an
        // argument of 1, two maps are open, but a count that took in map 9 would give product 1
        // group 200 instead of the expected 100.
        userMap->SetIsUnlocked(mapId == 9 || mapId <= unlockedMaps);
    }
}

std::vector<int> ProductIds(const std::vector<std::shared_ptr<kvx::EventPackConfig>>& rows) {
    std::vector<int> ids;
    for (const auto& row : rows) ids.push_back(row->StoreProductId);
    return ids;
}

TEST(StoreProducts, EveryProductGetsOnePlayerRowWrittenAtOnce) {
    RulesWorld w(kStoreSeed);
    Sql(w, "INSERT INTO user_store_product (store_product_id, purchase_count, bundle_shown_count) VALUES (2, 3, 0)");
    w.rules->InitUserStoreProduct();
    w.rules->InitUserStoreProduct();
    // Ten is the number of products in the seed: currency products 1 to 4, bundle packs 10 to 14
    // and the follow-up pack 20. Product 2 had its row already, so nine are made, and the second
    // call adds none.
    EXPECT_EQ(w.rules->UserStoreProductDict().Count(), 10u);
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_store_product"), 10) << "written without a commit";
    EXPECT_EQ(w.rules->GetUserStoreProduct(2)->PurchaseCount(), 3) << "an existing row is kept";
    const auto made = w.rules->GetUserStoreProduct(13);
    EXPECT_EQ(made->PurchaseCount(), 0);
    EXPECT_EQ(made->BundleShownCount(), 0);
    EXPECT_FALSE(made->PendingFollowUp());
    EXPECT_EQ(w.rules->GetUserStoreProduct(99), nullptr);
}

TEST(StoreProducts, LookupsByIdSkuPackAndEvent) {
    RulesWorld w(kStoreSeed);
    EXPECT_EQ(w.rules->GetStoreProduct(3)->Sku, "gem.small");
    EXPECT_EQ(w.rules->GetStoreProduct(99), nullptr);
    EXPECT_EQ(w.rules->GetStoreProductBySku("coin.large")->StoreProductId, 2);
    EXPECT_EQ(w.rules->GetStoreProductBySku("COIN.LARGE"), nullptr) << "exact text";
    EXPECT_EQ(w.rules->GetBundlePackConfig(12)->RequireReferenceId, 2);
    EXPECT_EQ(w.rules->GetBundlePackConfig(1), nullptr) << "not a pack";
    EXPECT_EQ(ProductIds(w.rules->GetEventPackConfig(5)), (std::vector<int>{12, 14}));
    EXPECT_TRUE(w.rules->GetEventPackConfig(7).empty());
}

TEST(StoreProducts, TheRewardGroupFollowsTheUnlockedMaps) {
    RulesWorld w(kStoreSeed);
    SetUnlockedMaps(w, 1);
    EXPECT_EQ(w.rules->GetStoreProductRewardGroup(w.rules->GetStoreProduct(1)), 100) << "one map: the own group";
    struct Case {
        int unlockedMaps, product, group;
    };
    // The seed lists product 2's rows as 4 and then 2, so neither the first nor the last row will
    // do: three maps must pass over the row at 4 and take 210, and four maps must take 410
    // although the row at 2 also fits. For product 1, five maps reach no further than 3, where
    // group 300 comes before 301.
    const Case cases[] = {
        {2, 1, 200}, {3, 1, 300},  // exact rows; the first of two rows for 3
        {5, 1, 300},               // the highest row not above the count
        {3, 2, 210},               // rows at 2 and 4 only
        {4, 2, 410}, {2, 3, 102},  // a product without override rows
    };
    for (const Case& c : cases) {
        SetUnlockedMaps(w, c.unlockedMaps);
        EXPECT_EQ(w.rules->GetStoreProductRewardGroup(w.rules->GetStoreProduct(c.product)), c.group)
            << c.unlockedMaps << " maps, product " << c.product;
    }
}

TEST(StoreProducts, TheNotEnoughCurrencyOfferIsTheFirstProductWhoseFirstRewardCovers) {
    RulesWorld w(kStoreSeed);
    engine::LogCapture log;
    // 100000 is above the 500 and 5000 of products 1 and 2, so the search gets as far as product
    // 4. That product is logged and passed over, and the search ends with null and a second
    // warning.
    EXPECT_EQ(w.rules->GetNotEnoughCurrencyStoreProduct("Coin", 100000), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "store product 4 has no reward in reward group 999"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "no store product suitable for Coin 100000"));
    EXPECT_EQ(w.rules->GetNotEnoughCurrencyStoreProduct("Energy", 1), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "no store product suitable for Energy 1"));
    struct Case {
        const char* currency;
        int amount, product;
    };
    // An amount is covered when the first reward is equal or larger: 500 is met by product 1's
    // 500, while 501 moves on to product 2's 5000. For gems, 50 is met by product 3 and 51 by
    // none, which the case writes as 0.
    for (const Case& c : {Case{"Coin", 500, 1}, Case{"Coin", 501, 2}, Case{"Gem", 50, 3}, Case{"Gem", 51, 0}}) {
        const auto product = w.rules->GetNotEnoughCurrencyStoreProduct(c.currency, c.amount);
        EXPECT_EQ(product ? product->StoreProductId : 0, c.product) << c.currency << " " << c.amount;
    }
}

TEST(StorePurchases, APurchaseIsCountedAndAnUnshownPackCountsAsShownWithItsGroup) {
    RulesWorld w(kStoreSeed);
    w.rules->InitUserStoreProduct();
    engine::LogCapture log;
    int notices = 0;
    const auto product = w.rules->GetUserStoreProduct(1);
    engine::Subscription counted = product->PropertyChanged.Subscribe(
        [&](const tavro::NotifyPropertyChanged&, const tavro::PropertyChangedEventArgs& e) {
            if (e.PropertyName == "PurchaseCount") ++notices;
        });
    w.rules->UpdatePurchaseCount(1);
    EXPECT_EQ(product->PurchaseCount(), 1);
    EXPECT_EQ(notices, 1);
    w.rules->UpdatePurchaseCount(99);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "UpdatePurchaseCount: store product 99 has no player row"));

    w.rules->UpdatePurchaseCount(12);  // a map pack never put into a slot: its whole group counts as shown
    w.rules->UpdatePurchaseCount(10);  // a starter pack: no group
    // The second purchase raises purchase_count to 2 but leaves the shown count at 1, since the
    // pack is no longer unshown. Pack 13 shares map 2 with 12 and counts as shown without being
    // bought; pack 14 belongs to map 3 and stays at 0, as does the other starter, 11.
    w.rules->UpdatePurchaseCount(12);
    w.Commit();
    rulestest::ExpectStored(w, {
                                   {"SELECT purchase_count FROM user_store_product WHERE store_product_id = 1", 1},
                                   {"SELECT purchase_count FROM user_store_product WHERE store_product_id = 12", 2},
                                   {"SELECT bundle_shown_count FROM user_store_product WHERE store_product_id = 12", 1},
                                   {"SELECT bundle_shown_count FROM user_store_product WHERE store_product_id = 13", 1},
                                   {"SELECT bundle_shown_count FROM user_store_product WHERE store_product_id = 14", 0},
                                   {"SELECT bundle_shown_count FROM user_store_product WHERE store_product_id = 10", 1},
                                   {"SELECT bundle_shown_count FROM user_store_product WHERE store_product_id = 11", 0},
                               });
}

TEST(StorePackSlots, NothingFillsASlotBeforeTheInitialTutorialIsFinished) {
    RulesWorld w(kStoreSeed);
    // The player rows are made here so that the unfinished tutorial is what keeps the slots empty,
    // not the skip that a pack without a player row gets.
    w.rules->InitUserStoreProduct();
    w.rules->CheckUpdateNextBundlePackConfig(1);
    w.rules->CheckUpdateNextBundlePackConfig(2);
    const auto& data = w.rules->UserData();
    EXPECT_EQ(data->Pack1StoreProductId(), 0);
    EXPECT_EQ(data->Pack2StoreProductId(), 0);
    EXPECT_EQ(w.rules->GetUserStoreProduct(10)->BundleShownCount(), 0);
}

TEST(StorePackSlots, TheStartersFillBothSlotsAndMapPacksFollowInSlotOne) {
    RulesWorld w(kStoreSeed);
    FinishInitialTutorial(w);
    w.rules->InitUserStoreProduct();
    SetUnlockedMaps(w, 2);
    const auto& data = w.rules->UserData();
    w.rules->CheckUpdateNextBundlePackConfig(1);
    w.rules->CheckUpdateNextBundlePackConfig(2);
    EXPECT_EQ(data->Pack1StoreProductId(), 10);
    EXPECT_EQ(data->Pack1RemainTime(), 3600);
    EXPECT_EQ(data->Pack2StoreProductId(), 11);
    EXPECT_EQ(data->Pack2RemainTime(), 7200);
    EXPECT_EQ(w.rules->GetUserStoreProduct(10)->BundleShownCount(), 1);
    EXPECT_EQ(w.rules->GetUserStoreProduct(11)->BundleShownCount(), 1);

    data->SetPack1RemainTime(5);
    w.rules->CheckUpdateNextBundlePackConfig(1);
    EXPECT_EQ(data->Pack1StoreProductId(), 10) << "an offer still running is kept";

    // Bought while offered: the timer stops, the product stays, and no follow-up is owed.
    w.rules->OnBundlePackPurchased(10);
    EXPECT_EQ(data->Pack1RemainTime(), 0);
    EXPECT_EQ(data->Pack1StoreProductId(), 10);
    EXPECT_EQ(w.rules->GetInitFollowUpPackId(), 0);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT pack_1_remain_time FROM user_data"), 0);

    // The lowest-ordered map pack of an open map; its group is shown with it, so its sibling never follows.
    w.rules->CheckUpdateNextBundlePackConfig(1);
    // Pack 13 has order 1 and pack 12 order 2, so 13 comes first in spite of its higher id. Pack
    // 14 needs map 3, which is closed while two maps are open.
    EXPECT_EQ(data->Pack1StoreProductId(), 13);
    EXPECT_EQ(data->Pack1RemainTime(), 1800);
    EXPECT_EQ(w.rules->GetUserStoreProduct(13)->BundleShownCount(), 1);
    EXPECT_EQ(w.rules->GetUserStoreProduct(12)->BundleShownCount(), 1);
    // A timer of 0 frees the slot, yet no pack qualifies: 12 and 13 both count as shown and 14
    // still waits for map 3.
    data->SetPack1RemainTime(0);
    w.rules->CheckUpdateNextBundlePackConfig(1);
    EXPECT_EQ(data->Pack1StoreProductId(), 13) << "nothing left: the slot keeps its product, timer 0";
    EXPECT_EQ(data->Pack1RemainTime(), 0);
    SetUnlockedMaps(w, 3);
    w.rules->CheckUpdateNextBundlePackConfig(1);
    EXPECT_EQ(data->Pack1StoreProductId(), 14);
}

TEST(StorePackSlots, AMapPackIsOfferedWhenItsPriceTierIsNotBelowTheHighestPricePaid) {
    for (const auto& [highestPaid, offered] : {std::pair{0.0f, 13}, {9.99f, 13}, {10.0f, 0}}) {
        // Each price needs its own world, because an offer marks the whole group as shown and the
        // next price would then find nothing left for map 2.
        RulesWorld w(kStoreSeed);
        FinishInitialTutorial(w);
        w.rules->InitUserStoreProduct();
        SetUnlockedMaps(w, 2);
        w.rules->UserData()->SetPack1StoreProductId(10);  // the starter was offered before
        // The tiers for map 2 are 4.99 and 9.99. With 0 paid both pass and the order picks 13.
        // With 9.99 paid, pack 13 still passes because the tier may equal the price; with 10 paid
        // both tiers are below it and nothing is offered.
        w.rules->UserStats()->SetHighestPurchasedIAPValue(highestPaid);
        w.rules->CheckUpdateNextBundlePackConfig(1);
        // A slot keeps its last product after the timer has ended, so the id alone does not tell
        // whether a pack is on offer; a timer of 0 is read as no offer.
        EXPECT_EQ(w.rules->UserData()->Pack1RemainTime() > 0 ? w.rules->UserData()->Pack1StoreProductId() : 0, offered)
            << highestPaid;
    }
}

TEST(StorePackSlots, ASlotTwoStarterBoughtBeforeItWasShownKeepsSlotTwoEmpty) {
    RulesWorld w(kStoreSeed);
    FinishInitialTutorial(w);
    w.rules->InitUserStoreProduct();
    // Buying an unshown pack counts it as shown, and this keeps the starter from being offered
    // later. The map packs in the seed belong to slot 1, so slot 2 has nothing to move on to.
    w.rules->UpdatePurchaseCount(11);
    w.rules->CheckUpdateNextBundlePackConfig(2);
    EXPECT_EQ(w.rules->UserData()->Pack2StoreProductId(), 0);
    // A starter of slot 1 bought before it was shown: the map packs come at once.
    SetUnlockedMaps(w, 3);
    w.rules->UpdatePurchaseCount(10);
    w.rules->CheckUpdateNextBundlePackConfig(1);
    EXPECT_EQ(w.rules->UserData()->Pack1StoreProductId(), 13);
}

TEST(StorePackSlots, APackThatRunsOutOwesItsFollowUpOnce) {
    // Pack 15 names follow-up product 77, which is not in store_product. InitUserStoreProduct
    // makes rows from the catalogue, so 77 has none and there is no row to note the debt on.
    RulesWorld w(kStoreSeed + R"(
INSERT INTO store_product (store_product_id, store_type, reward_group, purchase_type, sku) VALUES (15, 'BundlePack', 115, 'IAP', 'pack.orphan');
INSERT INTO bundle_pack_config (store_product_id, pack_type, "order", duration, slot, require_reference_id,
                                no_purchase_follow_up_store_product_id) VALUES (15, 'Map', 9, 60, 1, 4, 77);
)");
    w.rules->InitUserStoreProduct();
    engine::LogCapture log;
    w.rules->CheckUpdateNoPurchaseFollowUpPack(11);  // no follow-up
    w.rules->CheckUpdateNoPurchaseFollowUpPack(1);   // no pack
    EXPECT_EQ(w.rules->GetInitFollowUpPackId(), 0);
    w.rules->CheckUpdateNoPurchaseFollowUpPack(15);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "follow-up store product 77 of pack 15 has no player row"));
    // The debt is a flag on the follow-up's own row, product 20, not on pack 10 that ran out. The
    // stored flag has to be checked before GetInitFollowUpPackId, since that call hands out the id
    // and clears it.
    w.rules->CheckUpdateNoPurchaseFollowUpPack(10);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT pending_follow_up FROM user_store_product WHERE store_product_id = 20"), 1);
    EXPECT_EQ(w.rules->GetInitFollowUpPackId(), 20);
    EXPECT_EQ(w.rules->GetInitFollowUpPackId(), 0);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT pending_follow_up FROM user_store_product WHERE store_product_id = 20"), 0);
}

TEST(StorePackSlots, MissingStarterAndPlayerRowsAreSkippedWithALogLine) {
    // Pack 12 has a configuration row but no store_product row, and InitUserStoreProduct is not
    // called, so it has no player row. No Starter pack is seeded for either slot.
    RulesWorld w(std::string(testing_support::kSmallSeed) + R"(
INSERT INTO map (map_id, require_map_id, require_map_piece_count, event_id) VALUES (2, 1, 3, 0);
INSERT INTO bundle_pack_config (store_product_id, pack_type, "order", duration, slot, require_reference_id) VALUES (12, 'Map', 1, 1800, 1, 2);
)");
    FinishInitialTutorial(w);
    SetUnlockedMaps(w, 2);
    engine::LogCapture log;
    w.rules->CheckUpdateNextBundlePackConfig(2);
    w.rules->CheckUpdateNextBundlePackConfig(1);
    w.rules->CheckUpdateNextBundlePackConfig(3);
    // The whole list is compared, so an extra warning or another order fails. Slot 2 ends at the
    // missing starter, as it has no map packs; slot 1 goes on to pack 12 and skips it; slot 3 is
    // refused.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"no Starter pack for pack slot 2", "no Starter pack for pack slot 1",
                                        "pack 12 has no player store product row; it is skipped",
                                        "CheckUpdateNextBundlePackConfig: there is no pack slot 3"}));
    EXPECT_EQ(w.rules->UserData()->Pack1StoreProductId(), 0);
    EXPECT_EQ(w.rules->UserData()->Pack2StoreProductId(), 0);
}

}  // namespace
