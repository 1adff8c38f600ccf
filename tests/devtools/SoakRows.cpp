/*
 * Turns the progress tables into comparable text and passes the rules' player rows to their Daos,
 * so that a restart can be checked by comparing two dumps.
 */
#include "SoakRows.h"

#include "data/Schema.h"
#include "data/dao/Daos.h"
#include "data/orm/SQLiteConnection.h"
#include "data/orm/TableDesc.h"
#include "rules/UserService.h"

namespace devtoolstest {

std::vector<std::string> Dump(tavro::SQLiteConnection& connection) {
    std::vector<std::string> rows;
    // Rows come out in table order, then by rowid, so equal files give equal lists.
    for (const tavro::TableDesc* table : kvx::ProgressTables())
        connection.Query("SELECT * FROM " + tavro::QuoteIdentifier(table->Name()) + " ORDER BY rowid",
                         [&](const tavro::SQLiteStatement& row) {
                             std::string text = table->Name();
                             for (int c = 0; c < row.ColumnCount(); ++c) text += "|" + row.ColumnText(c);
                             rows.push_back(std::move(text));
                         });
    return rows;
}

void SaveEverything(kvx::UserService& r) {
// The .def file expands once per cache: configuration entries to nothing, player entries to a Save
// of each row they hold.
#define KVX_CONFIG_LIST(Accessor, Record)
#define KVX_CONFIG_MAP(Accessor, Record, Key, Field)
#define KVX_USER_LIST(Accessor, Entity) \
    for (const auto& e : r.Accessor()) kvx::Entity##Dao::Save(*e);
#define KVX_USER_MAP(Accessor, Entity, Field) \
    for (const auto& [key, e] : r.Accessor()) kvx::Entity##Dao::Save(*e);
#define KVX_USER_SINGLE(Accessor, Entity) kvx::Entity##Dao::Save(*r.Accessor());
#include "rules/UserServiceCaches.def"
}

}  // namespace devtoolstest
