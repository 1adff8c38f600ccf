#pragma once
// The unit of work: every write of a player row goes through it. Rows are marked new, dirty or deleted and
// written together by Commit, in one pass inside a savepoint of the connection (a transaction of its own when
// none is open).
//
// Rows written by a Commit inside an open transaction reach the file only when that transaction commits. The
// unit of work keeps them in a "flushed" list until the connection reports the end of the outermost
// transaction (SQLiteConnection::TransactionEnded): on a commit the list is dropped, on a rollback every row
// in it is marked again (inserts to be inserted again with the key they were given, updates dirty, deletes
// deleted; a row written more than once, or marked again since, is marked for the state its last write or
// mark asks for), so a failed commit or a rollback loses no row. Whoever owns the transaction (the rules'
// commit pair, the start-up chain, the database service's disconnect) therefore needs no extra call.

#include "data/RowRef.h"
#include "engine/core/Event.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavro {

class SQLiteConnection;

class IUnitOfWork {
public:
    virtual ~IUnitOfWork() = default;
    virtual void MarkDirty(const RowRef& row) = 0;
    virtual void MarkNew(const RowRef& row) = 0;
    virtual void MarkDeleted(const RowRef& row) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

namespace detail {

// An insertion-ordered set of rows keyed by identity.
class RowSet {
public:
    bool Contains(const RowRef& row) const { return index_.count(row.Identity()) != 0; }
    // False when the row is already in the set.
    bool Add(const RowRef& row);
    // True when the row was in the set.
    bool Remove(const RowRef& row);
    void Clear();
    bool Empty() const { return items_.empty(); }
    std::size_t Size() const { return items_.size(); }
    const std::vector<RowRef>& Items() const { return items_; }

private:
    std::vector<RowRef> items_;
    std::unordered_map<const void*, std::size_t> index_;
};

// Logs at error level that `count` updates by key of rows of `table` found no row (a row never created, one
// gone, or a progress table whose keys do not match): what they changed is not in the file.
void ReportUpdatesThatFoundNoRow(const TableDesc& table, std::size_t count);

}  // namespace detail

class UnitOfWork : public IUnitOfWork {
public:
    UnitOfWork() = default;
    ~UnitOfWork() override = default;
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    // Where commits go; held weakly (null when none is set or the connection is gone).
    std::shared_ptr<SQLiteConnection> Connection() const;
    void SetConnection(const std::shared_ptr<SQLiteConnection>& connection);

    // In Inserted or Updated: fails "attempt to create {0}, already exist". In Deleted: taken out, and fails
    // "attempt to re-create {0}, already removed". Otherwise added to Inserted.
    void MarkNew(const RowRef& row) override;
    // In Deleted: fails "attempt to update {0} after deleted". Otherwise added to Updated, unless it is already
    // in Inserted or Updated.
    void MarkDirty(const RowRef& row) override;
    // In Deleted: fails "attempt to delete {0} after deleted". In Inserted: only taken out (it was never
    // written). Otherwise taken out of Updated and added to Deleted.
    void MarkDeleted(const RowRef& row) override;
    // Nothing when all three sets are empty or there is no connection (the rows stay marked). Otherwise one
    // pass through the connection's RunInTransaction: inserts, then updates, then deletes, each set cleared
    // after its pass. A failure leaves the set being written as it is, rolls back the whole open transaction
    // (the rows of the earlier passes are marked again) and continues to the caller. Updates that find no
    // row are logged at error level, one line per table.
    void Commit() override;
    // Not implemented; always fails.
    void Rollback() override;

    // The end of the outermost transaction of the connection (also called by the connection's event).
    void OnTransactionCommitted();
    void OnTransactionRolledBack();

    // What is marked, for tests and diagnostics.
    bool IsMarkedNew(const RowRef& row) const;
    bool IsMarkedDirty(const RowRef& row) const;
    bool IsMarkedDeleted(const RowRef& row) const;
    std::size_t MarkedCount() const;

private:
    enum class Flushed { Insert, Update, Delete };

    bool Insert(SQLiteConnection& connection, const RowRef& row);
    bool Update(SQLiteConnection& connection, const RowRef& row);
    bool Delete(SQLiteConnection& connection, const RowRef& row);
    void Flush(detail::RowSet& set, Flushed kind);

    mutable std::recursive_mutex lock_;
    std::weak_ptr<SQLiteConnection> connection_;
    detail::RowSet inserted_;
    detail::RowSet updated_;
    detail::RowSet deleted_;
    std::vector<std::pair<Flushed, RowRef>> flushed_;
    engine::Subscription transactionEnded_;  // last: removed before the sets go
};

}  // namespace tavro
