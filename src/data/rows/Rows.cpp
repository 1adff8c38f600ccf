// The descriptors of the 66 row classes, expanded from the table declarations.
#include "data/rows/Rows.h"

#include "data/orm/TableDesc.h"

// Configuration tables have no cache; progress tables have one.
#define KVX_FILE_OF_NoCache ::tavro::DatabaseFile::App
#define KVX_FILE_OF_Keyed ::tavro::DatabaseFile::User
#define KVX_FILE_OF_Single ::tavro::DatabaseFile::User

namespace kvx::db {

#define KVX_TABLE(Class, Kind, Cache)          \
    const ::tavro::TableDesc& Class::Table() { \
        using Row = Class;                     \
        static const ::tavro::TableDesc desc(#Class, "KVX.Models.DB." #Class, KVX_FILE_OF_##Cache, {
#define KVX_COLUMN(Property, Type, Role) ::tavro::MakeColumn<&Row::Property>(#Property, ::tavro::ColumnRole::Role),
#define KVX_COLUMN_AS(Property, Type, Role, Column) \
    ::tavro::MakeColumn<&Row::Property>(#Property, ::tavro::ColumnRole::Role, Column),
#define KVX_END_TABLE(Class) \
    });                      \
    return desc;             \
    }
#define KVX_EXPAND_CONFIG
#define KVX_EXPAND_PLAYER
#define KVX_EXPAND_SERVICE
#include "data/rows/ExpandTables.inc"

}  // namespace kvx::db
