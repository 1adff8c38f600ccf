/*
 * Filters the tables declared through ExpandTables.inc into one list per database file. TablesOf
 * expands only the table macro into an array and keeps the entries whose File() matches.
 */
#include "data/Schema.h"

#include "data/orm/TableDesc.h"
#include "data/rows/Rows.h"

namespace kvx {
namespace {

std::vector<const tavro::TableDesc*> TablesOf(tavro::DatabaseFile file) {
    static const tavro::TableDesc* const all[] = {
#define KVX_TABLE(Class, Kind, Cache) &db::Class::Table(),
#define KVX_COLUMN(Property, Type, Role)
#define KVX_END_TABLE(Class)
#include "data/rows/ExpandTables.inc"
    };
    std::vector<const tavro::TableDesc*> tables;
    for (const tavro::TableDesc* table : all)
        if (table->File() == file) tables.push_back(table);
    return tables;
}

}  // namespace

const std::vector<const tavro::TableDesc*>& ProgressTables() {
    // Built on the first call only, so later callers share the same vector and may keep the
    // reference.
    static const std::vector<const tavro::TableDesc*> tables = TablesOf(tavro::DatabaseFile::User);
    return tables;
}

const std::vector<const tavro::TableDesc*>& ConfigTables() {
    static const std::vector<const tavro::TableDesc*> tables = TablesOf(tavro::DatabaseFile::App);
    return tables;
}

}  // namespace kvx
