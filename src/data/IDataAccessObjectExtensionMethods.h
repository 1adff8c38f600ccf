#pragma once
// The single door through which the data access objects write and read: it holds the current unit of work
// and connection, both weakly (their owners are the service container and the database service). The
// start-up root sets them when the database connects and clears them when it disconnects.

#include "data/RowRef.h"
#include "data/UnitOfWork.h"

#include <memory>

namespace tavro {

class SQLiteConnection;

class IDataAccessObjectExtensionMethods {
public:
    IDataAccessObjectExtensionMethods() = delete;

    static std::shared_ptr<IUnitOfWork> UnitOfWork();
    static void SetUnitOfWork(const std::shared_ptr<IUnitOfWork>& unitOfWork);
    static std::shared_ptr<SQLiteConnection> Connection();
    static void SetConnection(const std::shared_ptr<SQLiteConnection>& connection);
    // The connection, or InvalidOperationException when none is set.
    static std::shared_ptr<SQLiteConnection> RequireConnection();
    // What a connect and a disconnect of the database do to the helpers, in this order: the helpers' unit
    // of work, that unit of work's connection, the helpers' connection. With a connection all three point
    // at `unitOfWork` and `connection`; with none all three are cleared.
    static void Wire(const std::shared_ptr<tavro::UnitOfWork>& unitOfWork,
                     const std::shared_ptr<SQLiteConnection>& connection);

    // With a unit of work: MarkNew, then Commit at once (this row and everything marked before it are
    // written now, or into the open transaction). Without one: Insert.
    static void Create(const RowRef& row);
    // With a unit of work: MarkDirty (written at the next Commit). Without one: Update.
    static void Save(const RowRef& row);
    // With a unit of work: MarkDeleted. Without one: Delete.
    static void Remove(const RowRef& row);

    // Straight to the connection: false without one, else true when more than 0 rows were changed.
    static bool Insert(const RowRef& row);
    static bool Update(const RowRef& row);
    static bool Delete(const RowRef& row);

    // Forgets the unit of work and the connection.
    static void ResetForTests();
};

}  // namespace tavro
