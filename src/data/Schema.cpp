#include "data/Schema.h"

#include "data/orm/TableDesc.h"
#include "data/rows/Rows.h"

namespace kvx {

const std::vector<const tavro::TableDesc*>& ProgressTables() {
    static const std::vector<const tavro::TableDesc*> tables = {
#define KVX_TABLE(Class, Kind, Cache) &db::Class::Table(),
#define KVX_COLUMN(Property, Type, Role)
#define KVX_END_TABLE(Class)
#define KVX_EXPAND_PLAYER
#include "data/rows/ExpandTables.inc"
    };
    return tables;
}

const std::vector<const tavro::TableDesc*>& ConfigTables() {
    static const std::vector<const tavro::TableDesc*> tables = {
#define KVX_TABLE(Class, Kind, Cache) &db::Class::Table(),
#define KVX_COLUMN(Property, Type, Role)
#define KVX_END_TABLE(Class)
#define KVX_EXPAND_CONFIG
#include "data/rows/ExpandTables.inc"
    };
    return tables;
}

}  // namespace kvx
