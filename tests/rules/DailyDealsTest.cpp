// Daily deals: the three rows and their cycle, paid and unpaid prices, card deals and their coin prices,
// and claiming a deal once.
#include "RulesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using rulestest::RulesWorld;
using rulestest::Sql;

// A cycle of three positions. Slot 2 is a card deal: rarity 3 (card 301 of map 0) at position 1,
// rarity 5 (no card) at position 2.
const std::string kDealSeed = std::string(testing_support::kSmallSeed) + R"(
INSERT INTO daily_deal (slot, "index", reward_type, reward_reference_id, reward_amount, purchase_type, purchase_cost,
                        paid_purchase_type, paid_purchase_cost) VALUES
  (1, 1, 'Coin', 0, 500, 'Gem', 5, 'Gem', 3), (2, 1, 'Card', 3, 0, 'Coin', 100, 'Gem', 20),
  (3, 1, 'Gem', 0, 10, 'Free', 0, 'Video', 0), (1, 2, 'Energy', 0, 20, 'Coin', 300, 'Coin', 200),
  (2, 2, 'Card', 5, 0, 'Coin', 100, 'Coin', 90), (3, 2, 'Gem', 0, 4, 'Free', 0, 'Free', 0),
  (1, 3, 'Food', 0, 2, 'Video', 0, 'Video', 0), (2, 3, 'Gem', 0, 7, 'Gem', 1, 'Gem', 1),
  (3, 3, 'Gem', 0, 6, 'Free', 0, 'Free', 0);
INSERT INTO card (card_id, card_set_id, map_id, rarity, card_pool_cap, low_rate_group) VALUES (301, 1, 0, 3, 10, 0);
INSERT INTO daily_deal_card_coin_cost (unlock_map_count, card_rarity, coin_cost) VALUES (1, 3, 250), (2, 3, 400);
)";

// A world with map 1 unlocked and the player's card row of card 301, both linked as their rules link
// them, before the deals are made.
struct DealWorld : RulesWorld {
    // The player's rows go in by SQL before the dictionaries are asked for map 1 and card 301, so
    // both entries are there to be linked. Map 1 is the one unlocked map, which makes the card
    // price lookup use a map count of 1.
    DealWorld() : RulesWorld(kDealSeed) {
        Sql(*this, "INSERT INTO user_map (map_id, is_unlocked) VALUES (1, 1)");
        Sql(*this, "INSERT INTO user_card (card_id, quantity, is_unlocked) VALUES (301, 0, 0)");
        rules->UserMapDict().At(1)->SetMap(rules->GetMap(1));
        rules->UserCardDict().At(301)->SetCard(*rules->CardDict().Find(301));
    }
    std::shared_ptr<kvx::UserDailyDeal> Deal(int slot) { return rules->GetUserDailyDeal(slot); }
};

TEST(DailyDeals, ANewPlayerGetsThreeOpenDealsFromTheFirstPosition) {
    DealWorld w;
    // The second call must find the three rows and add none, so making the deals can be repeated
    // without duplicates.
    w.rules->InitUserDailyDeal();
    w.rules->InitUserDailyDeal();
    ASSERT_EQ(w.rules->UserDailyDealList().size(), 3u);
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_daily_deal"), 3) << "written without a commit";
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(w.rules->UserDailyDealList()[slot - 1]->Slot(), slot);
        EXPECT_FALSE(w.Deal(slot)->Purchased()) << slot;
    }
    EXPECT_EQ(w.Deal(1)->CurrentRewardType(), "Coin");
    EXPECT_EQ(w.Deal(1)->CurrentRewardAmount(), 500);
    EXPECT_EQ(w.Deal(1)->CurrentPurchaseType(), "Gem");
    EXPECT_EQ(w.Deal(1)->CurrentPurchaseCost(), 5);
    EXPECT_EQ(w.Deal(3)->CurrentPurchaseType(), "Free");
    EXPECT_EQ(w.Deal(2)->CurrentRewardType(), "Card");
    // The seeded reward_amount of this card deal is 0, yet the deal gives one card.
    EXPECT_EQ(w.Deal(2)->CurrentRewardAmount(), 1);
    EXPECT_EQ(w.rules->UserData()->DailyDealIndex(), 1) << "making the rows does not move the cycle";

    // The seeded reference 3 is a rarity; the deal replaces it with a card of that rarity, here
    // 301.
    EXPECT_EQ(w.Deal(2)->CurrentRewardReferenceId(), 301);
    // The price comes from the row for one unlocked map and rarity 3, which is 250, and not from
    // the seeded cost of 100. A second unlocked map would lead to the 400 row.
    EXPECT_EQ(w.Deal(2)->CurrentPurchaseCost(), 250) << "a coin card deal costs the price of its rarity and maps";
    EXPECT_TRUE(w.rules->CanPurchaseUserDailyDeal(w.Deal(2)));
}

TEST(DailyDeals, TheCycleMovesByOneWrapsAndReopensTakenDeals) {
    for (const auto& [before, after] : {std::pair{1, 2}, {2, 3}, {3, 1}}) {
        DealWorld w;
        w.rules->InitUserDailyDeal();
        // The deals still hold position 1 here; the refresh moves the index and fills them from
        // the new position. From 2 it goes to 3, where slot 3 gives 6 gems; from 3 it wraps to 1
        // and gives 10.
        w.rules->UserData()->SetDailyDealIndex(before);
        w.Deal(3)->SetPurchased(true);
        w.rules->CheckRefreshAllUserDailyDeal(false);
        EXPECT_EQ(w.rules->UserData()->DailyDealIndex(), after) << before;
        EXPECT_EQ(w.Deal(3)->CurrentRewardAmount(), after == 1 ? 10 : after == 2 ? 4 : 6) << before;
        EXPECT_FALSE(w.Deal(3)->Purchased()) << before;
        w.Commit();
        EXPECT_EQ(w.db.Scalar("SELECT daily_deal_index FROM user_data"), after) << before;
        EXPECT_EQ(w.db.Scalar("SELECT purchased FROM user_daily_deal WHERE slot = 3"), 0) << before;
    }
}

TEST(DailyDeals, PaidPricesApplyFromTheNextRefreshAndACardDealWithoutACardCannotBeClaimed) {
    DealWorld w;
    w.rules->InitUserDailyDeal();
    // A recorded purchase value makes the paid prices apply, but a deal holds the price copied at
    // its last refresh, so slot 1 still costs 5 gems.
    w.rules->UserStats()->SetHighestPurchasedIAPValue(4.99f);
    EXPECT_EQ(w.Deal(1)->CurrentPurchaseCost(), 5) << "the current deals keep their prices";
    // Refreshing a single deal fills it again from the current position without moving the cycle:
    // slot 1 stays on position 1 and takes its paid cost of 3 gems.
    w.rules->RefreshUserDailyDeal(w.Deal(1));
    EXPECT_EQ(w.Deal(1)->CurrentPurchaseCost(), 3);

    // Position 2: slot 2 asks for a card of rarity 5, which no card has.
    engine::LogCapture log;
    w.rules->CheckRefreshAllUserDailyDeal(false);
    const auto cardDeal = w.Deal(2);
    // Finding no card leaves the reference at 0 and the deal is still made, so the refusal has to
    // come when the player tries to claim it.
    EXPECT_EQ(cardDeal->CurrentRewardReferenceId(), 0);
    EXPECT_EQ(cardDeal->CurrentPurchaseCost(), 90) << "no coin price for rarity 5: the deal's own (paid) cost";
    EXPECT_TRUE(log.Contains("no daily deal card coin cost for unlock map count "));
    EXPECT_FALSE(w.rules->CanPurchaseUserDailyDeal(cardDeal));
    EXPECT_FALSE(w.rules->PurchaseUserDailyDeal(cardDeal));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "daily deal slot 2 has no card 0 to give"));
    EXPECT_FALSE(cardDeal->Purchased());
}

TEST(DailyDeals, ADealIsClaimedOnceUntilTheNextRefresh) {
    DealWorld w;
    w.rules->InitUserDailyDeal();
    const auto& data = w.rules->UserData();
    const int gems = data->UserGem();
    const std::int64_t coins = data->UserCoin();
    engine::LogCapture log;
    EXPECT_TRUE(w.rules->CanPurchaseUserDailyDeal(w.Deal(3)));
    EXPECT_TRUE(w.rules->PurchaseUserDailyDeal(w.Deal(3)));  // free: 10 gems
    // The 10 gems just claimed cover the 5 this deal costs, so the claim does not depend on how
    // many gems the player started with.
    EXPECT_TRUE(w.rules->PurchaseUserDailyDeal(w.Deal(1)));  // 5 gems for 500 coins
    EXPECT_TRUE(w.Deal(3)->Purchased());
    EXPECT_FALSE(w.Deal(3)->CardRewardIsNew());
    EXPECT_FALSE(w.rules->CanPurchaseUserDailyDeal(w.Deal(3)));
    EXPECT_FALSE(w.rules->PurchaseUserDailyDeal(w.Deal(3)));
    // A repeated claim must be refused before it charges or rewards, which is why the totals below
    // move by one claim of each deal: 5 gems and 500 coins up.
    EXPECT_FALSE(w.rules->PurchaseUserDailyDeal(w.Deal(1)));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "daily deal slot 3 is already purchased"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "daily deal slot 1 is already purchased"));
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_daily_deal WHERE purchased = 1"), 2);

    EXPECT_EQ(data->UserGem(), gems + 10 - 5) << "each deal paid and priced once";
    EXPECT_EQ(data->UserCoin(), coins + 500);
}

TEST(DailyDeals, AGemDealThePlayerCannotPayGivesNothing) {
    DealWorld w;
    w.rules->InitUserDailyDeal();
    const auto& data = w.rules->UserData();
    data->SetUserGem(4);  // deal 1: 5 gems for 500 coins
    const std::int64_t coins = data->UserCoin();
    engine::LogCapture log;
    // The refused payment must stop the claim before the deal is marked and the coins are given,
    // so that a failed claim leaves no partial result.
    EXPECT_FALSE(w.rules->PurchaseUserDailyDeal(w.Deal(1)));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "spend gem amount 5 is above the 4 gems held"));
    EXPECT_FALSE(w.Deal(1)->Purchased());
    EXPECT_EQ(data->UserGem(), 4);
    EXPECT_EQ(data->UserCoin(), coins);
}

TEST(DailyDeals, ACardDealGivesItsCardAndTellsWhetherItWasNew) {
    DealWorld w;
    w.rules->InitUserDailyDeal();
    w.rules->UserData()->SetUserCoin(1000);
    ASSERT_TRUE(w.rules->PurchaseUserDailyDeal(w.Deal(2)));
    EXPECT_TRUE(w.Deal(2)->CardRewardIsNew());
    EXPECT_EQ(w.rules->UserData()->UserCoin(), 750);
    EXPECT_EQ(w.rules->GetUserCard(301)->Quantity(), 1);
    // The refresh reopens the deal at the same position, and 301 is still the only card of rarity
    // 3, so the second claim gives a card the player already holds.
    w.rules->RefreshUserDailyDeal(w.Deal(2));
    ASSERT_TRUE(w.rules->PurchaseUserDailyDeal(w.Deal(2)));
    EXPECT_FALSE(w.Deal(2)->CardRewardIsNew()) << "the card was owned already";
}

TEST(DailyDeals, MissingDealRowsLeaveTheDealsAsTheyAre) {
    RulesWorld w;  // no daily_deal rows
    engine::LogCapture log;
    // Three rows are made even with no deals to fill them from; slot 2 then keeps an empty reward
    // type.
    w.rules->InitUserDailyDeal();
    EXPECT_EQ(w.rules->UserDailyDealList().size(), 3u);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "no daily deal for slot 2 at index 1; the deal stays as it is"));
    EXPECT_EQ(w.rules->GetUserDailyDeal(2)->CurrentRewardType(), "");
    w.rules->CheckRefreshAllUserDailyDeal(false);
    EXPECT_EQ(w.rules->UserData()->DailyDealIndex(), 1) << "an empty cycle stays at its first position";
    // Lookups outside the data answer null, both for a position without a row and for a slot past
    // the third.
    EXPECT_EQ(w.rules->GetDailyDeal(1, 1), nullptr);
    EXPECT_EQ(w.rules->GetUserDailyDeal(4), nullptr);
}

}  // namespace
