// The object-relational core: transactions and savepoints, row writes and reads, values, statements and the
// schema sync.
#include "DataTestSupport.h"
#include "data/orm/SQLiteException.h"
#include "data/orm/Transaction.h"
#include "data/rows/Rows.h"
#include "engine/core/Log.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using kvx::db::UserCard;
using tavro::SQLiteConnection;

// Runs the connection against a real database file in a temporary folder. The fixture syncs two
// tables and records the end of each transaction, true for a commit and false for a rollback, so
// tests can compare the endings with the rows that remain. Tests of stored values write raw SQL,
// which gets past the row types, and read back through Table while a LogCapture collects warnings.
// Where a result must have reached the file, a second connection counts the rows.
class SQLiteConnectionTest : public ::testing::Test {
protected:
    // The subscription comes after the schema syncs, so whatever transactions those may run stay
    // out of endings and a test starts with an empty list.
    void SetUp() override {
        db = std::make_shared<SQLiteConnection>(dir / "test.db");
        db->SchemaSync(UserCard::Table());
        db->SchemaSync(kvx::db::UserHistory::Table());
        ended = db->TransactionEnded.Subscribe([this](bool committed) { endings.push_back(committed); });
    }
    // CardId is the key, so inserting an id that is already present throws. The savepoint test
    // relies on that to cause its failure.
    void InsertCard(int id, int quantity) {
        UserCard card{.CardId = id, .Quantity = quantity};
        db->Insert(card);
    }
    std::int64_t Cards() { return db->ExecuteScalar("SELECT count(*) FROM user_card"); }

    // Members are destroyed in reverse order: the subscription goes before the vector its callback
    // writes to, and the connection pointer before the folder that holds the file.
    datatest::TempDir dir;
    std::shared_ptr<SQLiteConnection> db;
    std::vector<bool> endings;
    engine::Subscription ended;
};

TEST_F(SQLiteConnectionTest, BeginInsideATransactionFails) {
    db->BeginTransaction();
    try {
        db->BeginTransaction();
        // FAIL records the failure and returns from the test without throwing, so the handler
        // below does not see it.
        FAIL() << "no failure";
    } catch (const tavro::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Cannot begin a transaction while already in a transaction.");
    }
    // The refused second begin must leave the first transaction open, so that one commit still
    // ends it and gives a single ending.
    EXPECT_TRUE(db->IsInTransaction());
    db->Commit();
    EXPECT_FALSE(db->IsInTransaction());
    EXPECT_EQ(endings, std::vector<bool>{true});
}

TEST_F(SQLiteConnectionTest, FailureInANestedSavepointRollsBackTheWholeTransaction) {
    db->BeginTransaction();
    InsertCard(1, 1);
    db->RunInTransaction([&] { InsertCard(2, 1); });  // released into the open transaction
    // Card 3 goes in, then the inner insert of card 1 hits the existing key and the exception
    // passes through both levels. Cards 1 and 2 are lost as well, although the savepoint of card 2
    // had already been released, so the count is 0.
    EXPECT_THROW(db->RunInTransaction([&] {
        InsertCard(3, 1);
        db->RunInTransaction([&] { InsertCard(1, 5); });  // duplicate key
    }),
                 tavro::SQLiteException);
    EXPECT_FALSE(db->IsInTransaction());
    EXPECT_EQ(Cards(), 0);
    // One ending for the whole transaction, not one for each level that the exception leaves.
    EXPECT_EQ(endings, std::vector<bool>{false});

    // The connection is usable afterwards, and a savepoint of its own is a committed transaction.
    db->RunInTransaction([&] { InsertCard(4, 1); });
    EXPECT_EQ(endings, (std::vector<bool>{false, true}));
    // A second connection sees only committed rows, so finding card 4 proves that the outermost
    // RunInTransaction committed.
    SQLiteConnection other(dir / "test.db");
    EXPECT_EQ(other.ExecuteScalar("SELECT count(*) FROM user_card"), 1);
}

TEST_F(SQLiteConnectionTest, ATransactionGuardRollsBackUnlessCommitted) {
    {
        // The guard leaves its scope without Commit, so card 1 is rolled back and the first ending
        // is false.
        tavro::Transaction transaction(*db);
        InsertCard(1, 1);
    }
    {
        tavro::Transaction transaction(*db);
        InsertCard(2, 1);
        // After an explicit commit the guard's destructor must do nothing more, which is why this
        // block adds only one ending, true.
        transaction.Commit();
    }
    // Join takes over the open transaction: leaving it uncommitted rolls back what came before it too.
    db->BeginTransaction();
    InsertCard(3, 1);
    { auto joined = tavro::Transaction::Join(*db); }
    EXPECT_FALSE(db->IsInTransaction());
    // Only card 2 is left: card 1 went with the first guard and card 3 with the joined
    // transaction.
    EXPECT_EQ(Cards(), 1);
    EXPECT_EQ(endings, (std::vector<bool>{false, true, false}));
    // A connection closed under the guard: nothing is left to roll back and nothing is thrown.
    EXPECT_NO_THROW({
        tavro::Transaction transaction(*db);
        db->Close();
    });
}

// Neither call may throw, and neither may raise TransactionEnded, so a listener is not told of a
// transaction that never existed.
TEST_F(SQLiteConnectionTest, CommitAndRollbackWithoutATransactionDoNothing) {
    db->Commit();
    db->Rollback();
    EXPECT_TRUE(endings.empty());
}

TEST_F(SQLiteConnectionTest, InsertWritesBackAnAutoincrementKeyAndKeepsAGivenOne) {
    // The first two rows have no key set and receive 1 and 2, written back into the objects. The
    // third brings its own key, 7, which must be stored unchanged.
    kvx::db::UserHistory first, second, given{.UserHistoryId = 7};
    db->Insert(first);
    db->Insert(second);
    db->Insert(given);
    EXPECT_EQ(first.UserHistoryId, 1);
    EXPECT_EQ(second.UserHistoryId, 2);
    EXPECT_EQ(given.UserHistoryId, 7);
    kvx::db::UserHistory next;
    // Autoincrement continues after the largest key used so far, so the row after 7 gets 8 and not
    // 3.
    db->Insert(next);
    EXPECT_EQ(next.UserHistoryId, 8);
}

// The key alone selects the row, and the return value is the number of rows changed. A key that is
// not in the table gives 0 and is not an error.
TEST_F(SQLiteConnectionTest, UpdateAndDeleteByKeyAnswerTheChangedRows) {
    InsertCard(1, 1);
    UserCard card{.CardId = 1, .Quantity = 9};
    UserCard missing{.CardId = 2};
    EXPECT_EQ(db->Update(card), 1);
    EXPECT_EQ(db->Update(missing), 0);
    EXPECT_EQ(db->ExecuteScalar("SELECT quantity FROM user_card WHERE card_id = 1"), 9);
    EXPECT_EQ(db->Delete(missing), 0);
    EXPECT_EQ(db->Delete(card), 1);
    EXPECT_EQ(Cards(), 0);
}

TEST_F(SQLiteConnectionTest, TableReadsNewRowsInKeyOrder) {
    // Inserted out of order on purpose: 5, 2, 9 must come back as 2, 5, 9. Quantity is ten times
    // the id, which ties a row's values to its key.
    for (int id : {5, 2, 9}) InsertCard(id, id * 10);
    auto rows = db->Table<UserCard>();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->CardId, 2);
    EXPECT_EQ(rows[1]->CardId, 5);
    EXPECT_EQ(rows[2]->CardId, 9);
    EXPECT_EQ(rows[2]->Quantity, 90);
    // Compares pointers: a second read makes new objects, so changing a row from one read does not
    // alter the rows of another. The first object is still held by rows, so its address cannot
    // have been reused.
    EXPECT_NE(db->Table<UserCard>()[0], rows[0]);
}

TEST_F(SQLiteConnectionTest, ValuesRoundTripAndNullReadsAsTheDefault) {
    db->SchemaSync(kvx::db::UserData::Table());
    // The coin amount does not fit 32 bits and the date is a leap day, so a narrowed integer or a
    // wrong calendar step would show.
    kvx::db::UserData data{.UserCoin = 9'000'000'000'123LL,
                           .Inited = true,
                           .LaunchTime = tavro::DateTime::FromParts(2024, 2, 29, 23, 59, 58),
                           .LaunchVersion = "1.2.3",
                           .GameTime = 4.99f};
    db->Insert(data);
    // Checks the stored form itself, not just the round trip: the date-time is text in this layout
    // and the boolean is 1. Other SQL that compares these columns depends on both.
    EXPECT_EQ(
        db->ExecuteScalar("SELECT count(*) FROM user_data WHERE launch_time = '2024-02-29 23:59:58' AND inited = 1"),
        1);
    auto read = db->Table<kvx::db::UserData>().at(0);
    EXPECT_EQ(read->UserCoin, 9'000'000'000'123LL);
    EXPECT_TRUE(read->Inited);
    EXPECT_EQ(read->LaunchTime, data.LaunchTime);
    EXPECT_EQ(read->LaunchVersion, "1.2.3");
    EXPECT_EQ(read->GameTime, 4.99f);

    // NULL is written by SQL into columns that held other values, so the defaults read below
    // cannot be leftovers. The sign-out time gets an empty string instead, which must read as the
    // empty date-time too.
    db->Execute(
        "UPDATE user_data SET user_coin = NULL, inited = NULL, launch_time = NULL, sign_out_time = '', "
        "launch_version = NULL, game_time = NULL");
    read = db->Table<kvx::db::UserData>().at(0);
    EXPECT_EQ(read->UserCoin, 0);
    EXPECT_FALSE(read->Inited);
    EXPECT_TRUE(read->LaunchTime.IsEmpty());
    EXPECT_TRUE(read->SignOutTime.IsEmpty());
    EXPECT_EQ(read->LaunchVersion, "");
    EXPECT_EQ(read->GameTime, 0.0f);
}

// A stored value the member cannot hold reads as the nearest one it can, with a warning naming where it is.
TEST_F(SQLiteConnectionTest, ValuesBeyondTheMemberTypeSaturateWithAWarning) {
    db->SchemaSync(kvx::db::UserData::Table());
    constexpr std::int64_t kLongest = std::numeric_limits<std::int64_t>::max();
    // The first field is the assignment list of an UPDATE on a row of zeros, followed by the
    // values expected from the read. A column that the list does not name is expected as 0.
    struct Case {
        const char* set;
        std::int32_t gem;
        std::int64_t coin;
        float gameTime;
        const char* warning;  // null: none
    };
    // 4294967297 is 2^32 + 1, so merely cutting it to 32 bits would give 1; the expected result is
    // the limit, 2147483647. The first row holds the largest integers themselves and must not
    // warn, while 2147483648, one beyond the 32-bit limit, must.
    const Case cases[] = {
        {"user_gem = 2147483647, user_coin = 9223372036854775807, game_time = 1e38", 2147483647, kLongest, 1e38f,
         nullptr},
        {"user_gem = 4294967297", 2147483647, 0, 0, "user_gem of the row with user_id 1: 4294967297 is out of range"},
        {"user_gem = 2147483648", 2147483647, 0, 0, "user_gem of the row with user_id 1: 2147483648 is out of range"},
        {"user_gem = -2147483649", -2147483647 - 1, 0, 0,
         "user_gem of the row with user_id 1: -2147483649 is out of range"},
        {"user_coin = 1e30", 0, kLongest, 0, "user_coin of the row with user_id 1: 1.0e+30 is out of range"},
        {"game_time = -1e300", 0, 0, -std::numeric_limits<float>::max(),
         "game_time of the row with user_id 1: -1.0e+300 is out of range"},
    };
    for (const Case& c : cases) {
        db->Execute("DELETE FROM user_data");
        db->Execute("INSERT INTO user_data (user_id, user_gem, user_coin, game_time) VALUES (1, 0, 0, 0)");
        db->Execute(std::string("UPDATE user_data SET ") + c.set);
        // Created after the SQL that prepares the row, so that the captured warnings are those of
        // the read.
        engine::LogCapture log;
        auto read = db->Table<kvx::db::UserData>().at(0);
        EXPECT_EQ(read->UserGem, c.gem) << c.set;
        EXPECT_EQ(read->UserCoin, c.coin) << c.set;
        EXPECT_EQ(read->GameTime, c.gameTime) << c.set;
        const auto warnings = log.Texts(engine::LogLevel::Warning);
        if (!c.warning) {
            EXPECT_TRUE(warnings.empty()) << c.set;
            continue;
        }
        // Exactly one warning, and an ASSERT because the next line indexes the list.
        ASSERT_EQ(warnings.size(), 1u) << c.set;
        EXPECT_EQ(warnings[0], "user_data." + std::string(c.warning) + "; the nearest value in range is used");
    }
}

// A value stored as another type than its column's reads as SQLite converts it, as ever, now with a warning
// naming where it is; NULL, an empty date-time and any value in a text column are no such value.
TEST_F(SQLiteConnectionTest, ValuesStoredAsAnotherTypeReadAsConvertedWithAWarning) {
    db->SchemaSync(kvx::db::UserData::Table());
    struct Case {
        const char* set;
        const char* warning;  // after "user_data.", null: none
    };
    // Text that is no number keeps its type in a numeric column, and SQLite converts it on reading
    // by its leading digits: '12 gems' gives 12, while 'lots' and 'yes' give 0. The last row puts
    // the values that need no warning together, among them the integer 7 in a text column.
    const Case cases[] = {
        {"user_coin = 'lots'", "user_coin of the row with user_id 1: the text \"lots\" is not an integer; 0 is used"},
        {"user_gem = '12 gems'", "user_gem of the row with user_id 1: the text \"12 gems\" is not an integer; 12 is used"},
        {"inited = 'yes'", "inited of the row with user_id 1: the text \"yes\" is not an integer; 0 is used"},
        {"game_time = X'00ff'", "game_time of the row with user_id 1: a blob of 2 bytes is not a number; 0 is used"},
        {"launch_time = 20240229",
         "launch_time of the row with user_id 1: the integer 20240229 is not a date-time; the empty date-time is used"},
        {"sign_out_time = 'yesterday'",
         "sign_out_time of the row with user_id 1: the text \"yesterday\" is not a date-time; the empty date-time is used"},
        {"user_coin = NULL, game_time = 2.5, launch_time = '', sign_out_time = '2024-02-29 23:59:58', launch_version = 7",
         nullptr},
    };
    for (const Case& c : cases) {
        db->Execute("DELETE FROM user_data");
        db->Execute("INSERT INTO user_data (user_id) VALUES (1)");
        db->Execute(std::string("UPDATE user_data SET ") + c.set);
        engine::LogCapture log;
        db->Table<kvx::db::UserData>();
        const auto warnings = log.Texts(engine::LogLevel::Warning);
        if (!c.warning) {
            EXPECT_TRUE(warnings.empty()) << c.set;
            continue;
        }
        // Comparing whole vectors also fails on a second warning for the same value.
        EXPECT_EQ(warnings, std::vector<std::string>{"user_data." + std::string(c.warning)}) << c.set;
    }
    // The loop checks only the warnings, so the converted value is checked here, on the row the
    // last case left.
    db->Execute("UPDATE user_data SET user_gem = '12 gems'");
    EXPECT_EQ(db->Table<kvx::db::UserData>().at(0)->UserGem, 12) << "read as before";
}

// A read that SQLite fails names the table and its file.
TEST_F(SQLiteConnectionTest, AFailedReadNamesTheTableAndItsFile) {
    db->SchemaSync(kvx::db::UserData::Table());
    // The descriptor still exists without its table, so the read gets as far as SQLite and fails
    // there.
    db->Execute("DROP TABLE user_data");
    try {
        db->Table<kvx::db::UserData>();
        ADD_FAILURE() << "no failure";
    } catch (const tavro::SQLiteException& e) {
        // Only the beginning of the message is compared, since what follows the colon can depend
        // on the cause of the failure.
        EXPECT_EQ(std::string(e.what()).rfind("cannot read the table user_data of " + db->DatabasePath() + ": ", 0), 0u)
            << e.what();
    }
}

TEST_F(SQLiteConnectionTest, ColumnsNamedLikeKeywordsAreQuoted) {
    db->SchemaSync(kvx::db::DailySpinForceSequence::Table());  // "index", "group"
    db->SchemaSync(kvx::db::GeneralConfig::Table());           // "key", "value"
    kvx::db::DailySpinForceSequence step{.Index = 3, .Group = 2};
    kvx::db::GeneralConfig config{.Key = "TotalEnergy", .Value = 50.5f};
    db->Insert(step);
    db->Insert(config);
    // Changing Group makes Update name the quoted column in its own statement, apart from the one
    // Insert uses.
    step.Group = 1;
    EXPECT_EQ(db->Update(step), 1);
    EXPECT_EQ(db->Table<kvx::db::DailySpinForceSequence>().at(0)->Group, 1);
    EXPECT_EQ(db->Table<kvx::db::GeneralConfig>().at(0)->Key, "TotalEnergy");
    EXPECT_EQ(db->Table<kvx::db::GeneralConfig>().at(0)->Value, 50.5f);
}

TEST_F(SQLiteConnectionTest, ExecuteRunsOneStatementWithBoundValues) {
    // Pasted into the SQL, the quote in this text would end the literal and the rest would run as
    // a statement. Bound as ?2 it is plain data, and the lookup with the same bound value finds
    // the row.
    const std::string hostile = "x'); DROP TABLE user_card; --";
    db->Execute("INSERT INTO user_history (history_type, history_trigger_time) VALUES (?1, ?2)", 3, hostile);
    EXPECT_EQ(db->ExecuteScalar("SELECT count(*) FROM user_history WHERE history_trigger_time = ?1", hostile), 1);
    // More than one statement in a call must throw, and the second must not have run: user_card
    // still has its four columns.
    EXPECT_THROW(db->Execute("SELECT 1; DROP TABLE user_card"), tavro::SQLiteException);
    EXPECT_EQ(db->ColumnNames("user_card").size(), 4u);
}

// Table by table, or for many tables from one read of the schema (as the upgrade does): the same result.
TEST_F(SQLiteConnectionTest, SchemaSyncAddsMissingColumnsAndIndexes) {
    for (const bool fromSnapshot : {false, true}) {
        SCOPED_TRACE(fromSnapshot ? "from a snapshot" : "table by table");
        // Both passes use the same database, so the tables of the first pass must go before the
        // second can start from the old layout.
        db->Execute("DROP TABLE IF EXISTS node");
        db->Execute("DROP TABLE IF EXISTS node_level");
        db->Execute("CREATE TABLE node (node_id integer primary key not null, map_id integer)");
        db->Execute("INSERT INTO node (node_id, map_id) VALUES (4, 1)");
        // The snapshot branch reads the schema again on each call. A snapshot shows the tables as
        // they were when it was read, so one taken before an earlier sync would lack that sync's
        // changes.
        auto sync = [&](const tavro::TableDesc& table) {
            if (fromSnapshot)
                db->SchemaSync(table, db->ReadSchema());
            else
                db->SchemaSync(table);
        };
        sync(kvx::db::Node::Table());
        sync(kvx::db::NodeLevel::Table());  // missing: made with both of its indexes
        // The two existing columns keep their places and the five missing ones follow them.
        EXPECT_EQ(db->ColumnNames("node"), (std::vector<std::string>{"node_id", "map_id", "order", "trigger_hit_count",
                                                                     "can_attack", "init_need_repair", "steal_weight"}));
        EXPECT_EQ(db->ColumnNames("node_level").size(), kvx::db::NodeLevel::Table().Columns().size());
        EXPECT_EQ(db->ExecuteScalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                    "('node_map_id', 'node_level_node_id', 'node_level_level')"),
                  3);
        // The row written before the sync must survive it, with its old values intact and the
        // added columns reading as defaults.
        auto node = db->Table<kvx::db::Node>().at(0);
        EXPECT_EQ(node->NodeId, 4);
        EXPECT_EQ(node->MapId, 1);
        EXPECT_FALSE(node->CanAttack);
        EXPECT_EQ(node->Order, 0);
        sync(kvx::db::Node::Table());  // nothing left to do
        // Still 2 + 5 columns: a repeated sync adds nothing and does not fail on columns that
        // already exist.
        EXPECT_EQ(db->ColumnNames("node").size(), 7u);
        // An index dropped since is made again.
        db->Execute("DROP INDEX node_map_id");
        sync(kvx::db::Node::Table());
        EXPECT_EQ(db->ExecuteScalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'node_map_id'"), 1);
    }
}

// Close must end the open transaction itself and report it once as false. The second connection
// then finds no rows, so the insert did not reach the file as a commit.
TEST_F(SQLiteConnectionTest, CloseWithAnOpenTransactionRollsItBack) {
    db->BeginTransaction();
    InsertCard(1, 1);
    db->Close();
    EXPECT_FALSE(db->IsOpen());
    EXPECT_EQ(endings, std::vector<bool>{false});
    SQLiteConnection other(dir / "test.db");
    EXPECT_EQ(other.ExecuteScalar("SELECT count(*) FROM user_card"), 0);
}

}  // namespace
