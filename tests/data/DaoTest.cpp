// Data access objects: identity of mapped rows, the two caches, create with its key, and configuration reads
// (the entities' change notices are in EntityNoticeTest.cpp).
#include "DataTestSupport.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using namespace kvx;

// GoogleTest builds a new fixture object for each test, so db gives every test its own file and
// empty row caches. Its destructor unhooks the data access helpers again, which lets tests reuse
// keys such as 1 or 5 without meeting each other's rows.
class DaoTest : public ::testing::Test {
protected:
    datatest::ProgressDatabase db;
};

TEST_F(DaoTest, MapOfOneEntityGivesOneRowAndTwoSavesWriteOneUpdate) {
    UserStoreProduct product;
    product.SetStoreProductId(7);
    ASSERT_TRUE(UserStoreProductDao::Create(product));
    EXPECT_EQ(UserStoreProductDao::Map(product), UserStoreProductDao::Map(product));

    // The hook is installed after the create, so just the saves are watched. Both saves mark the
    // same mapped row, so Commit writes it once, with the value it holds by then: 2, not 1.
    datatest::ChangeCounter changes(*db.connection);
    product.SetPurchaseCount(1);
    UserStoreProductDao::Save(product);
    product.SetPurchaseCount(2);
    UserStoreProductDao::Save(product);
    db.unitOfWork->Commit();
    EXPECT_EQ(changes.updates, 1);
    EXPECT_EQ(db.connection->ExecuteScalar("SELECT purchase_count FROM user_store_product"), 2);
}

TEST_F(DaoTest, KeyedEntitiesMapToTheirOwnRowsAndGetAllRebuildsTheCache) {
    for (int type : {1, 2}) {
        UserQuest quest;
        quest.SetEventType(type);
        UserQuestDao::Create(quest);
    }
    auto quests = UserQuestDao::GetAll();
    ASSERT_EQ(quests.size(), 2u);
    EXPECT_NE(UserQuestDao::Map(*quests[0]), UserQuestDao::Map(*quests[1]));
    quests[0]->SetExp(10);
    quests[1]->SetExp(20);
    // Taken before the second read, to show below that GetAll built another row object for the
    // same key.
    auto marked = UserQuestDao::Map(*quests[0]);
    UserQuestDao::Save(*quests[0]);
    UserQuestDao::Save(*quests[1]);

    // A new read replaces the cache; the row object the unit of work holds stays valid and is written.
    auto reread = UserQuestDao::GetAll();
    EXPECT_NE(UserQuestDao::Map(*reread[0]), marked);
    db.unitOfWork->Commit();
    // 10 + 20 = 30 needs both saved rows to be written, although the cache was replaced between
    // Save and Commit.
    EXPECT_EQ(db.connection->ExecuteScalar("SELECT sum(exp) FROM user_quest"), 30);
}

// No key is set on either entity. Each Create writes its row and returns with the key filled in,
// without a Commit of the unit of work.
TEST_F(DaoTest, CreateCopiesTheGivenAutoincrementKeyIntoTheEntity) {
    UserHistory first, second;
    EXPECT_TRUE(UserHistoryDao::Create(first));
    EXPECT_TRUE(UserHistoryDao::Create(second));
    EXPECT_EQ(first.UserHistoryId(), 1);
    EXPECT_EQ(second.UserHistoryId(), 2);
    EXPECT_EQ(UserHistoryDao::Map(second), UserHistoryDao::Map(second));

    UserStats stats;
    stats.SetSessionCount(1);
    EXPECT_TRUE(UserStatsDao::Create(stats));
    EXPECT_EQ(stats.UserStatsId(), 1);
    auto read = UserStatsDao::GetAll();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->SessionCount(), 1);
    // The entity just read and the local one are separate objects, yet they map to one row.
    EXPECT_EQ(UserStatsDao::Map(*read[0]), UserStatsDao::Map(stats));  // the single-row cache
}

// At start-up every creation is flushed into one open transaction; a second row with a cached key would fail
// on the primary key and take the whole transaction with it. It is refused before anything is written.
TEST_F(DaoTest, ACreateWithACachedKeyIsRefusedBeforeAnyWrite) {
    engine::LogCapture log;
    // Opened on the connection itself, so the refusal can be seen to leave the transaction open
    // and the first card still able to commit.
    db.connection->BeginTransaction();
    UserCard card;
    card.SetCardId(5);
    ASSERT_TRUE(UserCardDao::Create(card));
    UserCard twin;
    twin.SetCardId(5);
    // The quantity differs from the first card's 0, so the last check on user_card would show a
    // twin that had overwritten it.
    twin.SetQuantity(3);
    datatest::ChangeCounter changes(*db.connection);
    EXPECT_FALSE(UserCardDao::Create(twin));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "UserCardDao.Create: CardId 5 already exists"));
    EXPECT_EQ(changes.inserts + changes.updates, 0);
    EXPECT_TRUE(db.connection->IsInTransaction());
    db.connection->Commit();
    EXPECT_EQ(db.Count("user_card"), 1);
    EXPECT_EQ(db.connection->ExecuteScalar("SELECT quantity FROM user_card"), 0);

    UserData data;
    ASSERT_TRUE(UserDataDao::Create(data));
    EXPECT_FALSE(UserDataDao::Create(data));
    EXPECT_EQ(db.Count("user_data"), 1);
}

// The update at Commit matches no row. Neither call throws, so the log entry is the one sign of
// the loss.
TEST_F(DaoTest, SavingAnEntityThatWasNeverCreatedWritesNothingAndWarns) {
    engine::LogCapture log;
    UserPet pet;
    pet.SetPetId(3);
    UserPetDao::Save(pet);
    db.unitOfWork->Commit();
    EXPECT_EQ(db.Count("user_pet"), 0);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "update of KVX.Models.DB.UserPet changed no row (1 row not saved)"));
}

TEST_F(DaoTest, ReadBackEntitiesCarryTheStoredColumnsAndFreshRuntimeMembers) {
    UserDailyDeal deal;
    deal.SetSlot(2);
    deal.SetCurrentRewardType("Card");
    deal.SetPurchased(true);
    // This member has no stored column: it is set to true here and must read back as false.
    deal.SetCardRewardIsNew(true);
    UserDailyDealDao::Create(deal);
    UserSlot slot;
    slot.SetCurrentRewardAmount(25);
    slot.SetCurrentRarity(3);
    UserSlotDao::Create(slot);
    UserFakePlayer fake;
    fake.SetVideoChangeStealRemainWatchCount(4);
    UserFakePlayerDao::Create(fake);

    // Drops the rows cached by the creates, so the values below have to come from the tables.
    kvx::ResetDaoCachesForTests();
    auto readDeal = UserDailyDealDao::GetAll().at(0);
    EXPECT_EQ(readDeal->CurrentRewardType(), "Card");
    EXPECT_TRUE(readDeal->Purchased());
    EXPECT_FALSE(readDeal->CardRewardIsNew());
    EXPECT_EQ(UserSlotDao::GetAll().at(0)->CurrentRewardAmount(), 25);
    // Column names can differ from member names: CurrentRewardAmount is kept in current_amount,
    // and the watch count below in a column named for shoots. Renaming either column would cut off
    // values already saved.
    EXPECT_EQ(db.connection->ExecuteScalar("SELECT current_amount FROM user_slot"), 25);
    EXPECT_EQ(db.connection->ExecuteScalar("SELECT video_change_steal_remain_shoot_count FROM user_fake_player"), 4);
    EXPECT_EQ(UserFakePlayerDao::GetAll().at(0)->VideoChangeStealRemainWatchCount(), 4);
}

TEST_F(DaoTest, ConfigurationReadsGiveNewRecordsEveryTime) {
    // The fixture creates the progress tables, so these two configuration tables are added here.
    for (const tavro::TableDesc* table : {&db::BundlePackConfig::Table(), &db::EventPackConfig::Table()})
        db.connection->SchemaSync(*table);
    // Without a column list the values follow the column order of the table description, so adding
    // or moving a column there breaks this insert.
    db.connection->Execute("INSERT INTO bundle_pack_config VALUES (11, 'Map', 2, 3600, 1, 3, 4.99, 12, 13, 5)");
    db.connection->Execute("INSERT INTO event_pack_config (\"EventId\", slot, store_product_id) VALUES (9, 1, 11)");

    auto first = BundlePackConfigDao::GetAll();
    auto second = BundlePackConfigDao::GetAll();
    ASSERT_EQ(first.size(), 1u);
    // Compares the pointers, not the contents: unlike mapped rows, configuration records are not
    // shared between reads.
    EXPECT_NE(first[0], second[0]);
    const BundlePackConfig& pack = *first[0];
    EXPECT_EQ(pack.StoreProductId, 11);
    EXPECT_EQ(pack.PackType, "Map");
    EXPECT_EQ(pack.Order, 2);
    EXPECT_EQ(pack.Duration, 3600);
    EXPECT_EQ(pack.Slot, 1);
    EXPECT_EQ(pack.RequireReferenceId, 3);
    // The column holds a double and the member a float, so the expected value needs the f suffix
    // to compare equal.
    EXPECT_EQ(pack.HighestPurchasedIAPValue, 4.99f);
    EXPECT_EQ(pack.FollowUpStoreProductId, 12);
    EXPECT_EQ(pack.NoPurchaseFollowUpStoreProductId, 13);
    EXPECT_EQ(pack.IconId, 5);
    EXPECT_EQ(second[0]->IconId, 5);
    EXPECT_EQ(EventPackConfigDao::GetAll().at(0)->EventId, 9);
}

}  // namespace
