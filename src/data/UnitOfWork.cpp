/*
 * Collects row changes in three insertion-ordered sets and writes them through the connection in
 * one transaction. A marked row sits in at most one set. Commit moves each written set into
 * flushed_, which the transaction-ended handlers later drop or turn back into marks. The sets,
 * flushed_ and the connection are guarded by lock_, which must be recursive because a transaction
 * that ends inside Commit can call a handler on the thread that already holds it.
 */
#include "data/UnitOfWork.h"

#include "data/orm/SQLiteConnection.h"
#include "engine/core/Log.h"
#include "framework/Exceptions.h"

#include <algorithm>
#include <stdexcept>

namespace tavro {
namespace detail {

bool RowSet::Add(const RowRef& row) {
    // The size before the push is the new row's position in items_. On a duplicate emplace inserts
    // nothing, so both containers stay as they were.
    if (!index_.emplace(row.Identity(), items_.size()).second) return false;
    items_.push_back(row);
    return true;
}

bool RowSet::Remove(const RowRef& row) {
    auto it = index_.find(row.Identity());
    if (it == index_.end()) return false;
    const std::size_t at = it->second;
    index_.erase(it);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    // Rows behind the gap have moved down one place: after removing position 1 of 4, those now at
    // 1 and 2 need new index entries, or a later Remove would erase the wrong row.
    for (std::size_t i = at; i < items_.size(); ++i) index_[items_[i].Identity()] = i;
    return true;
}

void RowSet::Clear() {
    items_.clear();
    index_.clear();
}

void ReportUpdatesThatFoundNoRow(const TableDesc& table, std::size_t count) {
    engine::Log::Error("update of {} changed no row ({} {} not saved)", table.TypeName(), count,
                       count == 1 ? "row" : "rows");
}

}  // namespace detail

std::shared_ptr<SQLiteConnection> UnitOfWork::Connection() const {
    std::lock_guard guard(lock_);
    return connection_.lock();
}

void UnitOfWork::SetConnection(const std::shared_ptr<SQLiteConnection>& connection) {
    std::lock_guard guard(lock_);
    connection_ = connection;
    // Assigning drops the subscription to the previous connection; a null connection leaves an
    // empty one.
    transactionEnded_ = connection ? connection->TransactionEnded.Subscribe([this](bool committed) {
        if (committed)
            OnTransactionCommitted();
        else
            OnTransactionRolledBack();
    })
                                   : engine::Subscription();
}

void UnitOfWork::MarkNew(const RowRef& row) {
    std::lock_guard guard(lock_);
    if (inserted_.Contains(row) || updated_.Contains(row))
        throw InvalidOperationException("attempt to create " + row.ToString() + ", already exist");
    if (deleted_.Remove(row))
        throw InvalidOperationException("attempt to re-create " + row.ToString() + ", already removed");
    inserted_.Add(row);
}

void UnitOfWork::MarkDirty(const RowRef& row) {
    std::lock_guard guard(lock_);
    if (deleted_.Contains(row))
        throw InvalidOperationException("attempt to update " + row.ToString() + " after deleted");
    // The pending insert reads the row object at commit time, so it already carries this change.
    if (inserted_.Contains(row)) return;
    updated_.Add(row);
}

void UnitOfWork::MarkDeleted(const RowRef& row) {
    std::lock_guard guard(lock_);
    if (deleted_.Contains(row))
        throw InvalidOperationException("attempt to delete " + row.ToString() + " after deleted");
    // This holds only until the insert is flushed; after that the row is no longer in inserted_
    // and needs a real delete.
    if (inserted_.Remove(row)) return;
    updated_.Remove(row);
    deleted_.Add(row);
}

void UnitOfWork::Flush(detail::RowSet& set, Flushed kind) {
    for (const auto& row : set.Items()) flushed_.emplace_back(kind, row);
    set.Clear();
}

void UnitOfWork::Commit() {
    std::lock_guard guard(lock_);
    if (inserted_.Empty() && updated_.Empty() && deleted_.Empty()) return;
    auto connection = connection_.lock();
    if (!connection) return;
    connection->RunInTransaction([&] {
        for (const auto& row : inserted_.Items()) Insert(*connection, row);
        // Flushed only after the whole loop: if the third of five inserts throws, all five are
        // still marked and none is in flushed_.
        Flush(inserted_, Flushed::Insert);
        std::vector<std::pair<const TableDesc*, std::size_t>> missed;  // per table, in the order met
        for (const auto& row : updated_.Items()) {
            if (Update(*connection, row)) continue;
            auto it = std::find_if(missed.begin(), missed.end(), [&](const auto& m) { return m.first == row.Table; });
            if (it == missed.end())
                missed.emplace_back(row.Table, 1);
            else
                ++it->second;
        }
        for (const auto& [table, count] : missed) detail::ReportUpdatesThatFoundNoRow(*table, count);
        // Rows whose update found nothing are flushed too, so the next commit does not try them
        // again.
        Flush(updated_, Flushed::Update);
        for (const auto& row : deleted_.Items()) Delete(*connection, row);
        Flush(deleted_, Flushed::Delete);
    });
}

void UnitOfWork::Rollback() { throw std::logic_error("The method or operation is not implemented."); }

void UnitOfWork::OnTransactionCommitted() {
    std::lock_guard guard(lock_);
    flushed_.clear();
}

void UnitOfWork::OnTransactionRolledBack() {
    std::lock_guard guard(lock_);
    auto flushed = std::move(flushed_);
    flushed_.clear();
    // The file is back where it was when the transaction began. Per row, from its flushed writes in order:
    // was it in the file then (its first write was no insert), and did its writes leave it there (its last
    // write was no delete)?
    struct Fate {
        RowRef row;
        bool wasInFile;
        bool keptInFile;
    };
    // One fate per row, in order of first write; fateOf maps the row's identity to its position
    // here. Insert then update gives wasInFile false, keptInFile true; update then delete gives
    // true, false.
    std::vector<Fate> fates;
    std::unordered_map<const void*, std::size_t> fateOf;
    for (const auto& [kind, row] : flushed) {
        auto [it, first] = fateOf.emplace(row.Identity(), fates.size());
        if (first) fates.push_back({row, kind != Flushed::Insert, true});
        fates[it->second].keptInFile = kind != Flushed::Delete;
    }
    for (const Fate& fate : fates) {
        // Marks made since the last flush say what is wanted now; without one the flushed writes do.
        const bool wanted = deleted_.Contains(fate.row)                                   ? false
                            : inserted_.Contains(fate.row) || updated_.Contains(fate.row) ? true
                                                                                          : fate.keptInFile;
        // Stays null when the row was not in the file and is not wanted, as after insert then
        // delete: the rollback already removed it, so no mark is needed.
        detail::RowSet* target = nullptr;
        if (wanted)
            target = fate.wasInFile ? &updated_ : &inserted_;  // an insert writes it whole
        else if (fate.wasInFile)
            target = &deleted_;
        // The target set is skipped so that a row already in it keeps its place; Add then changes
        // nothing.
        for (detail::RowSet* set : {&inserted_, &updated_, &deleted_})
            if (set != target) set->Remove(fate.row);
        if (target) target->Add(fate.row);
    }
}

bool UnitOfWork::Insert(SQLiteConnection& connection, const RowRef& row) {
    return connection.Insert(row.Row.get(), *row.Table) > 0;
}
// False when no row was changed, which Commit counts per table.
bool UnitOfWork::Update(SQLiteConnection& connection, const RowRef& row) {
    return connection.Update(row.Row.get(), *row.Table) > 0;
}
bool UnitOfWork::Delete(SQLiteConnection& connection, const RowRef& row) {
    return connection.Delete(row.Row.get(), *row.Table) > 0;
}

bool UnitOfWork::IsMarkedNew(const RowRef& row) const {
    std::lock_guard guard(lock_);
    return inserted_.Contains(row);
}
bool UnitOfWork::IsMarkedDirty(const RowRef& row) const {
    std::lock_guard guard(lock_);
    return updated_.Contains(row);
}
bool UnitOfWork::IsMarkedDeleted(const RowRef& row) const {
    std::lock_guard guard(lock_);
    return deleted_.Contains(row);
}
// Flushed rows are not counted, so this is 0 after a full Commit inside an open transaction and
// can rise again on rollback.
std::size_t UnitOfWork::MarkedCount() const {
    std::lock_guard guard(lock_);
    return inserted_.Size() + updated_.Size() + deleted_.Size();
}

}  // namespace tavro
