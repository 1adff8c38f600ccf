#pragma once
// The row classes of the 66 tables (namespace kvx::db): one plain struct per table with one member per
// column, in column order, zero-initialised, and a static Table() that answers the table's descriptor. Rows
// have no equality of their own: two rows are the same only when they are the same object, so they are held
// by std::shared_ptr. Rules and views never see rows; they use the records and entities (data/entities/).
//
// The tables are declared once, in data/rows/ConfigTables.def and data/rows/PlayerTables.def (and the
// services' own tables, outside the 66, in data/rows/ServiceTables.def). Every file
// that needs something per table defines the KVX_TABLE / KVX_COLUMN / KVX_END_TABLE macros for what it needs
// and includes data/rows/ExpandTables.inc ("X-macros"). The expansions are: the row structs (here), their
// descriptors (Rows.cpp), the configuration records and their mapping (entities/Records.h), the entity
// columns and their mapping (entities/PlayerColumns.h), the data access objects (dao/Daos.h) and the two
// table lists (Schema.cpp).

#include "data/orm/ColumnCodec.h"

namespace tavro {
class TableDesc;
}

namespace kvx::db {

#define KVX_TABLE(Class, Kind, Cache) \
    struct Class {                    \
        static const ::tavro::TableDesc& Table();
#define KVX_COLUMN(Property, Type, Role) ::tavro::col::Type Property{};
#define KVX_END_TABLE(Class) \
    }                        \
    ;
#define KVX_EXPAND_CONFIG
#define KVX_EXPAND_PLAYER
#define KVX_EXPAND_SERVICE
#include "data/rows/ExpandTables.inc"

}  // namespace kvx::db
