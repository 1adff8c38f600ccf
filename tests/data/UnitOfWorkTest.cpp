// The unit of work: the mark state machine with its failure texts, the commit pass, and the rows of a
// rolled-back transaction, which are marked again rather than lost.
#include "DataTestSupport.h"
#include "data/orm/SQLiteException.h"
#include "engine/core/Log.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using kvx::db::UserCard;
using tavro::IDataAccessObjectExtensionMethods;
using tavro::RowRef;
using tavro::UnitOfWork;

std::shared_ptr<UserCard> Card(int id, int quantity = 0) {
    return std::make_shared<UserCard>(UserCard{.CardId = id, .Quantity = quantity});
}

// The set a row is marked in: "new", "dirty", "deleted" or "none".
std::string MarkedAs(const UnitOfWork& unitOfWork, const RowRef& row) {
    return unitOfWork.IsMarkedNew(row)       ? "new"
           : unitOfWork.IsMarkedDirty(row)   ? "dirty"
           : unitOfWork.IsMarkedDeleted(row) ? "deleted"
                                             : "none";
}

// One row marked with each operation of `steps` in turn ('N' new, 'D' dirty, 'X' deleted): the failure text
// of the last operation ("" when it passed) and the set the row ends in.
struct MarkCase {
    const char* steps;
    const char* failure;
    const char* endsIn;  // "new", "dirty", "deleted" or "none"
};

TEST(UnitOfWorkMarkTest, TransitionsAndFailureTexts) {
    const MarkCase cases[] = {
        {"N", "", "new"},
        {"NN", "attempt to create KVX.Models.DB.UserCard, already exist", "new"},
        {"DN", "attempt to create KVX.Models.DB.UserCard, already exist", "dirty"},
        {"XN", "attempt to re-create KVX.Models.DB.UserCard, already removed", "none"},
        {"D", "", "dirty"},
        {"DD", "", "dirty"},
        {"ND", "", "new"},
        {"XD", "attempt to update KVX.Models.DB.UserCard after deleted", "deleted"},
        {"X", "", "deleted"},
        {"NX", "", "none"},
        {"DX", "", "deleted"},
        {"XX", "attempt to delete KVX.Models.DB.UserCard after deleted", "deleted"},
    };
    for (const MarkCase& c : cases) {
        UnitOfWork unitOfWork;
        RowRef row = Card(1);
        std::string failure;
        for (const char* step = c.steps; *step; ++step) {
            failure.clear();
            try {
                if (*step == 'N') unitOfWork.MarkNew(row);
                if (*step == 'D') unitOfWork.MarkDirty(row);
                if (*step == 'X') unitOfWork.MarkDeleted(row);
            } catch (const tavro::InvalidOperationException& e) {
                failure = e.what();
            }
        }
        const std::string endsIn = MarkedAs(unitOfWork, row);
        EXPECT_EQ(failure, c.failure) << c.steps;
        EXPECT_EQ(endsIn, c.endsIn) << c.steps;
        EXPECT_LE(unitOfWork.MarkedCount(), 1u) << c.steps;
    }
}

TEST(UnitOfWorkMarkTest, RowsAreTheSameOnlyWhenTheyAreTheSameObject) {
    UnitOfWork unitOfWork;
    unitOfWork.MarkNew(Card(1));
    unitOfWork.MarkNew(Card(1));  // equal values, another row object
    EXPECT_EQ(unitOfWork.MarkedCount(), 2u);
    EXPECT_THROW(unitOfWork.Rollback(), std::logic_error);
}

class UnitOfWorkCommitTest : public ::testing::Test {
protected:
    std::int64_t Quantity(int id) {
        return db.connection->ExecuteScalar("SELECT quantity FROM user_card WHERE card_id = ?1", id);
    }
    void Existing(int id, int quantity) {
        UserCard card{.CardId = id, .Quantity = quantity};
        db.connection->Insert(card);
    }

    datatest::ProgressDatabase db;
    UnitOfWork& unitOfWork = *db.unitOfWork;
};

TEST_F(UnitOfWorkCommitTest, CommitWritesInsertsUpdatesAndDeletesOnce) {
    Existing(2, 1);
    Existing(3, 1);
    auto created = Card(1, 5), changed = Card(2, 7), removed = Card(3), dropped = Card(4);
    unitOfWork.MarkNew(created);
    for (int i = 0; i < 10; ++i) unitOfWork.MarkDirty(changed);
    unitOfWork.MarkDeleted(removed);
    unitOfWork.MarkNew(dropped);
    unitOfWork.MarkDeleted(dropped);  // never written
    datatest::ChangeCounter changes(*db.connection);
    unitOfWork.Commit();
    EXPECT_EQ(changes.inserts, 1);
    EXPECT_EQ(changes.updates, 1);
    EXPECT_EQ(changes.deletes, 1);
    EXPECT_EQ(unitOfWork.MarkedCount(), 0u);
    EXPECT_FALSE(db.connection->IsInTransaction());
    EXPECT_EQ(Quantity(1), 5);
    EXPECT_EQ(Quantity(2), 7);
    EXPECT_EQ(db.Count("user_card"), 2);
    unitOfWork.Commit();  // nothing marked: nothing to do
    EXPECT_EQ(changes.inserts + changes.updates + changes.deletes, 3);
}

TEST_F(UnitOfWorkCommitTest, WithoutAConnectionRowsStayMarkedUntilOneIsSet) {
    unitOfWork.SetConnection(nullptr);
    auto card = Card(1, 3);
    unitOfWork.MarkNew(card);
    unitOfWork.Commit();
    EXPECT_TRUE(unitOfWork.IsMarkedNew(card));
    unitOfWork.SetConnection(db.connection);
    unitOfWork.Commit();
    EXPECT_EQ(Quantity(1), 3);
}

// Updates that find no row lose what they changed: one error line per table and commit.
TEST_F(UnitOfWorkCommitTest, UpdatesThatFindNoRowAreOneErrorPerTable) {
    engine::LogCapture log;
    unitOfWork.MarkDirty(Card(42));
    unitOfWork.MarkDirty(Card(43));
    unitOfWork.Commit();
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"update of KVX.Models.DB.UserCard changed no row (2 rows not saved)"});
    EXPECT_EQ(db.Count("user_card"), 0);
}

// The rules' commit pair and the start-up chain flush into an open transaction; when that transaction is
// rolled back instead of committed, the flushed rows are marked again.
TEST_F(UnitOfWorkCommitTest, RowsFlushedIntoATransactionThatRollsBackAreMarkedAgain) {
    Existing(2, 1);
    Existing(3, 1);
    // A row that makes the outer COMMIT fail, as a failed commit of the rules' commit pair would.
    db.connection->Execute("PRAGMA foreign_keys = ON");
    db.connection->Execute("CREATE TABLE parent (id integer primary key)");
    db.connection->Execute(
        "CREATE TABLE child (parent_id integer REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)");
    auto created = Card(1, 5), changed = Card(2, 7), removed = Card(3);
    db.connection->BeginTransaction();
    unitOfWork.MarkNew(created);
    unitOfWork.MarkDirty(changed);
    unitOfWork.MarkDeleted(removed);
    unitOfWork.Commit();
    EXPECT_EQ(unitOfWork.MarkedCount(), 0u);
    db.connection->Execute("INSERT INTO child VALUES (1)");
    EXPECT_THROW(db.connection->Commit(), tavro::SQLiteException);
    EXPECT_TRUE(db.connection->IsInTransaction());
    EXPECT_EQ(unitOfWork.MarkedCount(), 0u);
    db.connection->Rollback();

    EXPECT_TRUE(unitOfWork.IsMarkedNew(created));
    EXPECT_TRUE(unitOfWork.IsMarkedDirty(changed));
    EXPECT_TRUE(unitOfWork.IsMarkedDeleted(removed));
    unitOfWork.Commit();
    EXPECT_EQ(Quantity(1), 5);
    EXPECT_EQ(Quantity(2), 7);
    EXPECT_EQ(db.Count("user_card"), 2);

    // A committed transaction forgets them.
    db.connection->BeginTransaction();
    unitOfWork.MarkDirty(changed);
    unitOfWork.Commit();
    db.connection->Commit();
    db.connection->BeginTransaction();
    db.connection->Rollback();
    EXPECT_EQ(unitOfWork.MarkedCount(), 0u);
}

// One row through several commits of one open transaction that is then rolled back: what it is marked as
// afterwards, and what the next commit leaves in the file. Steps: 'N' new, 'D' dirty, 'X' deleted
// ('N' and 'D' with the index of the step as quantity), 'C' a commit of the unit of work into the transaction.
struct RollbackCase {
    bool inFile;  // the row is in the file before the transaction
    const char* steps;
    const char* endsIn;  // "new", "dirty", "deleted" or "none"
    int quantity;        // in the file after the next commit; -1 when the row is not there
};

TEST_F(UnitOfWorkCommitTest, ARollbackRestoresWhatTheRowsLastMarksAskFor) {
    const RollbackCase cases[] = {
        {false, "NC", "new", 0},     {true, "DC", "dirty", 0},      {true, "XC", "deleted", -1},
        {false, "NCDC", "new", 2},   {false, "NCD", "new", 2},      {false, "NCX", "none", -1},
        {false, "NCXC", "none", -1}, {false, "NCXCNC", "new", 4},   {true, "XCN", "dirty", 2},
        {true, "XCNC", "dirty", 2},  {true, "DCXC", "deleted", -1}, {true, "XCNCXC", "deleted", -1},
    };
    for (const RollbackCase& c : cases) {
        db.connection->Execute("DELETE FROM user_card");
        if (c.inFile) Existing(1, 99);
        auto card = Card(1);
        db.connection->BeginTransaction();
        for (int i = 0; c.steps[i]; ++i) {
            if (c.steps[i] == 'N' || c.steps[i] == 'D') card->Quantity = i;
            if (c.steps[i] == 'N') unitOfWork.MarkNew(card);
            if (c.steps[i] == 'D') unitOfWork.MarkDirty(card);
            if (c.steps[i] == 'X') unitOfWork.MarkDeleted(card);
            if (c.steps[i] == 'C') unitOfWork.Commit();
        }
        db.connection->Rollback();
        EXPECT_EQ(MarkedAs(unitOfWork, card), c.endsIn) << c.steps;
        EXPECT_LE(unitOfWork.MarkedCount(), 1u) << c.steps;
        unitOfWork.Commit();
        EXPECT_EQ(db.Count("user_card") == 0 ? -1 : Quantity(1), c.quantity) << c.steps;
    }
}

TEST_F(UnitOfWorkCommitTest, AFailedPassKeepsEveryRowMarkedAndAnAutoincrementKey) {
    Existing(2, 1);
    db.connection->Execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON user_card WHEN NEW.quantity < 0 BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END");
    auto created = Card(1, 5), broken = Card(2, -1);
    auto history = std::make_shared<kvx::db::UserHistory>();
    unitOfWork.MarkNew(created);
    unitOfWork.MarkNew(history);
    unitOfWork.MarkDirty(broken);
    EXPECT_THROW(unitOfWork.Commit(), tavro::SQLiteException);
    EXPECT_FALSE(db.connection->IsInTransaction());
    EXPECT_EQ(db.Count("user_card"), 1);
    EXPECT_EQ(db.Count("user_history"), 0);
    EXPECT_TRUE(unitOfWork.IsMarkedNew(created));
    EXPECT_TRUE(unitOfWork.IsMarkedNew(history));
    EXPECT_TRUE(unitOfWork.IsMarkedDirty(broken));

    const auto key = history->UserHistoryId;  // given by the rolled-back insert, kept for the next one
    EXPECT_NE(key, 0);
    broken->Quantity = 4;
    unitOfWork.Commit();
    EXPECT_EQ(Quantity(1), 5);
    EXPECT_EQ(Quantity(2), 4);
    EXPECT_EQ(db.connection->ExecuteScalar("SELECT user_history_id FROM user_history"), key);
}

TEST_F(UnitOfWorkCommitTest, CreateWritesEarlierMarksAtOnceAndWithoutAUnitOfWorkOnlyItself) {
    Existing(2, 1);
    auto changed = Card(2, 8);
    unitOfWork.MarkDirty(changed);
    IDataAccessObjectExtensionMethods::Create(RowRef(Card(1, 1)));
    EXPECT_EQ(Quantity(2), 8);
    EXPECT_EQ(db.Count("user_card"), 2);

    unitOfWork.MarkDirty(changed);
    changed->Quantity = 9;
    IDataAccessObjectExtensionMethods::SetUnitOfWork(nullptr);
    IDataAccessObjectExtensionMethods::Create(RowRef(Card(3, 1)));
    EXPECT_EQ(db.Count("user_card"), 3);
    EXPECT_EQ(Quantity(2), 8);
    EXPECT_TRUE(unitOfWork.IsMarkedDirty(changed));

    // Without a connection nothing is written and nothing fails.
    IDataAccessObjectExtensionMethods::SetConnection(nullptr);
    IDataAccessObjectExtensionMethods::Create(RowRef(Card(4, 1)));
    EXPECT_FALSE(IDataAccessObjectExtensionMethods::Update(RowRef(changed)));
    EXPECT_EQ(db.Count("user_card"), 3);
}

}  // namespace
