/*
 * Routes row writes to the current unit of work or, when there is none, straight to the
 * connection. Both sit in process-wide slots as weak references, so an object whose owner has let
 * it go counts as not set. Wire changes both slots together, which keeps the two write paths on
 * the same connection.
 */
#include "data/IDataAccessObjectExtensionMethods.h"

#include "data/orm/SQLiteConnection.h"
#include "framework/Exceptions.h"

namespace tavro {
namespace {

// A function-local static is built at first use, so the slot is ready even for a call made during
// static initialisation.
std::weak_ptr<IUnitOfWork>& UnitOfWorkSlot() {
    static std::weak_ptr<IUnitOfWork> slot;
    return slot;
}

std::weak_ptr<SQLiteConnection>& ConnectionSlot() {
    static std::weak_ptr<SQLiteConnection> slot;
    return slot;
}

}  // namespace

std::shared_ptr<IUnitOfWork> IDataAccessObjectExtensionMethods::UnitOfWork() { return UnitOfWorkSlot().lock(); }
void IDataAccessObjectExtensionMethods::SetUnitOfWork(const std::shared_ptr<IUnitOfWork>& unitOfWork) {
    UnitOfWorkSlot() = unitOfWork;
}
std::shared_ptr<SQLiteConnection> IDataAccessObjectExtensionMethods::Connection() { return ConnectionSlot().lock(); }
void IDataAccessObjectExtensionMethods::SetConnection(const std::shared_ptr<SQLiteConnection>& connection) {
    ConnectionSlot() = connection;
}

std::shared_ptr<SQLiteConnection> IDataAccessObjectExtensionMethods::RequireConnection() {
    auto connection = Connection();
    if (!connection) throw InvalidOperationException("no database connection");
    return connection;
}

void IDataAccessObjectExtensionMethods::Wire(const std::shared_ptr<tavro::UnitOfWork>& unitOfWork,
                                             const std::shared_ptr<SQLiteConnection>& connection) {
    // Without a connection this slot is emptied even if a unit of work is passed, so later writes
    // take the direct path and answer false instead of gathering as marks.
    SetUnitOfWork(connection ? unitOfWork : nullptr);
    if (unitOfWork) unitOfWork->SetConnection(connection);
    SetConnection(connection);
}

void IDataAccessObjectExtensionMethods::Create(const RowRef& row) {
    if (auto unitOfWork = UnitOfWork()) {
        unitOfWork->MarkNew(row);
        unitOfWork->Commit();
    } else {
        Insert(row);
    }
}

// Update also answers false without a connection, so Connection() is tested first: only an update
// that had a connection and changed no row is reported.
void IDataAccessObjectExtensionMethods::Save(const RowRef& row) {
    if (auto unitOfWork = UnitOfWork())
        unitOfWork->MarkDirty(row);
    else if (Connection() && !Update(row))
        detail::ReportUpdatesThatFoundNoRow(*row.Table, 1);
}

void IDataAccessObjectExtensionMethods::Remove(const RowRef& row) {
    if (auto unitOfWork = UnitOfWork())
        unitOfWork->MarkDeleted(row);
    else
        Delete(row);
}

bool IDataAccessObjectExtensionMethods::Insert(const RowRef& row) {
    auto connection = Connection();
    return connection && connection->Insert(row.Row.get(), *row.Table) > 0;
}

bool IDataAccessObjectExtensionMethods::Update(const RowRef& row) {
    auto connection = Connection();
    return connection && connection->Update(row.Row.get(), *row.Table) > 0;
}

bool IDataAccessObjectExtensionMethods::Delete(const RowRef& row) {
    auto connection = Connection();
    return connection && connection->Delete(row.Row.get(), *row.Table) > 0;
}

void IDataAccessObjectExtensionMethods::ResetForTests() {
    UnitOfWorkSlot().reset();
    ConnectionSlot().reset();
}

}  // namespace tavro
