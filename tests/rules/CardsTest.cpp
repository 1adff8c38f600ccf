// Cards, card sets and bonus cards: the start-up rows, the draw cycles, pool caps and low-rate groups, the
// map filters of the draws, bonus-card cycles, set completion and collection, and the daily-deal card.
#include "RulesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using rulestest::LinesFrom;
using rulestest::RulesWorld;
using rulestest::ScriptedBytes;
using rulestest::SeededBytes;

// Map 1 (normal, unlocked), 2 (normal, unlocked), 3 (event, unlocked), 4 (normal, locked), and the premium
// sets of map 0. Cards of low-rate group 1 are the player's low-rate cards (the player's group is 1).
std::string CardSeed() {
    // Card 112 is the one card of low-rate group 1, so a low-rate draw succeeds for rarity 1 of
    // map 1 and finds nothing elsewhere. No card has rarity 3. The rarity-4 cards sit one to a
    // map, so a drawn card tells which map it came from. Set 8 shares reward group 50 with set 1
    // but has no cards.
    return std::string(testing_support::kSmallSeed) + R"(
INSERT INTO general_config ("key", "value") VALUES
  ('Rarity1LowRateGroupIndexCount', 4), ('Rarity2LowRateGroupIndexCount', 1), ('Rarity3LowRateGroupIndexCount', 5),
  ('Rarity4LowRateGroupIndexCount', 6), ('Rarity5LowRateGroupIndexCount', 7);
INSERT INTO map (map_id, event_id) VALUES (2, 0), (3, 7), (4, 0);
INSERT INTO card_set (card_set_id, map_id, reward_group) VALUES (1, 1, 50), (2, 1, 0), (3, 1, 0), (8, 1, 50);
INSERT INTO card (card_id, card_set_id, map_id, rarity, card_pool_cap, low_rate_group) VALUES
  (111, 1, 1, 1, 5, 0), (112, 1, 1, 1, 5, 1),
  (121, 2, 1, 2, 1, 0), (122, 2, 1, 2, 1, 0), (123, 2, 1, 2, 2, 0),
  (141, 3, 1, 4, 9, 0), (241, 4, 2, 4, 9, 0), (341, 5, 3, 4, 9, 0), (441, 6, 4, 4, 9, 0), (41, 7, 0, 4, 9, 0),
  (51, 7, 0, 5, 9, 0);
INSERT INTO bonus_card_config (chest_id, m_1_count, no_card_count) VALUES (10, 1, 1);
INSERT INTO reward (reward_id, reward_group, reward_type, reward_reference_id, reward_amount) VALUES (1, 50, 'Pet', 99, 1);
)";
}

// The seeded bytes serve the start-up draws and end with the constructor, so a test that draws
// brings its own byte source. Draws are ordinary until a test moves a reward position.
struct CardWorld : RulesWorld {
    CardWorld() : RulesWorld(CardSeed()) {
        db.Connection().Execute("INSERT INTO user_map (map_id, is_unlocked) VALUES (1, 1), (2, 1), (3, 1), (4, 0)");
        SeededBytes bytes(7);
        rulestest::InitCollection(*rules);
        // Rarity 2 has a cycle of 1, whose single draw is also the low-rate draw. No rarity-2 card
        // is of group 1, so without this call the draws of that rarity would find nothing.
        rulestest::NoLowRateDraws(*rules);
    }
    int Quantity(int cardId) { return rules->GetUserCard(cardId)->Quantity(); }
    void SetQuantity(int cardId, int quantity) { rules->GetUserCard(cardId)->SetQuantity(quantity); }
    // A draw without a fitting card leaves no entry, so the result can be shorter than count.
    std::vector<int> Draw(int count, int rarity, int mapId, bool anyCard) {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i)
            if (auto card = rules->EarnCard(rarity, mapId, anyCard)) ids.push_back(card->Card->CardId);
        return ids;
    }
};

TEST(CardsStartUp, MakesMissingRowsLinksEveryRowAndKeepsStoredCycles) {
    // Plain RulesWorld, because the rows below must be stored before the start-up step reads them;
    // CardWorld would already have run it.
    RulesWorld w(CardSeed());
    auto& c = w.db.Connection();
    c.Execute("INSERT INTO user_card (card_id, quantity, is_unlocked) VALUES (111, 3, 1), (999, 2, 1)");
    c.Execute("INSERT INTO user_card_rarity (rarity, current_index, reward_index) VALUES (1, 2, 3)");
    c.Execute("INSERT INTO user_bonus_card_config (chest_id, m_1_count) VALUES (10, 1)");
    // Rarities 2 to 5 are new: each draws a low-rate position and draws it again when its cycle starts.
    ScriptedBytes bytes({0, 255, 0, 0, 0, 0, 0, 0});
    rulestest::InitCollection(*w.rules);
    // Four new rarities at two bytes make 8, so the used-up script shows that the stored rarity 1
    // drew nothing.
    EXPECT_EQ(bytes.Remaining(), 0u);

    const auto stored = w.rules->GetUserCard(111);
    EXPECT_EQ(stored->Quantity(), 3);
    EXPECT_EQ(stored->Card(), w.rules->GetCard(111));
    EXPECT_EQ(w.rules->GetUserCard(999)->Card(), nullptr) << "a card no longer configured stays unlinked";
    EXPECT_EQ(w.rules->GetUserCard(41)->Card(), w.rules->GetCard(41));
    // 11 cards are configured and 111 is already stored, which leaves 10. The zero conditions keep
    // the stored rows 111 and 999 out of the count.
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_card WHERE quantity = 0 AND is_unlocked = 0 "
                          "AND daily_deal_shown_count = 0"),
              10)
        << "every new row is written at once";
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_card_set WHERE is_completed = 0"), 4);
    EXPECT_EQ(w.rules->GetUserCardSet(8)->CardSet(), w.rules->GetCardSet(8));

    const auto kept = w.rules->GetUserCardRarity(1);
    EXPECT_EQ(kept->CurrentIndex(), 2);
    EXPECT_EQ(kept->RewardIndex(), 3);
    EXPECT_EQ(kept->IndexCount(), 4);
    const auto fresh = w.rules->GetUserCardRarity(2);
    EXPECT_EQ(fresh->IndexCount(), 1);
    // Rarity 2 took the bytes 0 and 255. A cycle of 1 has a single position, so even 255 lands on
    // 1.
    EXPECT_EQ(fresh->RewardIndex(), 1);
    EXPECT_EQ(w.rules->GetUserCardRarity(5)->IndexCount(), 7);
    EXPECT_EQ(w.rules->GetUserCardRarity(5)->RewardIndex(), 1);
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_card_rarity"), 5);

    const auto bonus = w.rules->GetUserBonusCardConfig(10);
    EXPECT_EQ(bonus->M1Count(), 1);
    EXPECT_EQ(bonus->BonusCardConfig(), w.rules->GetBonusCardConfig(10));
    EXPECT_EQ(w.rules->GetUserBonusCardConfig(11), nullptr);

    // A second start links again and makes nothing new.
    SeededBytes more(1);
    rulestest::InitCollection(*w.rules);
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_card"), 12);
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_card_rarity"), 5);
}

TEST(CardsDraw, LowRateCardsComeAtTheCyclesRewardDrawOnly) {
    struct Case {
        int indexCount;
        int rewardIndex;
        std::vector<int> expected;  // rarity-1 draws of map 1: 111 ordinary, 112 the player's low-rate card
    };
    // Positions count from 1. With 4 and 3, draws 1, 2 and 4 are ordinary and give 111, while draw
    // 3 gives 112. A cycle of 1 restarts at every draw and can only draw position 1 again, so all
    // three draws are low-rate.
    const std::vector<Case> cases{
        {4, 3, {111, 111, 112, 111}},
        {1, 1, {112, 112, 112}},
    };
    for (const auto& test : cases) {
        CardWorld w;
        const auto cycle = w.rules->GetUserCardRarity(1);
        cycle->SetIndexCount(test.indexCount);
        cycle->SetRewardIndex(test.rewardIndex);
        SeededBytes bytes(3);
        engine::LogCapture log;
        EXPECT_EQ(w.Draw(static_cast<int>(test.expected.size()), 1, 1, false), test.expected) << test.indexCount;
        EXPECT_EQ(log.Count("pending earn card for rarity 1, map id 1, low rate group 1"),
                  static_cast<std::size_t>(std::count(test.expected.begin(), test.expected.end(), 112)));
        // The cycle restarted with its last draw.
        EXPECT_EQ(cycle->CurrentIndex(), 0);
        EXPECT_GE(cycle->RewardIndex(), 1);
        EXPECT_LE(cycle->RewardIndex(), test.indexCount);
    }
}

TEST(CardsDraw, ANewCycleDrawsItsRewardPositionAfterTheLastDraw) {
    CardWorld w;
    const auto cycle = w.rules->GetUserCardRarity(1);
    cycle->SetIndexCount(4);
    cycle->SetRewardIndex(4);
    // Draws 1-3 pick (one candidate each); draw 4 is low-rate, restarts the cycle (byte 0 -> position 1)
    // and picks.
    ScriptedBytes bytes({9, 9, 9, 0, 9});
    // Draw 4 is both the reward draw and the end of the cycle. Whether it is low-rate has to be
    // settled with the old position 4; measured against the new position 1 it would be ordinary
    // and give 111.
    EXPECT_EQ(w.Draw(4, 1, 1, false), (std::vector<int>{111, 111, 111, 112}));
    EXPECT_EQ(cycle->RewardIndex(), 1);
    EXPECT_EQ(bytes.Remaining(), 0u);
}

TEST(CardsDraw, CardsBelowTheirPoolCapArePreferred) {
    CardWorld w;
    w.SetQuantity(121, 1);  // at its cap of 1
    w.SetQuantity(122, 1);  // at its cap of 1
    SeededBytes bytes(11);
    EXPECT_EQ(w.Draw(2, 2, 1, false), (std::vector<int>{123, 123})) << "only 123 is below its cap of 2";
    std::set<int> later;
    // The two draws above took 123 from 0 to 2, so all three cards are now full. A cap steers the
    // choice but does not stop a card from growing past it.
    for (int id : w.Draw(40, 2, 1, false)) later.insert(id);
    EXPECT_EQ(later, (std::set<int>{121, 122, 123})) << "all at their caps: every card is a candidate again";
}

TEST(CardsDraw, TheFirstCopyUnlocksTheCardAndLaterCopiesAddOnly) {
    CardWorld w;
    SeededBytes bytes(5);
    const auto first = w.rules->EarnCard(4, 1, false);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->Card, w.rules->GetCard(141));
    EXPECT_TRUE(first->IsNew);
    EXPECT_FALSE(w.rules->EarnCard(4, 1, false)->IsNew);
    EXPECT_EQ(w.Quantity(141), 2);

    // A known card given by a deal: its copies at once, unlocked once.
    const auto deal = w.rules->EarnCard(w.rules->GetUserCard(241), 2);
    EXPECT_TRUE(deal->IsNew);
    EXPECT_FALSE(w.rules->EarnCard(w.rules->GetUserCard(241), 1)->IsNew);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT quantity FROM user_card WHERE card_id = 141 AND is_unlocked = 1"), 2);
    EXPECT_EQ(w.db.Scalar("SELECT quantity FROM user_card WHERE card_id = 241 AND is_unlocked = 1"), 3);
    EXPECT_EQ(w.db.Scalar("SELECT current_index FROM user_card_rarity WHERE rarity = 4"), 2);

    engine::LogCapture log;
    auto unlinked = std::make_shared<kvx::UserCard>();
    // The row gets an id but no link to a card, like a stored row whose card is no longer
    // configured. It is refused before its count changes. A null pointer is refused the same way
    // and logged as card 0.
    unlinked->SetCardId(999);
    EXPECT_FALSE(w.rules->EarnCard(unlinked, 1).has_value());
    EXPECT_FALSE(w.rules->EarnCard(nullptr, 1).has_value());
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "earn card: the player card 999 has no card"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "earn card: the player card 0 has no card"));
    EXPECT_EQ(unlinked->Quantity(), 0);
}

TEST(CardsDraw, AnyMapDrawsTakeUnlockedNormalMapsAndThePremiumSets) {
    CardWorld w;
    SeededBytes bytes(21);
    std::set<int> drawn;
    // With anyCard set the map id plays no part: 9 is none of the maps listed here. Three fitting
    // cards with a cap of 9 are full after 27 draws, and cards below their cap go first, so all
    // three must turn up within 60 draws whatever the seed.
    for (int id : w.Draw(60, 4, 9, true)) drawn.insert(id);
    EXPECT_EQ(drawn, (std::set<int>{141, 241, 41})) << "not the event map 3, not the locked map 4";
    std::set<int> mapBound;
    for (int id : w.Draw(5, 4, 0, false)) mapBound.insert(id);
    EXPECT_EQ(mapBound, std::set<int>{41}) << "map 0 means the premium sets";

    // The daily deals also offer the cards of unlocked event maps.
    std::set<int> offered;
    // Card 341 of the unlocked event map joins the offer, while 441 of the locked map 4 stays out
    // here too. The result is a configured card, not a player card.
    for (int i = 0; i < 60; ++i) offered.insert(w.rules->GetDailyDealCard(4)->CardId);
    EXPECT_EQ(offered, (std::set<int>{141, 241, 341, 41}));
    engine::LogCapture log;
    EXPECT_EQ(w.rules->GetDailyDealCard(3), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "cannot find daily deal card with rarity 3"));
}

TEST(CardsDraw, ADrawWithoutAFittingCardGivesNoneAndNamesTheGap) {
    struct Case {
        int rarity;
        int mapId;
        bool anyCard;
        bool lowRate;
        const char* warning;
    };
    // The warning leaves out the map when any map will do. In the low-rate rows cards of the
    // rarity do exist, 141 and 51, but they are of group 0, and an ordinary card does not stand in
    // for a low-rate one.
    const std::vector<Case> cases{
        {3, 1, false, false, "no card found for rarity 3, map id 1, low rate group not 1"},
        {4, 1, false, true, "no card found for rarity 4, map id 1, low rate group 1"},
        {3, 1, true, false, "no card found for rarity 3, low rate group not 1"},
        {5, 1, true, true, "no card found for rarity 5, low rate group 1"},
    };
    for (const auto& test : cases) {
        CardWorld w;
        const auto cycle = w.rules->GetUserCardRarity(test.rarity);
        if (test.lowRate) cycle->SetRewardIndex(1);
        // The script is empty because a draw without candidates has nothing to pick and must take
        // no byte.
        ScriptedBytes none({});
        engine::LogCapture log;
        EXPECT_FALSE(w.rules->EarnCard(test.rarity, test.mapId, test.anyCard).has_value()) << test.warning;
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, test.warning)) << test.warning;
        EXPECT_EQ(cycle->CurrentIndex(), 1) << "the cycle has moved all the same";
    }

    CardWorld w;
    ScriptedBytes none({});
    engine::LogCapture log;
    EXPECT_FALSE(w.rules->EarnCard(6, 1, false).has_value());
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "no card draw cycle for rarity 6"));
}

TEST(CardsBonus, ACycleGivesEachOpenOutcomeThenStartsOverWithAnyOfTheSix) {
    CardWorld w;
    // Chest 10 is configured with one rarity-1 outcome and one without a card, so a cycle lasts
    // two bonuses. An outcome stays open while its count in this row is below the configured one.
    const auto row = w.rules->GetUserBonusCardConfig(10);
    // Bonus 1: outcomes 1 and 6 open, values 255 and 0: no card. Bonus 2: only outcome 1 left, then the
    // rarity-1 draw of map 1 (one candidate).
    ScriptedBytes bytes({255, 0, 7, 7, 200, 7});
    // Both open outcomes get a byte and the lower one wins: 0 for outcome 6 beats 255 for outcome
    // 1.
    EXPECT_FALSE(w.rules->EarnBonusCard(row, 1).has_value());
    EXPECT_EQ(row->NoCardCount(), 1);
    const auto second = w.rules->EarnBonusCard(row, 1);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->Card->CardId, 111);
    EXPECT_EQ(row->M1Count(), 1);
    // Bonus 3: the cycle is over; Range(1, 6) with byte 200 gives outcome 5, a rarity-5 card of any map,
    // which was configured 0 times.
    const auto third = w.rules->EarnBonusCard(row, 1);
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->Card->CardId, 51);
    // The finished cycle is cleared by the bonus that follows it, before the new outcome is
    // counted. So the old counts are 0 while outcome 5 already stands at 1.
    EXPECT_EQ(row->M1Count(), 0);
    EXPECT_EQ(row->NoCardCount(), 0);
    EXPECT_EQ(row->A5Count(), 1);
    EXPECT_EQ(bytes.Remaining(), 0u);
    w.Commit();
    // Two columns in one number: 1 + 10 * 0 = 1, while a rarity-1 count left over would make it
    // 11.
    EXPECT_EQ(w.db.Scalar("SELECT a_5_count + 10 * m_1_count FROM user_bonus_card_config WHERE chest_id = 10"), 1);

    auto unlinked = std::make_shared<kvx::UserBonusCardConfig>();
    EXPECT_FALSE(w.rules->EarnBonusCard(unlinked, 1).has_value());
    EXPECT_FALSE(w.rules->EarnBonusCard(nullptr, 1).has_value());
}

TEST(CardSets, CompletionIsMarkedOnceAndEachCollectTakesOneCopyOfEveryCard) {
    CardWorld w;
    w.SetQuantity(111, 2);
    w.SetQuantity(112, 1);
    EXPECT_EQ(w.rules->GetUserCardList(1).size(), 2u);
    // Progress counts the different cards held, not the copies: 3 copies of 2 cards give 2.
    EXPECT_EQ(w.rules->GetCardSetProgress(1), 2);
    ASSERT_TRUE(w.rules->IsCardSetComplete(1));
    w.rules->CheckUpdateUserCardSetCompleteByCard({w.rules->GetCard(111), w.rules->GetCard(112), nullptr});
    const auto set = w.rules->GetUserCardSet(1);
    EXPECT_TRUE(set->IsCompleted());

    // The set's reward group holds one "Pet" row of an unknown pet: its warning marks each payment.
    const std::string paid = "reward 1 of group 50: no pet 99";
    engine::LogCapture log;
    EXPECT_TRUE(w.rules->CollectCardSetReward(w.rules->GetCardSet(1)));
    EXPECT_EQ(log.Count(paid), 1u);
    EXPECT_EQ(w.Quantity(111), 1);
    EXPECT_EQ(w.Quantity(112), 0);
    EXPECT_FALSE(w.rules->IsCardSetComplete(1));
    EXPECT_EQ(w.rules->GetCardSetProgress(1), 1);
    EXPECT_TRUE(set->IsCompleted()) << "completion is never cleared";

    // A second tap on the same set: refused, nothing paid, no count below 0.
    EXPECT_FALSE(w.rules->CollectCardSetReward(w.rules->GetCardSet(1)));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "card set 1 is not complete; its reward is not collected"));
    EXPECT_EQ(log.Count(paid), 1u);
    EXPECT_EQ(w.Quantity(111), 1);
    EXPECT_EQ(w.Quantity(112), 0);
    // A set without cards has nothing to give either.
    EXPECT_FALSE(w.rules->CollectCardSetReward(w.rules->GetCardSet(8)));
    EXPECT_EQ(log.Count(paid), 1u);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT quantity FROM user_card WHERE card_id = 112"), 0);
    EXPECT_EQ(w.db.Scalar("SELECT is_completed FROM user_card_set WHERE card_set_id = 1"), 1);

    // Held again: collectable again, and completion is not reported anew.
    w.SetQuantity(112, 1);
    w.rules->CheckUpdateUserCardSetComplete(1);
    EXPECT_TRUE(w.rules->CollectCardSetReward(w.rules->GetCardSet(1)));
    EXPECT_EQ(log.Count(paid), 2u);
    EXPECT_EQ(w.Quantity(111), 0);

    w.rules->CheckUpdateUserCardSetComplete(77);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "card set 77 has no player row"));
    EXPECT_FALSE(w.rules->CollectCardSetReward(nullptr));
}

TEST(CardSets, UnlinkedPlayerCardsTakeNoPartInSetsOrDraws) {
    RulesWorld w(CardSeed());
    // Card 999 left the configuration; its stored row stays, unlinked.
    w.db.Connection().Execute("INSERT INTO user_card (card_id, quantity) VALUES (999, 0)");
    SeededBytes bytes(2);
    rulestest::InitCollection(*w.rules);
    rulestest::NoLowRateDraws(*w.rules);
    for (int id : {111, 112}) w.rules->GetUserCard(id)->SetQuantity(1);
    EXPECT_TRUE(w.rules->IsCardSetComplete(1));
    EXPECT_EQ(w.rules->GetUserCardList(0).size(), 0u);
    EXPECT_EQ(w.rules->EarnCard(1, 1, false)->Card->CardId, 111);
}

// --- With the other groups ----------------------------------------------------------------------------------------

TEST(CardsWithOtherGroups, TheFirstCopyGrantsStarsOfItsRarityAndCompletionIsReportedOnce) {
    CardWorld w;
    SeededBytes bytes(5);
    const int stars = w.rules->UserData()->UserStar();
    w.rules->EarnCard(4, 1, false);
    w.rules->EarnCard(4, 1, false);
    EXPECT_EQ(w.rules->UserData()->UserStar(), stars + 4);

    w.rules->UserStats()->SetShootCount(5);
    w.SetQuantity(111, 1);
    w.SetQuantity(112, 1);
    engine::LogCapture log;
    w.rules->CheckUpdateUserCardSetComplete(1);
    w.rules->CheckUpdateUserCardSetComplete(1);
    // The set is complete at both calls. The completion mark left by the first one keeps the
    // second from reporting again; the 5 is the shoot count set above.
    EXPECT_EQ(log.Count("track stats: card_set_complete_1 5"), 1u);
}

}  // namespace
