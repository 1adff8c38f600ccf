#pragma once
// A transaction held for a scope: begun (or, with Join, taken over when one is already open) when made,
// committed by Commit, and rolled back by the destructor when it was not committed, also when Commit
// failed. The destructor never throws. The unit of work hears of the rollback through the connection
// and marks its flushed rows again.

namespace tavro {

class SQLiteConnection;

class Transaction {
public:
    // Begins a transaction; fails when one is open.
    explicit Transaction(SQLiteConnection& connection);
    // Takes over the open transaction, or begins one when none is open.
    static Transaction Join(SQLiteConnection& connection);
    ~Transaction();
    Transaction(Transaction&& other) noexcept;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    Transaction& operator=(Transaction&&) = delete;

    // Commits; a failure passes to the caller and the destructor then rolls back what is still open.
    void Commit();

private:
    struct Adopt {};
    Transaction(SQLiteConnection& connection, Adopt);

    SQLiteConnection* connection_;
    bool done_ = false;
};

}  // namespace tavro
