/*
 * Ties one database transaction to a C++ scope. The constructors and Join set connection_, and
 * done_ then decides what the destructor does: while it is false, a transaction that is still open
 * is rolled back.
 */
#include "data/orm/Transaction.h"

#include "data/orm/SQLiteConnection.h"

namespace tavro {

Transaction::Transaction(SQLiteConnection& connection) : connection_(&connection) { connection.BeginTransaction(); }

Transaction::Transaction(SQLiteConnection& connection, Adopt) : connection_(&connection) {}

Transaction Transaction::Join(SQLiteConnection& connection) {
    if (connection.IsInTransaction()) return Transaction(connection, Adopt{});
    return Transaction(connection);
}

Transaction::Transaction(Transaction&& other) noexcept : connection_(other.connection_), done_(other.done_) {
    // Both objects now point at one connection. Without this the moved-from object's destructor
    // would roll back the transaction the new owner still holds.
    other.done_ = true;
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        if (connection_->IsOpen() && connection_->IsInTransaction()) connection_->Rollback();
    } catch (...) {
        // Rollback already swallows SQLite's own failures; nothing else may leave a destructor.
    }
}

void Transaction::Commit() {
    connection_->Commit();
    // Reached only when the connection's Commit returned. If it threw, done_ stays false and the
    // destructor still rolls back.
    done_ = true;
}

}  // namespace tavro
