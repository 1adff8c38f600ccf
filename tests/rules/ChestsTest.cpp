// Chests and reward groups: opening a chest (its log block, counts, map filters and bonus card), chest
// sequences, pet bonus chests and the rows a reward group pays.
#include "RulesFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using rulestest::LinesFrom;
using rulestest::RulesWorld;
using rulestest::ScriptedBytes;
using rulestest::SeededBytes;

// Map 1 unlocked, map 2 locked; cards of map 1, of the premium sets (map 0) and one of map 2.
std::string ChestSeed() {
    // Chests 5, 7 and 9 hold nothing and use their own id as icon, so the icon tells which one was
    // opened. Card 251 is in premium set 7 but on the locked map 2: the card's map decides, not
    // its set. Index 2 of sequence 1 names chest 0, while sequence 2 has no row for index 2 at
    // all.
    return std::string(testing_support::kSmallSeed) + R"(
INSERT INTO map (map_id, event_id) VALUES (2, 0);
INSERT INTO card_set (card_set_id, map_id) VALUES (1, 1), (3, 1), (7, 0), (9, 0);
INSERT INTO card (card_id, card_set_id, map_id, rarity, card_pool_cap, low_rate_group) VALUES
  (111, 1, 1, 1, 9, 0), (112, 1, 1, 1, 9, 1), (141, 3, 1, 4, 9, 0), (41, 7, 0, 4, 9, 0), (51, 7, 0, 5, 9, 0),
  (251, 7, 2, 5, 9, 0), (11, 9, 0, 1, 9, 0);
INSERT INTO chest (chest_id, icon_id, m_1_min_count, m_1_max_count, m_4_count, m_5_count, p_4_count, a_5_count,
                   reward_gem, reward_food) VALUES
  (10, 3, 2, 2, 1, 0, 1, 1, 5, 2), (20, 4, 0, 3, 0, 0, 0, 0, 0, 0), (30, 5, 0, 0, 0, 1, 0, 0, 0, 0),
  (5, 5, 0, 0, 0, 0, 0, 0, 0, 0), (7, 7, 0, 0, 0, 0, 0, 0, 0, 0), (9, 9, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO bonus_card_config (chest_id, m_1_count) VALUES (10, 1);
INSERT INTO chest_sequence (sequence, "index", chest_id) VALUES (1, 1, 7), (1, 2, 0), (1, 3, 9), (2, 1, 7), (2, 3, 9);
INSERT INTO reward (reward_id, reward_group, reward_type, reward_reference_id, reward_amount) VALUES
  (1, 40, 'Coin', 0, 100), (2, 40, 'Chest', 5, 1), (3, 40, 'Pet', 3, 1),
  (4, 41, 'Pet', 99, 1), (5, 41, 'Card', 111, 1), (6, 41, 'DailySpinEnergy', 0, 3),
  (7, 42, 'TimesFiveAndTen', 0, 600), (8, 42, 'Coin', 0, 2.9), (9, 43, 'Coin', 0, 1e30);
)";
}

struct ChestWorld : RulesWorld {
    explicit ChestWorld(const std::string& seed = ChestSeed()) : RulesWorld(seed) {
        db.Connection().Execute("INSERT INTO user_map (map_id, is_unlocked) VALUES (1, 1), (2, 0)");
        SeededBytes bytes(7);
        rulestest::InitCollection(*rules);
        rulestest::NoLowRateDraws(*rules);
    }
};

std::vector<int> CardIds(const kvx::ChestInfo& info) {
    std::vector<int> ids;
    for (const auto& card : info.EarnCardInfoList) ids.push_back(card.Card->CardId);
    return ids;
}

TEST(ChestsOpen, AChestPaysItsCardsInDrawOrderAndWritesItsLogBlock) {
    ChestWorld w;
    SeededBytes bytes(2024);
    engine::LogCapture log;
    // The cards do not depend on the seed: low-rate draws are off, which rules out 112, and every
    // draw of this chest then has one candidate.
    const auto info = w.rules->EarnChest(10, 1);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->IconId, 3);
    EXPECT_EQ(info->RewardGem, 5);
    EXPECT_EQ(info->RewardFood, 2);
    // Two rarity-1 cards of map 1, the rarity-4 card of map 1, a premium rarity-4, a rarity-5 of any
    // unlocked map (not 251 of the locked map 2), then the bonus card (the cycle's one rarity-1 outcome).
    EXPECT_EQ(CardIds(*info), (std::vector<int>{111, 111, 141, 41, 51, 111}));
    // The 10 lines are the header, gem, food, six cards and the footer. isNew is settled copy by
    // copy, so within one chest the first 111 is new and the next two are not.
    EXPECT_EQ(LinesFrom(log, "====== earn chest 10 ======", 10),
              (std::vector<std::string>{
                  "====== earn chest 10 ======", "gem: 5", "pet food: 2", "earn card 111 , rarity 1 , isNew = True",
                  "earn card 111 , rarity 1 , isNew = False", "earn card 141 , rarity 4 , isNew = True",
                  "earn card 41 , rarity 4 , isNew = True", "earn card 51 , rarity 5 , isNew = True",
                  "earn card 111 , rarity 1 , isNew = False", "========================="}));
    EXPECT_EQ(w.rules->GetUserCard(111)->Quantity(), 3);
    EXPECT_EQ(w.rules->GetUserBonusCardConfig(10)->M1Count(), 1);
    // Set 3 (card 141 alone) is now complete; set 1 lacks card 112.
    EXPECT_TRUE(w.rules->GetUserCardSet(3)->IsCompleted());
    // The test calls no completion check; EarnChest has to run it for the cards it gave.
    EXPECT_FALSE(w.rules->GetUserCardSet(1)->IsCompleted());
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT quantity FROM user_card WHERE card_id = 111"), 3);
    EXPECT_EQ(w.db.Scalar("SELECT is_completed FROM user_card_set WHERE card_set_id = 3"), 1);
}

TEST(ChestsOpen, RangedCountsAreDrawnBothEndsIncludedFromTheNamedMap) {
    struct Case {
        int mapId;
        // The byte is scaled onto the four possible counts: 64 * 4 / 256 = 1, 128 gives 2, and 255
        // gives 3.98, which is cut to 3.
        std::uint8_t rangeByte;  // the M1 count from Range(0, 3)
        std::vector<int> expected;
    };
    const std::vector<Case> cases{
        {1, 0, {}}, {1, 128, {111, 111}}, {1, 255, {111, 111, 111}}, {0, 64, {11}},  // map 0: the premium sets' cards
    };
    for (const auto& test : cases) {
        ChestWorld w;
        // The bytes follow the order of the work: the M1 count, the M1 picks, then the counts of
        // M2 and M3. Counts are not drawn up front, and M2 and M3 take their byte although they
        // yield no card, so a draw added in between shifts the rest of the script.
        std::vector<std::uint8_t> bytes{test.rangeByte};
        bytes.insert(bytes.end(), test.expected.size(), 9);  // one candidate per draw
        bytes.insert(bytes.end(), {0, 0});                   // the M2 and M3 counts
        ScriptedBytes script(bytes);
        const auto info = w.rules->EarnChest(20, test.mapId);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(CardIds(*info), test.expected) << int{test.rangeByte};
        EXPECT_EQ(script.Remaining(), 0u);
    }
}

TEST(ChestsOpen, UnknownChestsAndCardlessDrawsGiveNothingToShow) {
    ChestWorld w;
    ScriptedBytes none({});
    engine::LogCapture log;
    EXPECT_EQ(w.rules->EarnChest(99, 0), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "cannot find chest 99"));

    // Chest 30's rarity-5 draw of map 1 finds no card: the chest opens without it.
    SeededBytes bytes(3);
    log.Clear();
    // Map 1 has no rarity-5 card: 51 is on map 0 and 251 on map 2. The failed draw is passed over
    // and the result is not null, unlike that of the unknown chest above.
    const auto info = w.rules->EarnChest(30, 1);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->EarnCardInfoList.empty());
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "no card found for rarity 5, map id 1, low rate group not 1"));
    // Three lines are asked for and two come back, because gem and food amounts of 0 get no line.
    EXPECT_EQ(LinesFrom(log, "====== earn chest 30 ======", 3),
              (std::vector<std::string>{"====== earn chest 30 ======", "========================="}));
}

TEST(ChestSequences, PositionsComeInOrderAndTheCursorWraps) {
    // InitCollection is not run here: the chests of both sequences give no cards, so no card rows
    // are needed.
    RulesWorld w(ChestSeed());
    w.db.Connection().Execute("INSERT INTO user_chest_sequence (sequence, current_index) VALUES (2, 2)");
    w.rules->InitUserChestSequence();
    ASSERT_NE(w.rules->GetUserChestSequence(1), nullptr);
    EXPECT_EQ(w.rules->GetUserChestSequence(1)->CurrentIndex(), 1);
    EXPECT_EQ(w.rules->GetUserChestSequence(2)->CurrentIndex(), 2) << "a stored cursor is kept";
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_chest_sequence"), 2);

    SeededBytes bytes(5);
    const auto cursor = w.rules->GetUserChestSequence(1);
    std::vector<int> icons;
    std::vector<int> cursors;
    for (int call = 0; call < 4; ++call) {
        // Chest 0 at position 2 is a blank: the call returns null, noted as icon 0, and the cursor
        // moves on. The cursor is read after the call and so already names the next position: 2,
        // 3, then 1 after the wrap, then 2.
        const auto info = w.rules->CheckEarnChestSequence(1);
        icons.push_back(info ? info->IconId : 0);
        cursors.push_back(cursor->CurrentIndex());
    }
    EXPECT_EQ(icons, (std::vector<int>{7, 0, 9, 7}));
    EXPECT_EQ(cursors, (std::vector<int>{2, 3, 1, 2}));
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT current_index FROM user_chest_sequence WHERE sequence = 1"), 2);

    // Sequence 2 has positions 1 and 3: the gap gives nothing, and the cursor still moves and wraps.
    engine::LogCapture log;
    // Sequence 2 has two rows, and from 2 the cursor goes back to 1 instead of on to index 3. The
    // wrap follows the number of rows, not the highest index.
    EXPECT_EQ(w.rules->CheckEarnChestSequence(2), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "chest sequence 2 has no position 2"));
    EXPECT_EQ(w.rules->GetUserChestSequence(2)->CurrentIndex(), 1);
    EXPECT_EQ(w.rules->CheckEarnChestSequence(2)->IconId, 7);

    EXPECT_EQ(w.rules->CheckEarnChestSequence(5), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "chest sequence 5 has no player row"));
}

TEST(RewardGroups, EveryRowIsReturnedAndChestsAreLeftToTheCaller) {
    ChestWorld w;
    engine::LogCapture log;
    // The returned list tells which rows the group has, not which were paid: pet 3 is not
    // configured in this seed, yet its row comes back. The caller must look for Chest rows and
    // open them, or the player goes without.
    const auto rows = w.rules->EarnRewardGroup(40);
    std::vector<int> ids;
    for (const auto& row : rows) ids.push_back(row->RewardId);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(log.Contains("earn chest")) << "chest 5 is opened by the caller";

    // A pet the configuration does not have is skipped with a warning; the other rows still come back.
    const auto other = w.rules->EarnRewardGroup(41);
    EXPECT_EQ(other.size(), 3u);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "reward 4 of group 41: no pet 99"));
    EXPECT_TRUE(w.rules->EarnRewardGroup(77).empty());
    EXPECT_EQ(w.rules->GetRewardList(42).size(), 2u);
}

// --- With the other groups ----------------------------------------------------------------------------------------

std::string PaidSeed() {
    return ChestSeed() + R"(
INSERT INTO pet (pet_id, active_skill_id, passive_skill_id) VALUES (3, 106, 0);
INSERT INTO pet_level (pet_id, level) VALUES (3, 1), (3, 2);
INSERT INTO launch_energy_config (launch_energy, require_activate) VALUES (1, 0), (5, 1), (10, 1);
)";
}

TEST(ChestsWithOtherGroups, ChestsAndRewardGroupsPayCurrenciesTimersAndPets) {
    ChestWorld w(PaidSeed());
    // Both steps come before the payments, as they make the pet and launch-energy rows that the
    // rewards below change.
    w.rules->InitUserPet();
    w.rules->InitUserLaunchEnergyConfig();
    const auto& data = w.rules->UserData();
    std::map<kvx::Balance, std::int64_t> start;
    for (kvx::Balance b : kvx::kBalances) start[b] = kvx::BalanceOf(*data, b);

    SeededBytes bytes(9);
    w.rules->EarnChest(10, 1);
    EXPECT_EQ(data->UserGem(), 15);
    EXPECT_EQ(data->UserFood(), 5);

    w.rules->EarnRewardGroup(40);
    EXPECT_EQ(data->UserCoin(), 1100);
    const auto pet = w.rules->GetUserPet(3);
    EXPECT_EQ(pet->Level(), 1);
    // The pet went from not owned to level 1 and is equipped at once, with no call to do so.
    EXPECT_EQ(data->EquippedPetId(), 3);

    w.rules->EarnRewardGroup(42);
    // One amount goes to both timers in full; 600 is not split into 300 and 300.
    EXPECT_EQ(w.rules->GetUserLaunchEnergyConfig(5)->ActiveRemainTime(), 600);
    EXPECT_EQ(w.rules->GetUserLaunchEnergyConfig(10)->ActiveRemainTime(), 600);
    EXPECT_EQ(data->UserCoin(), 1102) << "2.9 coins pay 2";
    // The ledger's view: every balance moved by what the chest and the groups recorded.
    const kvx::CurrencyMoves& moves = w.rules->CurrencyMoveRecord;
    EXPECT_EQ(moves.Of(kvx::Balance::Coin, kvx::MoveSource::Rewards), 102);
    // First copies from the chest give stars as well, but those are recorded under another source,
    // so 1 is all that the rewards account for.
    EXPECT_EQ(moves.Of(kvx::Balance::Star, kvx::MoveSource::Rewards), 1) << "the pet's level";
    EXPECT_EQ(moves.Of(kvx::Balance::Gem, kvx::MoveSource::Chests), 5);
    // The sources of a balance must add up to its whole change, so a payment that bypasses the
    // record fails here. For coins that is 100 + 2 = 102, from 1000 to 1102.
    for (kvx::Balance b : kvx::kBalances) {
        std::int64_t recorded = 0;
        for (const auto& [source, amount] : moves.Sources(b)) recorded += amount;
        EXPECT_EQ(kvx::BalanceOf(*data, b) - start[b], recorded) << kvx::BalanceName(b);
    }
    // 1e30 does not fit into 64 bits, and converting it directly would be undefined. The balance
    // must stop at the maximum, without wrapping round when 1102 is already there.
    w.rules->EarnRewardGroup(43);
    EXPECT_EQ(data->UserCoin(), std::numeric_limits<std::int64_t>::max());
}

TEST(ChestsWithOtherGroups, PetSkillsOpenBonusChestsAtTheirChance) {
    ChestWorld w;
    for (int skill : {101, 102}) {
        auto level = std::make_shared<kvx::PetLevel>();
        level->ActiveSkillChance = 0;
        level->ActiveSkillAmount = 7.9f;
        auto pet = std::make_shared<kvx::UserPet>();
        // The dictionary holds this same pointer, so the level set on the pet further down takes
        // effect without another Set.
        w.rules->ActiveSkillPetDict.Set(skill, pet);
        auto open = [&] { return skill == 101 ? w.rules->GetAttackBonusChest() : w.rules->GetDungeonBonusChest(); };
        {
            ScriptedBytes none({});
            EXPECT_EQ(open(), nullptr) << "a pet not owned rolls nothing";
        }
        pet->SetCurrentPetLevel(level);
        // Chance 0 still wins with the value 0; chest (int) 7.9 = 7 draws its three counts.
        ScriptedBytes bytes({0, 0, 0, 0, 1});
        const auto chest = open();
        ASSERT_NE(chest, nullptr) << skill;
        EXPECT_EQ(chest->IconId, 7);
        EXPECT_EQ(open(), nullptr) << skill;
        EXPECT_EQ(bytes.Remaining(), 0u);
    }
}

}  // namespace
