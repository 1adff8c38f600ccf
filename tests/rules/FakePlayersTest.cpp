// Simulated players: the history ring, simulated attacks and their pending cap, robberies, and the pending
// attacks applied when a map is entered.
#include "RulesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rulestest::RulesWorld;
using rulestest::ScriptedBytes;
using rulestest::SeededBytes;
using tavro::DateTime;

// A fixed time of day, so the expected history times can be written as this value plus an offset
// in seconds.
const DateTime kNow = DateTime::FromParts(2024, 5, 1, 12, 0, 0);

// Map 1 with its pending cap and robbery values, map 3 elsewhere; buildings 101-104 on map 1 (103 cannot
// be attacked) and 301-302 on map 3; attackers 7 and 8, thieves 8 and 9.
std::string FakeSeed(int maxDamaged = 10, float stolenPortion = 0.25f) {
    // The update changes the map 1 that the small seed has already made, so it must come after
    // that seed. Its base of 100 coins is the least a player must hold before a thief takes
    // anything, and the cap counts damaged buildings together with pending attacks.
    return std::string(testing_support::kSmallSeed) +
           "UPDATE map SET max_damaged_node_count = " + std::to_string(maxDamaged) +
           ", stolen_base_coin = 100, stolen_portion = " + std::to_string(stolenPortion) + " WHERE map_id = 1;" + R"(
INSERT INTO map (map_id, max_damaged_node_count, stolen_base_coin, stolen_portion) VALUES (3, 0, 100, 0.5);
INSERT INTO node (node_id, map_id, can_attack) VALUES
  (101, 1, 1), (102, 1, 1), (103, 1, 0), (104, 1, 1), (301, 3, 1), (302, 3, 1);
INSERT INTO fake_player (player_id, name, map_id) VALUES (7, 'Ann', 1), (8, 'Bo', 1), (9, 'Cy', 3);
INSERT INTO fake_player_attack_queue ("index", player_id) VALUES (1, 7), (2, 8);
INSERT INTO fake_player_init_steal_queue ("index", player_id) VALUES (1, 8), (2, 9);
)";
}

struct FakeWorld : RulesWorld {
    explicit FakeWorld(const std::string& seed = FakeSeed()) : RulesWorld(seed) {
        // The player's buildings must be in the table before they are linked to their
        // configuration. All six start undamaged, so a test decides for itself which ones count
        // against the cap.
        db.Connection().Execute(
            "INSERT INTO user_node (node_id, level) VALUES (101, 1), (102, 1), (103, 1), (104, 1), (301, 1), "
            "(302, 1)");
        rulestest::LinkUserNodes(*rules);
        rules->InitUserHistory();
        // The history takes its times from this clock, so it has to be set before any event is
        // added.
        rules->UpdateGameProgress(0, kNow);  // the clock's current date-time
    }
    // The index is the place in the list, not the order in time; events taken later may sit in
    // earlier rows.
    const std::shared_ptr<kvx::UserHistory>& Row(std::size_t i) { return rules->UserHistoryList().at(i); }
    int CountOfType(int type) {
        int n = 0;
        // The comparison adds 1 for a matching row and 0 for the others.
        for (const auto& row : rules->UserHistoryList()) n += row->HistoryType() == type;
        return n;
    }
    // The result of Find is used without a check, so the id must be one of the six seeded
    // buildings.
    bool Damaged(int nodeId) { return (*rules->UserNodeDict().Find(nodeId))->NeedRepair(); }
};

TEST(History, TheRingIsToppedUpToTenEmptyRowsWrittenAtOnce) {
    RulesWorld w(FakeSeed());
    // Two events are there already, so the first call adds eight empty rows and the second call
    // none. The empty ones carry the lowest date, which makes them the earliest and so the first
    // to be taken.
    w.db.Connection().Execute(
        "INSERT INTO user_history (history_type, player_id, history_trigger_time) VALUES "
        "(3, 8, '2024-01-01 10:00:00'), (1, 7, '2024-01-02 10:00:00')");
    w.rules->InitUserHistory();
    w.rules->InitUserHistory();
    EXPECT_EQ(w.rules->UserHistoryList().size(), 10u);
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_history"), 10);
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_history WHERE history_type = 0 AND player_id = 0 AND "
                          "coin_amount = 0 AND history_trigger_time = '0001-01-01 00:00:00'"),
              8);
}

TEST(History, EachEventTakesTheEarliestRowAndIsLoggedByType) {
    struct Case {
        int type;
        int player;
        std::int64_t coins;
        int modifyTime;
        const char* line;  // none for a type without a line
    };
    const std::vector<Case> cases{
        {1, 7, 0, 0, "add history - player 7 attack success, gametime: 2024-05-01 12:00:00"},
        {2, 8, 0, -30, "add history - player 8 attack fail, gametime: 2024-05-01 11:59:30"},
        {3, 9, 250, -60, "add history - player 9 steal 250 from you, gametime: 2024-05-01 11:59:00"},
        {4, 7, 0, -3600, "add history - player 7 pending attack, gametime: 2024-05-01 11:00:00"},
        {0, 7, 0, 0, nullptr},
    };
    {
        // One world serves all the cases, so the events pile up and event i can be checked against
        // row i.
        FakeWorld w;
        engine::LogCapture log;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const auto& test = cases[i];
            // Cleared for each event, because the whole captured text is compared with a single
            // expected line.
            log.Clear();
            const auto row = w.rules->AddUserHistory(test.type, test.player, test.coins, test.modifyTime);
            EXPECT_EQ(row, w.Row(i)) << "the unused rows are taken in table order";
            EXPECT_EQ(row->HistoryType(), test.type);
            EXPECT_EQ(row->PlayerId(), test.player);
            EXPECT_EQ(row->CoinAmount(), test.coins);
            EXPECT_EQ(row->HistoryTriggerTime(), kNow.AddSeconds(test.modifyTime));
            if (test.line)
                EXPECT_EQ(log.Texts(), std::vector<std::string>{test.line});
            else
                EXPECT_TRUE(log.Texts().empty());
        }
        // A back-dated event becomes the earliest row again, so the next event overwrites it.
        for (int i = 0; i < 5; ++i) w.rules->AddUserHistory(1, 7, 0, 0);
        // Ten events have filled the ring, and the earliest is the pending attack of 11:00:00.
        // This event takes its row and dates it 10:00:00, which is again the earliest, so the next
        // event, at 11:00:00, lands in the same row.
        const auto backDated = w.rules->AddUserHistory(2, 8, 0, -7200);
        EXPECT_EQ(w.rules->AddUserHistory(2, 9, 0, -3600), backDated);
        EXPECT_EQ(backDated->PlayerId(), 9);
        w.Commit();
        EXPECT_EQ(w.db.Text("SELECT history_trigger_time FROM user_history WHERE player_id = 9 AND history_type = 2"),
                  "2024-05-01 11:00:00");
    }
    // InitUserHistory is not called here, so there is no row to take. The event is dropped with a
    // warning and the caller gets null, which it has to expect.
    RulesWorld empty(FakeSeed());
    engine::LogCapture log;
    EXPECT_EQ(empty.rules->AddUserHistory(1, 7, 0, 0), nullptr);
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Warning, "add history - the history has no rows; player 7 event 1 is not recorded"));
}

TEST(FakePlayerAttacks, CatchUpAttacksAreSpreadOverTheTimeAwayAndOnlineOnesResetTheTimer) {
    struct Case {
        int count;
        bool isOnline;
        int modifyTime;
        std::vector<int> offsets;
    };
    // Attack i of n is placed at modifyTime x (n - i) / n, cut toward zero: for 3 attacks over
    // 1000 seconds that gives -1000, then -666.7 cut to -666, then -333. The earliest falls at the
    // start of the time away and none at the present moment.
    const std::vector<Case> cases{
        {3, false, -3600, {-3600, -2400, -1200}},
        {3, false, -1000, {-1000, -666, -333}},
        {1, true, 0, {0}},
    };
    for (const auto& test : cases) {
        FakeWorld w;
        // Starting from 0 shows who resets the timer: an online attack puts it back to 600
        // seconds, while catch-up attacks leave it at 0.
        w.rules->UserFakePlayer()->SetOnlineAttackRemainTime(0);
        SeededBytes bytes(4);
        engine::LogCapture log;
        w.rules->ApplyFakePlayerAttack(test.count, test.isOnline, test.modifyTime);
        // The ring was empty, so the attacks fill its rows from the first one on, in the order
        // they were made.
        for (std::size_t i = 0; i < test.offsets.size(); ++i) {
            EXPECT_EQ(w.Row(i)->HistoryType(), kvx::HistoryType::PendingAttack);
            EXPECT_EQ(w.Row(i)->PlayerId(), 7) << "attackers come from the queue up to AttackQueue 1";
            EXPECT_EQ(w.Row(i)->HistoryTriggerTime(), kNow.AddSeconds(test.offsets[i])) << test.modifyTime;
        }
        EXPECT_EQ(log.Count("fake player pending attack count + 1"), test.offsets.size());
        EXPECT_EQ(w.rules->UserFakePlayer()->OnlineAttackRemainTime(), test.isOnline ? 600 : 0);
        EXPECT_TRUE(w.rules->HasPendingAttack());
    }
}

TEST(FakePlayerAttacks, PendingAttacksStopAtMapOnesDamageCap) {
    struct Case {
        std::vector<int> damaged;  // buildings already damaged
        int pendingBefore;
        int attacks;
        int expectedPending;
    };
    // The cap is 3 in each case. With nothing damaged on map 1, three of five attacks are
    // recorded; with 101 damaged there is room for two; with three already pending there is room
    // for none.
    const std::vector<Case> cases{
        {{301, 302}, 0, 5, 3},  // map 3's damage does not count, whatever map the player is on
        {{101}, 0, 5, 2},
        {{}, 3, 1, 3},  // the cap is already reached: nothing is recorded
    };
    for (const auto& test : cases) {
        FakeWorld w(FakeSeed(3));
        // The player stands on map 3 while the cap is counted on map 1, so a count taken from the
        // current map would give other results.
        w.rules->UpdateCurrentMapId(3);
        for (int id : test.damaged) (*w.rules->UserNodeDict().Find(id))->SetNeedRepair(true);
        for (int i = 0; i < test.pendingBefore; ++i) w.rules->AddUserHistory(4, 8, 0, 0);
        w.rules->UserFakePlayer()->SetOnlineAttackRemainTime(0);
        SeededBytes bytes(8);
        engine::LogCapture log;
        // The case with a single attack is run as an online one, to see the timer reset even
        // though the attack is not recorded.
        w.rules->ApplyFakePlayerAttack(test.attacks, test.attacks == 1, 0);
        EXPECT_EQ(w.CountOfType(kvx::HistoryType::PendingAttack), test.expectedPending);
        // Logged once although two or three attacks are left over, so reaching the cap ends the
        // whole batch.
        EXPECT_EQ(log.Count("not attacking, max damaged node count reached"), 1u);
        if (test.attacks == 1) {
            EXPECT_EQ(w.rules->UserFakePlayer()->OnlineAttackRemainTime(), 600);
        }
    }
}

TEST(FakePlayerAttacks, AttacksWithoutAnAttackerOrMapOneAreSkipped) {
    struct Case {
        std::string seed;
        const char* line;
    };
    // The first seed has map 1 but no attack queue, the second an attacker but no map 1. The
    // second also brings its own interval of 600, because it does not use the small seed.
    const std::vector<Case> cases{
        {std::string(testing_support::kSmallSeed),
         "fake player attack skipped: no attacker in the attack queue up to 1"},
        {R"(INSERT INTO general_config ("key", "value") VALUES ('FakePlayerOnlineAttackInterval', 600);
                INSERT INTO fake_player_attack_queue ("index", player_id) VALUES (1, 7);)",
         "fake player attack skipped: map 1 not found"},
    };
    for (const auto& test : cases) {
        RulesWorld w(test.seed);
        w.rules->InitUserHistory();
        w.rules->UserFakePlayer()->SetOnlineAttackRemainTime(0);
        ScriptedBytes none({});
        engine::LogCapture log;
        w.rules->ApplyFakePlayerAttack(2, true, 0);
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, test.line)) << test.line;
        EXPECT_FALSE(w.rules->HasPendingAttack());
        EXPECT_EQ(w.rules->UserFakePlayer()->OnlineAttackRemainTime(), 600) << "the timer is set back all the same";
    }
}

TEST(FakePlayerRobbery, ARobberyTakesItsShareButNeverMoreThanIsHeld) {
    struct Case {
        std::int64_t coins;
        float portion;
        int stealQueue;
        std::int64_t expected;  // -1: nothing is taken
    };
    // The share is coins x portion with the fraction cut off: 1001 x 0.25 = 250.25 gives 250. It
    // is then kept between 0 and the coins held, so 1001 x 1.5 takes 1001, and the rounded float
    // cannot take one coin too many.
    const std::vector<Case> cases{
        {1001, 0.25f, 1, 250},
        {1001, 1.5f, 1, 1001},          // a portion above 1
        {33554431, 1.0f, 1, 33554431},  // the float rounds the coins up to 2^25
        {1001, -0.5f, 1, 0},            // a negative portion takes nothing
        {99, 0.25f, 1, -1},             // below the map's base coins
        {1001, 0.25f, 0, -1},           // the scripted steal targets are not used up yet
    };
    for (const auto& test : cases) {
        FakeWorld w(FakeSeed(10, test.portion));
        w.rules->UserData()->SetUserCoin(test.coins);
        w.rules->UserFakePlayer()->SetStealQueue(test.stealQueue);
        w.rules->UserFakePlayer()->SetStealRemainTime(0);
        SeededBytes bytes(6);
        w.rules->ApplyFakePlayerSteal(-120);
        const auto& row = w.Row(0);
        // An untouched row still has type 0. An expected 0 is not the same thing: with a negative
        // portion the robbery is recorded, with no coins in it.
        if (test.expected < 0) {
            EXPECT_EQ(row->HistoryType(), 0) << test.coins;
        } else {
            EXPECT_EQ(row->HistoryType(), kvx::HistoryType::Steal);
            EXPECT_EQ(row->PlayerId(), 8) << "thieves come from the initial queue up to StealQueue 1";
            EXPECT_EQ(row->CoinAmount(), test.expected) << test.coins << " x " << test.portion;
            EXPECT_EQ(row->HistoryTriggerTime(), kNow.AddSeconds(-120));
        }
        // The timer goes back to 1800 seconds whether or not anything was taken, so a refused
        // robbery waits a full interval before the next try.
        EXPECT_EQ(w.rules->UserFakePlayer()->StealRemainTime(), 1800);
    }

    // Without a current map or a thief nothing is taken or recorded, and the timer is set back.
    struct Skip {
        std::string seed;
        int mapId;
        const char* line;
    };
    // The delete removes the thief at index 1 and leaves the one at index 2, which lies beyond
    // StealQueue 1 and so must not be chosen.
    const std::vector<Skip> skips{
        {FakeSeed(), 9, "fake player steal skipped: current map 9 not found"},
        {FakeSeed() + R"(DELETE FROM fake_player_init_steal_queue WHERE "index" = 1;)", 1,
         "fake player steal skipped: no thief in the initial steal queue up to 1"},
    };
    for (const auto& skip : skips) {
        FakeWorld w(skip.seed);
        // Enough coins and a steal queue of 1 meet the other conditions, so the missing map or
        // thief is the only reason left to skip.
        w.rules->UserData()->SetUserCoin(1001);
        w.rules->UserFakePlayer()->SetStealQueue(1);
        w.rules->UserFakePlayer()->SetStealRemainTime(0);
        w.rules->UpdateCurrentMapId(skip.mapId);
        engine::LogCapture log;
        w.rules->ApplyFakePlayerSteal(0);
        EXPECT_TRUE(log.Has(engine::LogLevel::Info, skip.line)) << skip.line;
        EXPECT_EQ(w.Row(0)->HistoryType(), 0) << skip.line;
        EXPECT_EQ(w.rules->UserData()->UserCoin(), 1001) << skip.line;
        EXPECT_EQ(w.rules->UserFakePlayer()->StealRemainTime(), 1800) << skip.line;
    }
}

TEST(PendingAttacks, EnteringAMapDamagesABuildingPerPendingAttackOldestFirst) {
    FakeWorld w;
    // The newer attack is added first and gets the earlier row, so handling the rows in list order
    // instead of by time would hit the buildings in the wrong order.
    const auto newer = w.rules->AddUserHistory(4, 7, 0, -50);
    const auto older = w.rules->AddUserHistory(4, 8, 0, -100);
    w.rules->UserFakePlayer()->SetOnlineAttackRemainTime(0);
    // The older attack draws over 101, 102, 104 and then takes building 102; the newer one draws over 101
    // and 104 and the smaller value (104's) wins.
    ScriptedBytes bytes({0, 0, 0, 200, 0});
    engine::LogCapture log;
    // The row returned is that of the last attack that did damage, here the newer one.
    EXPECT_EQ(w.rules->InitMapApplyPendingAttackCount(1), newer);
    // All five values are used: three for the older attack and two for the newer, since 102 is
    // damaged by then and 103 cannot be attacked. With no shield and no pet, no value goes to
    // blocking.
    EXPECT_EQ(bytes.Remaining(), 0u);
    EXPECT_TRUE(w.Damaged(102));
    EXPECT_TRUE(w.Damaged(104));
    EXPECT_FALSE(w.Damaged(101));
    EXPECT_FALSE(w.Damaged(103));
    EXPECT_EQ(older->HistoryType(), kvx::HistoryType::AttackSuccess);
    EXPECT_EQ(newer->HistoryType(), kvx::HistoryType::AttackSuccess);
    EXPECT_EQ(newer->HistoryTriggerTime(), kNow.AddSeconds(-50)) << "the rows keep their times";
    EXPECT_EQ(log.Count("pending attack -> attack success!"), 2u);
    // The fixture makes no player rows for the maps, so there is nothing to refresh; the damage
    // and the history changes are kept all the same.
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "pending attacks: map 1 has no player row to refresh"));
    EXPECT_EQ(w.rules->UserFakePlayer()->OnlineAttackRemainTime(), 600);
    EXPECT_FALSE(w.rules->HasPendingAttack());
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_node WHERE need_repair = 1"), 2);
    EXPECT_EQ(w.db.Scalar("SELECT count(*) FROM user_history WHERE history_type = 1"), 2);
}

TEST(PendingAttacks, DamagedMapsAreHitAgainAndMapsWithoutTargetsKeepTheAttackPending) {
    FakeWorld w;
    // The value 5 differs from both 0 and the interval of 600, so any reset of the timer would
    // show.
    w.rules->UserFakePlayer()->SetOnlineAttackRemainTime(5);
    EXPECT_EQ(w.rules->InitMapApplyPendingAttackCount(3), nullptr);
    EXPECT_EQ(w.rules->UserFakePlayer()->OnlineAttackRemainTime(), 5) << "no pending attack: nothing changes";

    // Every attackable building of map 3 is damaged: one of them is hit again.
    for (int id : {301, 302}) (*w.rules->UserNodeDict().Find(id))->SetNeedRepair(true);
    const auto row = w.rules->AddUserHistory(4, 7, 0, 0);
    SeededBytes bytes(12);
    EXPECT_EQ(w.rules->InitMapApplyPendingAttackCount(3), row);
    EXPECT_EQ(row->HistoryType(), kvx::HistoryType::AttackSuccess);

    // Map 5 has no building to hit: the attack waits.
    const auto waiting = w.rules->AddUserHistory(4, 8, 0, 0);
    engine::LogCapture log;
    // Null here means that no attack succeeded, not that none is waiting. The row keeps its
    // pending type, so the attack can still be applied on entering a map that has a target.
    EXPECT_EQ(w.rules->InitMapApplyPendingAttackCount(5), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "pending attack stays pending: map 5 has no attackable building"));
    EXPECT_EQ(waiting->HistoryType(), kvx::HistoryType::PendingAttack);
    EXPECT_TRUE(w.rules->HasPendingAttack());
}

// --- With the other groups ----------------------------------------------------------------------------------------

// The shields a blocked attack takes and the coins a thief takes are recorded for the ledger ("attacked",
// "robbed").
TEST(FakePlayersWithOtherGroups, ShieldsAndTheBlockSkillStopAttacksAndRobberiesTakeCoins) {
    FakeWorld w;
    // Held by reference, so the checks below read the current record. It is not cleared between
    // the steps, which is why the second lost shield brings the total to -2.
    const kvx::CurrencyMoves& moves = w.rules->CurrencyMoveRecord;
    const auto& data = w.rules->UserData();
    data->SetUserShield(1);
    auto level = std::make_shared<kvx::PetLevel>();
    level->ActiveSkillChance = 0.2f;
    auto pet = std::make_shared<kvx::UserPet>();
    pet->SetCurrentPetLevel(level);
    // The pet is entered directly as the holder of the block skill, so no pet tables are needed.
    // Its chance of 0.2 passes on a byte of 0 and fails on 255.
    w.rules->ActiveSkillPetDict.Set(kvx::ActiveSkillId::AttackBlockChance, pet);
    // Attack 1: the pet blocks (value 0). Attack 2: the pet fails (value 1), the shield blocks. Attack 3:
    // pending. Each attack first picks its attacker (one candidate).
    ScriptedBytes bytes({9, 0, 9, 255, 9, 255});
    engine::LogCapture log;
    w.rules->ApplyFakePlayerAttack(3, false, -300);
    EXPECT_EQ(log.Count("fake player attack fail! pet skill activated"), 1u);
    EXPECT_EQ(log.Count("fake player attack fail! shield - 1"), 1u);
    EXPECT_EQ(data->UserShield(), 0);
    EXPECT_EQ(moves.Of(kvx::Balance::Shield, kvx::MoveSource::Attacked), -1);
    EXPECT_EQ(w.CountOfType(kvx::HistoryType::AttackFail), 2);
    EXPECT_EQ(w.CountOfType(kvx::HistoryType::PendingAttack), 1);

    // Entering with one shield and two pending attacks: the older is blocked, the newer damages.
    w.rules->AddUserHistory(4, 8, 0, 0);
    data->SetUserShield(1);
    SeededBytes more(3);
    const auto success = w.rules->InitMapApplyPendingAttackCount(1);
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->PlayerId(), 8);
    EXPECT_EQ(log.Count("pending attack -> attack fail! shield - 1"), 1u);
    EXPECT_EQ(data->UserShield(), 0);
    EXPECT_EQ(moves.Of(kvx::Balance::Shield, kvx::MoveSource::Attacked), -2);

    data->SetUserCoin(1001);
    w.rules->UserFakePlayer()->SetStealQueue(1);
    // The default portion of 0.25 takes 250 of the 1001 coins, and the ledger holds the loss as a
    // negative amount.
    w.rules->ApplyFakePlayerSteal(0);
    EXPECT_EQ(data->UserCoin(), 751);
    EXPECT_EQ(moves.Of(kvx::Balance::Coin, kvx::MoveSource::Robbed), -250);
    // Nothing may end up under Other: each loss is recorded with its own source, and setting a
    // balance directly, as this test does, records no move.
    EXPECT_EQ(moves.Of(kvx::Balance::Shield, kvx::MoveSource::Other), 0);
    EXPECT_EQ(moves.Of(kvx::Balance::Coin, kvx::MoveSource::Other), 0);
}

}  // namespace
