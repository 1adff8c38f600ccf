// The cheat panel's commands on the player's rows, through the rules: the walk of BeforeCompleteMap (with
// its two mends: buildings whose top level is below 5, levels priced in gems), the coin-priced upgrade,
// the dungeon's charge and the boss fight's configuration with their refusals, the pack offers, the cards,
// the pets and the launch-energy row.
#include "data/dao/Daos.h"
#include "data/entities/Entities.h"
#include "devtools/cheat/CheatCommands.h"
#include "engine/core/Log.h"
#include "rules/UserService.h"
#include "support/RulesWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using rulestest::RulesWorld;

// Map 1: buildings 101 to 105 can be attacked, 106 cannot, 109 is the dungeon entrance (trigger count 30).
// 101 to 104 go up to level 5, 104's level 5 costs 20 gems; 105's top level is 3. The dungeon has a
// configuration for its levels 1 and 2 (entrance levels 2 and 3), none for level 3. Pet 1 has two levels,
// pet 2 one; card 11 (rarity 2) and card 12 (rarity 3).
constexpr std::string_view kCheatSeed = R"(
INSERT INTO general_config ("key", "value") VALUES ('InitialCoin', 1000), ('InitialGem', 5);
INSERT INTO map (map_id, require_map_id, require_map_piece_count, event_id) VALUES (1, 0, 3, 0), (2, 1, 3, 0);
INSERT INTO node (node_id, map_id, trigger_hit_count, can_attack) VALUES
  (101, 1, 1, 1), (102, 1, 1, 1), (103, 1, 1, 1), (104, 1, 1, 1), (105, 1, 1, 1), (106, 1, 1, 0), (109, 1, 30, 0),
  (201, 2, 1, 1);
INSERT INTO node_level (node_id, "level", unlock_type, unlock_amount, unlock_exp, display_type) VALUES
  (101, 1, '', 0, 0, 'Normal'), (101, 2, 'Coin', 100, 1, 'Normal'), (101, 3, 'Coin', 200, 1, 'Normal'),
  (101, 4, 'Coin', 300, 1, 'Normal'), (101, 5, 'Coin', 400, 1, 'Normal'),
  (102, 1, '', 0, 0, 'Normal'), (102, 2, 'Coin', 100, 1, 'Normal'), (102, 3, 'Coin', 200, 1, 'Normal'),
  (102, 4, 'Coin', 300, 1, 'Normal'), (102, 5, 'Coin', 400, 1, 'Normal'),
  (103, 1, '', 0, 0, 'Normal'), (103, 2, 'Coin', 100, 1, 'Normal'), (103, 3, 'Coin', 200, 1, 'Normal'),
  (103, 4, 'Coin', 300, 1, 'Normal'), (103, 5, 'Coin', 400, 1, 'Normal'),
  (104, 1, '', 0, 0, 'Normal'), (104, 2, 'Coin', 100, 1, 'Normal'), (104, 3, 'Coin', 200, 1, 'Normal'),
  (104, 4, 'Coin', 300, 1, 'Normal'), (104, 5, 'Gem', 20, 1, 'Premium'),
  (105, 1, '', 0, 0, 'Normal'), (105, 2, 'Coin', 100, 1, 'Normal'), (105, 3, 'Coin', 200, 1, 'Normal'),
  (106, 1, '', 0, 0, 'Normal'), (106, 2, 'Coin', 50, 1, 'Normal'),
  (109, 1, 'MapExp', 0, 0, 'Dungeon'), (109, 2, 'MapExp', 1000, 0, 'Dungeon'), (109, 3, 'MapExp', 2000, 0, 'Dungeon'),
  (109, 4, 'MapExp', 3000, 0, 'Dungeon'),
  (201, 1, '', 0, 0, 'Normal'), (201, 2, 'Coin', 100, 1, 'Normal');
INSERT INTO dungeon_config (dungeon_config_id, map_id, "level", total_hp, dungeon_duration) VALUES
  (1, 1, 1, 100, 60), (2, 1, 2, 200, 60);
INSERT INTO launch_energy_config (launch_energy, require_activate) VALUES (2, 0), (5, 1);
INSERT INTO pet (pet_id, active_skill_id) VALUES (1, 101), (2, 102);
INSERT INTO pet_level (pet_id, level) VALUES (1, 1), (1, 2), (2, 1);
INSERT INTO card_set (card_set_id, map_id) VALUES (1, 1);
INSERT INTO card (card_id, card_set_id, map_id, rarity) VALUES (11, 1, 1, 2), (12, 1, 1, 3);
INSERT INTO tutorial (tutorial_id) VALUES (601);
INSERT INTO map_piece_slot_reward_queue ("index", require_shoot_count, rarity, reward_amount) VALUES (1, 12, 1, 1);
INSERT INTO quest_exp_slot_reward_queue ("index", require_shoot_count, rarity) VALUES (1, 7, 1);
)";

struct CheatWorld : RulesWorld {
    CheatWorld() : RulesWorld(kCheatSeed) {
        rules->InitUserRuntime();
        rules->InitUserNode();
        rules->InitUserMap();
        rules->InitUserTutorial();
    }
    std::shared_ptr<kvx::UserNode> Node(int id) { return rules->GetUserNode(id); }
    void SetLevel(int nodeId, int level) {
        Node(nodeId)->SetLevel(level);
        rules->UpdateNodeLevel(Node(nodeId));
    }
    void SetLevels(const std::vector<int>& levels) {
        for (std::size_t i = 0; i < levels.size(); ++i) SetLevel(101 + static_cast<int>(i), levels[i]);
    }
    std::vector<int> Levels() {
        std::vector<int> levels;
        for (int id = 101; id <= 106; ++id) levels.push_back(Node(id)->Level());
        return levels;
    }
    kvx::CheatCommands commands{*rules};
};

TEST(CheatCommands, TheAttackableBuildingsAreThoseOfTheMapThatCanBeAttackedInTheirOrder) {
    CheatWorld w;
    std::vector<int> ids;
    for (const auto& node : w.commands.AttackableNodes(1)) ids.push_back(node->NodeId());
    EXPECT_EQ(ids, (std::vector<int>{101, 102, 103, 104, 105}));
}

// Buildings 101 to 105 before and after (106 cannot be attacked and keeps its level 1). The coins and gems
// come back whatever the upgrades cost; the stars they gave are kept.
TEST(CheatCommands, BeforeCompleteMapLeavesOneUpgradeShortAndGivesThePricesBack) {
    struct Case {
        const char* what;
        std::vector<int> before, after;
        int stars;
        const char* topLevel;  // what 105, whose top level is 3, logs on the way
    };
    const std::vector<Case> cases{
        {"all at level 1: the first to 4, the rest to 5 (104's level 5 in gems, 105 stops at 3)",
         {1, 1, 1, 1, 1}, {4, 5, 5, 5, 3, 1}, 3 + 4 + 4 + 4 + 2, "stops at its top level 3, below 5"},
        {"all at their top: nothing upgraded", {5, 5, 5, 5, 3}, {5, 5, 5, 5, 3, 1}, 0, "stops at its top level 3, below 4"},
        {"the first two at 5: the third to 4", {5, 5, 1, 1, 1}, {5, 5, 4, 5, 3, 1}, 3 + 4 + 2,
         "stops at its top level 3, below 5"},
        {"the first met at 4 or lower is 105: it stops at 3", {5, 5, 5, 5, 1}, {5, 5, 5, 5, 3, 1}, 2,
         "stops at its top level 3, below 4"},
    };
    for (const Case& c : cases) {
        CheatWorld w;
        w.SetLevels(c.before);
        const auto& data = w.rules->UserData();
        const int stars = data->UserStar();
        engine::LogCapture log;
        w.commands.BeforeCompleteMap(1);
        EXPECT_EQ(w.Levels(), c.after) << c.what;
        EXPECT_EQ(data->UserCoin(), 1000) << c.what;
        EXPECT_EQ(data->UserGem(), 5) << c.what << ": 104's level 5 costs 20 gems, which never leave 5 - 20";
        EXPECT_EQ(data->UserStar() - stars, c.stars) << c.what;
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, std::string("BeforeCompleteMap: node 105 ") + c.topLevel)) << c.what;
    }
}

TEST(CheatCommands, BeforeCompleteMapSavesTheBalancesItGivesBack) {
    CheatWorld w;
    w.commands.BeforeCompleteMap(1);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT user_coin FROM user_data"), 1000);
    EXPECT_EQ(w.db.Scalar("SELECT user_gem FROM user_data"), 5);
    EXPECT_EQ(w.db.Scalar("SELECT level FROM user_node WHERE node_id = 101"), 4);
}

TEST(CheatCommands, CheatUpgradeRaisesOnlyTheBuildingsWhoseNextLevelCostsCoinsOneLevelAtNoNetCost) {
    CheatWorld w;
    // 101 next in coins, 104 next in gems, 105 and 106 at their top, 109 (map experience) and 201 (map 2).
    w.SetLevels({1, 2, 5, 4, 3, 2});
    w.commands.UpgradeByCoins(1);
    EXPECT_EQ(w.Levels(), (std::vector<int>{2, 3, 5, 4, 3, 2}));
    EXPECT_EQ(w.Node(109)->Level(), 1);
    EXPECT_EQ(w.Node(201)->Level(), 1);
    EXPECT_EQ(w.rules->UserData()->UserCoin(), 1000);
    EXPECT_EQ(w.rules->UserData()->UserGem(), 5);
}

TEST(CheatCommands, TheDungeonIsChargedOnlyAboveLevel1AndOnlyWhenNotCharged) {
    struct Case {
        int level, hits;
        bool charged;
        const char* line;
    };
    for (const Case& c : {Case{1, 0, false, "dungeon not ready at level 1"},
                          Case{2, 30, false, "dungeon already at ready state"},
                          Case{3, 31, false, "dungeon already at ready state"}, Case{2, 7, true, nullptr}}) {
        CheatWorld w;
        w.SetLevel(109, c.level);
        w.Node(109)->SetCurrentHitCount(c.hits);
        engine::LogCapture log;
        EXPECT_EQ(w.commands.ChargeDungeon(1), c.charged) << c.level << " " << c.hits;
        w.Commit();
        EXPECT_EQ(w.Node(109)->CurrentHitCount(), c.charged ? 30 : c.hits);
        // The hit count reaches the file only when the command saved the row.
        EXPECT_EQ(w.db.Scalar("SELECT current_hit_count FROM user_node WHERE node_id = 109"), c.charged ? 30 : 0);
        if (c.line) {
            EXPECT_TRUE(log.Has(engine::LogLevel::Info, c.line)) << c.line;
        }
    }
}

TEST(CheatCommands, TheBossFightHasAConfigurationOfTheEntrancesLevelOrDoesNotOpen) {
    struct Case {
        const char* what;
        int level;
        bool configured;  // the map row has a configuration already (that of level 1)
        bool opens;
        int configLevel;  // the configuration's level afterwards, 0 for none
        const char* warning;
    };
    const std::vector<Case> cases{
        {"a configuration already set opens whatever the level", 1, true, true, 1, nullptr},
        {"below level 2", 1, false, false, 0, "dungeon level is 0, need to upgrade dungeon node first"},
        {"at level 3: the configuration of level 2", 3, false, true, 2, nullptr},
        {"at level 4: no configuration of level 3", 4, false, false, 0,
         "map 1 has no dungeon config of level 3; the boss fight does not open"},
    };
    for (const Case& c : cases) {
        CheatWorld w;
        w.SetLevel(109, c.level);
        const auto userMap = w.rules->GetUserMap(1);
        if (c.configured) userMap->SetDungeonConfig(w.rules->GetDungeonConfig(1, 1));
        engine::LogCapture log;
        EXPECT_EQ(w.commands.PrepareBoss(1), c.opens) << c.what;
        const auto& config = userMap->DungeonConfig();
        EXPECT_EQ(config ? config->Level : 0, c.configLevel) << c.what;
        if (c.warning) {
            EXPECT_TRUE(log.Has(engine::LogLevel::Warning, c.warning)) << c.what;
        }
    }
}

TEST(CheatCommands, SkipOnePackShortensTheOfferThatEndsFirstOrNothing) {
    struct Case {
        int pack1, pack2;
        int after1, after2;
        bool saved;
    };
    for (const Case& c : {Case{30, 20, 30, 1, true}, Case{20, 30, 1, 30, true}, Case{15, 15, 15, 1, true},
                          Case{0, 40, 0, 1, true}, Case{40, 0, 1, 0, true}, Case{0, 0, 0, 0, false}}) {
        CheatWorld w;
        const auto& data = w.rules->UserData();
        w.Commit();
        data->SetPack1RemainTime(c.pack1);
        data->SetPack2RemainTime(c.pack2);
        // A column changed before the command reaches the file only when the command saves the row.
        data->SetUserCoin(7);
        EXPECT_EQ(w.commands.SkipOnePack(), c.saved) << c.pack1 << " " << c.pack2;
        EXPECT_EQ(data->Pack1RemainTime(), c.after1) << c.pack1 << " " << c.pack2;
        EXPECT_EQ(data->Pack2RemainTime(), c.after2) << c.pack1 << " " << c.pack2;
        w.Commit();
        EXPECT_EQ(w.db.Scalar("SELECT user_coin FROM user_data"), c.saved ? 7 : 1000) << c.pack1 << " " << c.pack2;
    }
}

TEST(CheatCommands, AddAllCardsGivesStarsOnlyForNewCardsAndClearingKeepsThemUnlocked) {
    CheatWorld w;
    w.db.Connection().Execute("INSERT INTO user_card (card_id, quantity, is_unlocked) VALUES (11, 2, 1)");
    w.rules->InitUserCard();
    const int stars = w.rules->UserData()->UserStar();
    w.commands.AddAllCards();
    const auto c11 = w.rules->GetUserCard(11), c12 = w.rules->GetUserCard(12);
    EXPECT_EQ(w.rules->UserData()->UserStar() - stars, 3) << "the stars of card 12's rarity only";
    EXPECT_EQ(std::make_pair(c11->Quantity(), c11->IsUnlocked()), std::make_pair(3, true));
    EXPECT_EQ(std::make_pair(c12->Quantity(), c12->IsUnlocked()), std::make_pair(1, true));

    w.commands.ClearAllCards();
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_card WHERE quantity = 0 AND is_unlocked = 1"), 2);
}

TEST(CheatCommands, UpgradeAllPetsBringsAPetNotOwnedToLevel1AndLeavesATopLevelPet) {
    CheatWorld w;
    w.rules->InitUserPet();
    const auto owned = w.rules->GetUserPet(2);
    owned->SetLevel(1);
    w.rules->UpdatePetLevel(owned);
    engine::LogCapture log;
    w.commands.UpgradeAllPets();
    EXPECT_EQ(w.rules->GetUserPet(1)->Level(), 1);
    EXPECT_EQ(w.rules->GetUserPet(2)->Level(), 1);
    for (const auto& line : log.Texts(engine::LogLevel::Warning)) ADD_FAILURE() << line;
}

TEST(CheatCommands, TheLaunchEnergyOfFiveIsUnlockedForTenSecondsWhenThePlayerHasItsRow) {
    CheatWorld w;
    w.rules->InitUserLaunchEnergyConfig();
    ASSERT_TRUE(w.commands.UnlockLaunchEnergy());
    EXPECT_EQ(w.rules->GetUserLaunchEnergyConfig(5)->ActiveRemainTime(), 10);
}

TEST(CheatCommands, WithoutTheLaunchEnergyRowNothingIsUnlocked) {
    RulesWorld w;  // no launch-energy rows at all
    engine::LogCapture log;
    EXPECT_FALSE(kvx::CheatCommands(*w.rules).UnlockLaunchEnergy());
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "the player has no launch-energy row of 5; no launch energy is unlocked"));
}

}  // namespace
