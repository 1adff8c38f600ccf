// The rules service's frame: the preload and its caches, the single-row records with their first-run
// values, general configuration, the commit pair and the small operations on the current map and player.
#include "RulesFixture.h"
#include "data/dao/Daos.h"
#include "engine/core/Log.h"
#include "engine/loop/Task.h"
#include "sdk/AttributionClient.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using rulestest::RulesWorld;
using testing_support::kSmallSeed;

// Exercises the rules service over a seeded database: its preload, the single-row player records,
// configuration lookups, start-up steps, saving and event sending. A record such as UserData is
// read from its table on first access, or made there with first-run values, and stays the same
// object afterwards; changes to it live in memory until saved. Saving takes two steps in order,
// CommitUnitOfWork to write the marked rows and CommitDatabase to commit the transaction. Tests
// that need a stored row or a log capture in place set it up before the first access, since that
// access does the loading.
TEST(UserServicePreload, LoadsTheSixtySixCachesInNameOrderOnePerFrame) {
    // clang-format off
    const std::vector<std::string> expected{
        "BonusCardConfigDict", "BundlePackConfigList", "CardDict", "CardSetDict", "ChestDict", "ChestSequenceList",
        "DailyDealCardCoinCostList", "DailyDealList", "DailySpinBonusRewardList", "DailySpinForceSequenceList",
        "DailySpinJackpotConfigList", "DailySpinSlotConfigList", "DungeonConfigList", "EventPackConfigList",
        "FakePlayerAttackQueueDict", "FakePlayerDict", "FakePlayerInitStealQueueDict", "FakePlayerNodeLevelList",
        "FakePlayerStealQueueDict", "GeneralConfigDict", "LaunchEnergyConfigList", "MapDict",
        "MapPieceGemConfigList", "MapPieceSlotRewardQueueList", "MapSlotRewardCoinList", "NodeDict",
        "NodeLevelList", "NodeRewardList", "NotificationTextList", "OtherTextList", "PetDict", "PetLevelList",
        "QuestExpSlotRewardQueueList", "QuestRewardList", "QuestTaskList", "RewardList", "ServerEventList",
        "SlotConfigList", "SlotIndexList", "SlotRewardQueueList", "StealValueConfigList", "StoreProductList",
        "StoreProductOverrideRewardList", "TutorialDict", "TutorialTextList", "UserBonusCardConfigDict",
        "UserCardDict", "UserCardRarityDict", "UserCardSetDict", "UserChestSequenceDict", "UserDailyDealList",
        "UserData", "UserFakePlayer", "UserHistoryList", "UserLaunchEnergyConfigDict", "UserMapDict",
        "UserNodeDict", "UserPetDict", "UserPlayer", "UserQuestList", "UserSlotList", "UserSlotRewardQueueDict",
        "UserStats", "UserStoreProductDict", "UserTutorialDict", "VideoSlotRewardList"};
    // clang-format on
    std::vector<std::string> names;
    // The list is compared whole and in order because the preload walks it by position: UserData
    // at index 51 and UserStats at 62 fix the frames used below.
    for (const auto& entry : kvx::UserService::PreloadPropertyList()) names.emplace_back(entry.Name);
    EXPECT_EQ(names, expected);

    RulesWorld w;
    auto& host = engine::GameObject::Create("Host").AddComponent<rulestest::Host>();
    std::vector<float> values;
    // StartTask runs the preload as far as its first wait, so one progress value is there before a
    // frame has run. The callback writes to values, which has to outlive the task.
    engine::TaskHandle preload = host.StartTask(w.rules->PreloadAsync([&](float v) { values.push_back(v); }));
    // What the file holds, seen from another connection (as after a crash): only what was committed.
    tavro::SQLiteConnection file((w.data.Path() / "user.gamedata").string(), tavro::SQLiteConnection::kExistingFileFlags);
    auto singleRowsInFile = [&] {
        std::int64_t rows = 0;
        for (const char* table : {"user_data", "user_fake_player", "user_player", "user_stats"})
            rows += file.ExecuteScalar(std::string("SELECT count(*) FROM ") + table);
        return rows;
    };
    // The first step runs at once; then one step per frame.
    ASSERT_EQ(values, std::vector<float>{0.0f});
    // Frame 60 falls after UserData, UserFakePlayer and UserPlayer but before UserStats, which
    // makes it the point to look for a partly written player.
    for (int frame = 1; frame <= 66; ++frame) {
        w.harness.RunFrames(1);
        EXPECT_EQ(values.size(), static_cast<std::size_t>(frame + 1));
        // The single rows are made on the way (UserData at frame 51 to UserStats at 62) and written together
        // once the last table is loaded, so a start stopped on the way leaves none of them in the file.
        if (frame == 60) {
            EXPECT_EQ(w.rules->UserData()->CurrentMapId(), 1);
            EXPECT_EQ(singleRowsInFile(), 0);
        }
    }
    // Progress is the step's index over the 66 entries, not the finished share: index 33 reports
    // 0.5 and the last entry 65/66, so 1.0 arrives as a separate 67th value.
    for (std::size_t i = 0; i < 66; ++i) EXPECT_FLOAT_EQ(values[i], static_cast<float>(i) / 66.0f);
    EXPECT_FLOAT_EQ(values.back(), 1.0f);
    EXPECT_EQ(singleRowsInFile(), 4);
    EXPECT_FALSE(w.db.Connection().IsInTransaction());
    // The final value comes one frame before the task ends, so code that waits for the handle
    // continues a frame later than code that waits for 1.0.
    EXPECT_TRUE(preload.IsRunning());
    w.harness.RunFrames(1);
    EXPECT_FALSE(preload.IsRunning());
}

TEST(UserServiceFirstRun, AFreshInstallGetsTheFirstRunValues) {
    RulesWorld w;
    const auto& data = w.rules->UserData();
    EXPECT_EQ(data->UserCoin(), 1000);
    EXPECT_EQ(data->UserGem(), 10);
    EXPECT_EQ(data->UserEnergy(), 50);
    EXPECT_EQ(data->UserFood(), 3);
    EXPECT_EQ(data->NextEnergyRemainTime(), 300);
    EXPECT_EQ(data->LaunchEnergy(), 1);
    EXPECT_EQ(data->MapPieceSlotRewardQueueIndex(), 1);
    // Taken from the RequireShootCount of the queue row at the index just above, here 12 for row
    // 1; the quest count is made the same way.
    EXPECT_EQ(data->MapPieceRewardRemainShootCount(), 12);
    EXPECT_EQ(data->QuestExpSlotRewardQueueIndex(), 1);
    EXPECT_EQ(data->QuestExpRewardRemainShootCount(), 7);
    EXPECT_EQ(data->CurrentMapId(), 1);
    ASSERT_NE(data->CurrentMap(), nullptr);
    EXPECT_EQ(data->CurrentMap()->MapId, 1);
    EXPECT_EQ(data->DailyDealIndex(), 1);
    EXPECT_EQ(data->DailySpinEnergy(), 1);
    EXPECT_EQ(data->DailySpinForceIndex(), 1);
    EXPECT_EQ(data->DailySpinJackpotIndex(), 1);
    EXPECT_EQ(data->DailySpinBonusRewardIndex(), 1);
    EXPECT_EQ(data->LowRateGroup(), 1);
    EXPECT_FALSE(data->Inited());
    // No commit was called: making the record inserts its row at once, so SQL finds it already.
    EXPECT_EQ(w.db.Scalar("SELECT user_coin FROM user_data"), 1000);

    const auto& fake = w.rules->UserFakePlayer();
    EXPECT_EQ(fake->AttackQueue(), 1);
    EXPECT_EQ(fake->StealQueue(), 0);
    EXPECT_EQ(fake->OnlineAttackRemainTime(), 600);
    EXPECT_EQ(fake->StealRemainTime(), 1800);
    EXPECT_EQ(fake->ChangeStealRemainShootCount(), 10);
    EXPECT_EQ(fake->VideoChangeStealRemainWatchCount(), 1);
    EXPECT_EQ(w.rules->UserStats()->SessionCount(), 1);
    EXPECT_EQ(w.rules->UserPlayer()->PlayerName(), "");
    // The same records for the life of the service.
    EXPECT_EQ(w.rules->UserData().get(), data.get());
}

TEST(UserServiceFirstRun, MissingQueueRowsAndAnOversizedCoinValueDegradeSafely) {
    // This seed has no map and no queue rows. The two amounts lie outside the 32-bit range, where
    // a plain cast from floating point is undefined, so they are clamped to 2147483647 and
    // -2147483648.
    RulesWorld w(R"(INSERT INTO general_config ("key", "value") VALUES ('InitialCoin', 1e12), ('InitialGem', -1e12);)");
    engine::LogCapture log;
    const auto& data = w.rules->UserData();
    EXPECT_EQ(data->UserCoin(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(data->UserGem(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(data->MapPieceRewardRemainShootCount(), 0);
    EXPECT_EQ(data->QuestExpRewardRemainShootCount(), 0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "MapPieceSlotRewardQueueList has no row with index 1; its first shoot count is 0"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "QuestExpSlotRewardQueueList has no row with index 1; its first shoot count is 0"));
    EXPECT_EQ(data->CurrentMap(), nullptr) << "no map 1 in this configuration";
}

TEST(UserServiceFirstRun, AStoredPlayerOnMapZeroIsReadAsMapOneAndSaved) {
    RulesWorld w;
    w.db.Connection().Execute("INSERT INTO user_data (user_star, current_map_id, user_coin) VALUES (4, 0, 77)");
    const auto& data = w.rules->UserData();
    EXPECT_EQ(data->UserCoin(), 77);
    EXPECT_EQ(data->CurrentMapId(), 1);
    EXPECT_EQ(data->CurrentMap(), w.rules->GetMap(1));
    EXPECT_EQ(data->DisplayStar(), 4);
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT current_map_id FROM user_data"), 1);
}

TEST(UserServiceConfig, AMissingGeneralConfigKeyLogsEveryTimeAndAnswersZero) {
    RulesWorld w(R"(INSERT INTO general_config ("key", "value") VALUES ('TotalEnergy', 50), ('TotalEnergy', 60);)");
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(w.rules->GetGeneralConfig("TotalEnergy"), 50) << "the first row of a repeated key wins";
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Warning, "GeneralConfigDict: key TotalEnergy is not unique; the first row is kept"));
    // A missing key is not remembered: the lookup answers 0 and logs again on the second call, at
    // Info level rather than Warning.
    EXPECT_FLOAT_EQ(w.rules->GetGeneralConfig("Nope"), 0);
    EXPECT_FLOAT_EQ(w.rules->GetGeneralConfig("Nope"), 0);
    EXPECT_EQ(log.Count("general config Nope not found!"), 2u);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "general config Nope not found!"));
}

TEST(UserServiceCommit, AFailedDatabaseCommitIsLoggedRolledBackAndWrittenByTheNextCommit) {
    RulesWorld w;
    w.rules->CommitDatabase();  // nothing open: an empty commit succeeds
    EXPECT_FALSE(w.db.Connection().IsInTransaction());

    auto& c = w.db.Connection();
    c.Execute("PRAGMA foreign_keys = ON");
    c.Execute("CREATE TABLE parent (id integer primary key)");
    // A deferred reference is checked at COMMIT, not at the insert, so the orphan row below is
    // accepted and the failure lands inside CommitDatabase.
    c.Execute("CREATE TABLE child (parent_id integer REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
    w.rules->UpdateUserPlayer("Ann");
    // Writes the new name and leaves the transaction open, so the insert that follows joins it;
    // outside a transaction that insert would fail by itself.
    w.rules->CommitUnitOfWork();
    c.Execute("INSERT INTO child VALUES (1)");  // makes the commit fail
    engine::LogCapture log;
    w.rules->CommitDatabase();
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, std::string("DB exception: FOREIGN KEY constraint failed") +
                                                     std::string(kvx::UserService::kSaveRetried)));
    // SQLite keeps the transaction open when a deferred constraint fails its COMMIT, so this holds
    // only because the service rolls back explicitly.
    EXPECT_FALSE(c.IsInTransaction());
    EXPECT_EQ(w.db.Text("SELECT player_name FROM user_player"), "");

    // The rollback also removed the orphan child row, which nothing writes again, so this commit
    // can succeed.
    w.Commit();  // the rolled-back row was marked again
    EXPECT_EQ(w.db.Text("SELECT player_name FROM user_player"), "Ann");
}

TEST(UserServiceFrame, CurrentMapStarsPlayerNameAndQueueRows) {
    RulesWorld w(std::string(kSmallSeed) +
                 R"(INSERT INTO map (map_id) VALUES (2);
                    INSERT INTO quest_exp_slot_reward_queue ("index", require_shoot_count) VALUES (2, 5);)");
    const auto& data = w.rules->UserData();
    w.rules->UpdateCurrentMapId(2);
    EXPECT_EQ(data->CurrentMap(), w.rules->GetMap(2));
    // An id without a map row is accepted and saved as 9, with CurrentMap left null, so readers of
    // CurrentMap must check it.
    w.rules->UpdateCurrentMapId(9);
    EXPECT_EQ(data->CurrentMap(), nullptr);
    EXPECT_EQ(w.rules->GetMap(9), nullptr);

    // Changes the record in memory; the commit below saves the new map id of this same row but
    // leaves user_star at 0 on file.
    data->SetUserStar(6);
    w.rules->UpdateDisplayStar();
    EXPECT_EQ(data->DisplayStar(), 6);
    w.rules->UpdateUserPlayer("Ann");
    w.Commit();
    EXPECT_EQ(w.db.Scalar("SELECT current_map_id FROM user_data"), 9);
    EXPECT_EQ(w.db.Scalar("SELECT user_star FROM user_data"), 0) << "the shown stars are not a save";
    EXPECT_EQ(w.db.Text("SELECT player_name FROM user_player"), "Ann");

    EXPECT_EQ(w.rules->GetQuestExpSlotRewardQueue(2)->RequireShootCount, 5);
    EXPECT_EQ(w.rules->GetQuestExpSlotRewardQueue(3), nullptr);
    EXPECT_EQ(w.rules->GetMapPieceSlotRewardQueue(1)->RequireShootCount, 12);
}

TEST(UserServiceFrame, TheStartUpStepsRunInTheirBindingOrder) {
    std::vector<std::string> names;
    // InitialisePlayerRows runs its steps in list order and stops at the first failure, so the
    // order here also decides which steps a failure leaves undone.
    for (const auto& step : kvx::UserService::StartUpSteps()) names.emplace_back(step.Name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"InitUserPet", "InitUserRuntime", "InitUserNode", "InitUserMap", "InitUserCard",
                                        "InitUserCardSet", "InitUserCardRarity", "InitUserChestSequence",
                                        "InitUserBonusCardConfig", "InitUserDailyDeal", "InitUserLaunchEnergyConfig",
                                        "InitUserQuest", "InitUserSlotAndUserRewardQueue", "InitUserStoreProduct",
                                        "InitUserTutorial", "InitUserHistory"}));
}

TEST(UserServiceFrame, AFailingStartUpStepRollsThePlayerRowsBackAndStops) {
    RulesWorld w;
    std::vector<std::string> ran;
    // The test's own steps replace the real list: the first makes a row so there is something to
    // roll back, the second throws, and the third would record itself if the chain went on.
    const std::vector<kvx::UserService::StartUpStep> steps{
        {"InitUserCard",
         [&](kvx::UserService&) {
             ran.push_back("card");
             kvx::UserCard card;
             card.SetCardId(5);
             kvx::UserCardDao::Create(card);
         }},
        {"InitUserCardSet", [&](kvx::UserService&) { throw tavro::InvalidOperationException("broken set"); }},
        {"InitUserHistory", [&](kvx::UserService&) { ran.push_back("history"); }},
    };
    // The answer names the failed step and the exception's text; nullopt, as in the last check of
    // this test, means success.
    EXPECT_EQ(w.rules->InitialisePlayerRows(w.db.Connection(), steps), "InitUserCardSet failed: broken set");
    EXPECT_EQ(ran, std::vector<std::string>{"card"}) << "the chain stops at the failure";
    EXPECT_FALSE(w.db.Connection().IsInTransaction());
    // Nothing of it reached the file, not even at the disconnect; the created row is marked again.
    w.db.service->Disconnect();
    tavro::SQLiteConnection file((w.data.Path() / "user.gamedata").string());
    EXPECT_EQ(file.ExecuteScalar("SELECT count(*) FROM user_card"), 0);
    EXPECT_EQ(w.db.unitOfWork->MarkedCount(), 1u);

    EXPECT_EQ(w.rules->InitialisePlayerRows(*std::make_shared<tavro::SQLiteConnection>(":memory:"), {}), std::nullopt);
}

TEST(UserServiceStats, EventsGoThroughTheAnalyticsClientAndAreSkippedWithoutOne) {
    RulesWorld w;
    engine::LogCapture log;
    EXPECT_FALSE(w.rules->SendStatsEvent("node_repair_007", 3)) << "no service registered";
    const auto analytics = rulestest::RecordAnalytics();
    // Keeps the service registered but takes its client away, a second way to have nowhere to
    // send; both give false and the same log line.
    analytics->client.reset();
    EXPECT_FALSE(w.rules->SendStatsEvent("node_repair_007", 3)) << "registered, not initialised";
    EXPECT_EQ(log.Count("track stats: no analytics client; node_repair_007 is not sent"), 2u);

    analytics->client = std::make_unique<sdk::AttributionClient>("key");
    EXPECT_TRUE(w.rules->SendStatsEvent("node_repair_007", 3));
    // The list holds one event: the two refused calls were dropped, not queued for the new client,
    // and the number 3 is sent as text.
    EXPECT_EQ(analytics->client->SentEvents(),
              (std::vector<std::pair<std::string, std::string>>{{"node_repair_007", "3"}}));
}

}  // namespace
