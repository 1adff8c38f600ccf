#pragma once
// The store transactions whose products the progress file holds, in the table user_store_transaction of
// "user.gamedata" (made on first use; it is not one of the 20 progress tables). The store keeps a
// completed purchase and delivers it again until the game finishes it; the grant records its
// transaction through the unit of work, so the record reaches the file in the same commit as what the
// grant pays, or neither does, and a transaction delivered again after a kill is recognised here and
// finished without a second grant.
//
// Database failures are logged as errors and answered as "not held", which leaves the store's transaction
// unfinished: it comes again at the next start.

#include <memory>
#include <string>

namespace tavro {
class IUnitOfWork;
class SQLiteConnection;
}  // namespace tavro

namespace kvx {

class GrantedTransactions {
public:
    GrantedTransactions(std::shared_ptr<tavro::SQLiteConnection> connection, std::shared_ptr<tavro::IUnitOfWork> unitOfWork);

    // Whether the progress file holds the grant of `transactionId` (also in a transaction still open).
    bool Holds(const std::string& transactionId);
    // Whether the grant is in the file itself: held, and no transaction is open.
    bool Committed(const std::string& transactionId);
    // Marks the record of the grant of `transactionId` (of `sku`) for the next commit.
    void Record(const std::string& transactionId, const std::string& sku);

private:
    bool MakeTable();

    std::shared_ptr<tavro::SQLiteConnection> connection_;
    std::shared_ptr<tavro::IUnitOfWork> unitOfWork_;
};

}  // namespace kvx
