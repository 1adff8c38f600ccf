/*
 * Looks up and records granted store transactions by id. Lookups query the connection directly,
 * while a new record is only marked on the unit of work and reaches the table when that commits.
 * Both paths sync the table first, so no caller has to create it beforehand.
 */
#include "data/GrantedTransactions.h"

#include "data/UnitOfWork.h"
#include "data/orm/SQLiteConnection.h"
#include "data/rows/Rows.h"
#include "engine/core/Log.h"

namespace kvx {

namespace {

using Row = db::UserStoreTransaction;

// SELECT count(*) of the rows of one transaction id.
std::string CountSql() {
    const tavro::TableDesc& table = Row::Table();
    std::string column;
    // The column is found by its property, so the query follows the descriptor's column name.
    for (const tavro::ColumnDesc& c : table.Columns())
        if (c.Property == "TransactionId") column = c.Name;
    return "SELECT count(*) FROM " + tavro::QuoteIdentifier(table.Name()) + " WHERE " +
           tavro::QuoteIdentifier(column) + " = ?1";
}

}  // namespace

GrantedTransactions::GrantedTransactions(std::shared_ptr<tavro::SQLiteConnection> connection,
                                         std::shared_ptr<tavro::IUnitOfWork> unitOfWork)
    : connection_(std::move(connection)), unitOfWork_(std::move(unitOfWork)) {}

bool GrantedTransactions::MakeTable() {
    if (!connection_) {
        engine::Log::Error("the granted store transactions cannot be read: there is no database connection");
        return false;
    }
    try {
        connection_->SchemaSync(Row::Table());
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("cannot make the table {}: {}", Row::Table().Name(), e.what());
        return false;
    }
}

bool GrantedTransactions::Holds(const std::string& transactionId) {
    if (!MakeTable()) return false;
    try {
        return connection_->ExecuteScalar(CountSql(), transactionId) > 0;
    } catch (const std::exception& e) {
        engine::Log::Error("cannot read the table {}: {}", Row::Table().Name(), e.what());
        return false;
    }
}

bool GrantedTransactions::Committed(const std::string& transactionId) {
    // Holds also counts rows that an open transaction could still roll back, so that case is ruled
    // out before the lookup.
    return connection_ && !connection_->IsInTransaction() && Holds(transactionId);
}

// Returns without marking anything when the table cannot be made or there is no unit of work.
void GrantedTransactions::Record(const std::string& transactionId, const std::string& sku) {
    if (!MakeTable() || !unitOfWork_) return;
    auto row = std::make_shared<Row>();
    row->TransactionId = transactionId;
    row->Sku = sku;
    unitOfWork_->MarkNew(row);
}

}  // namespace kvx
