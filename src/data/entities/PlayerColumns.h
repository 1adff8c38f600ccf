#pragma once
// The generated columns of the 20 player entities (namespace kvx), expanded from data/rows/PlayerTables.def:
// one property per column with the setter kind the declaration gives (see data/entities/Entity.h). A table
// declared "Final" is complete here; an "Extended" one is the base ClassColumns of the hand-written entity
// data/entities/<Class>.h, which adds the runtime members (links to configuration records, timers) that no
// column backs.
//
// EntityMapping<db::X> names the entity type of row class db::X and visits, per column in column order, the
// row member, the entity's getter and setter and the column's role; the copy and key helpers below use it.

#include "data/entities/Entity.h"
#include "data/orm/TableDesc.h"
#include "data/rows/Rows.h"

#include <cstdint>
#include <type_traits>

namespace kvx {

#define KVX_ENTITY_HEAD_Final(Class) Class final
#define KVX_ENTITY_HEAD_Extended(Class) Class##Columns
#define KVX_ENTITY_COLUMNS_Final(Class) Class
#define KVX_ENTITY_COLUMNS_Extended(Class) Class##Columns

#define KVX_TABLE(Class, Kind, Cache)                            \
    class Class;                                                 \
    class KVX_ENTITY_HEAD_##Kind(Class) : public ::kvx::Entity { \
        using Self = Class;
#define KVX_COLUMN(Property, Type, Role) KVX_PROPERTY(::tavro::col::Type, Property)
#define KVX_NOTIFY(Property, Type, Role) KVX_NOTIFY_PROPERTY(::tavro::col::Type, Property)
#define KVX_NOTIFY_ALWAYS(Property, Type, Role) KVX_NOTIFY_ALWAYS_PROPERTY(::tavro::col::Type, Property)
#define KVX_END_TABLE(Class) \
    }                        \
    ;
#define KVX_EXPAND_PLAYER
#include "data/rows/ExpandTables.inc"

// --- Row <-> entity mapping ------------------------------------------------------------------------------------

template <class Row>
struct EntityMapping;

template <tavro::ColumnRole R>
using RoleTag = std::integral_constant<tavro::ColumnRole, R>;

#define KVX_TABLE(Class, Kind, Cache)                     \
    template <>                                           \
    struct EntityMapping<db::Class> {                     \
        using Row = db::Class;                            \
        using Entity = Class;                             \
        using Columns = KVX_ENTITY_COLUMNS_##Kind(Class); \
        template <class Fn>                               \
        static void Visit(Fn&& fn) {
#define KVX_COLUMN(Property, Type, Role) \
    fn(&Row::Property, &Columns::Property, &Columns::Set##Property, RoleTag<::tavro::ColumnRole::Role>{});
#define KVX_END_TABLE(Class) \
    }                        \
    }                        \
    ;
#define KVX_EXPAND_PLAYER
#include "data/rows/ExpandTables.inc"

#undef KVX_ENTITY_HEAD_Final
#undef KVX_ENTITY_HEAD_Extended
#undef KVX_ENTITY_COLUMNS_Final
#undef KVX_ENTITY_COLUMNS_Extended

// Copies every column of the entity into the row.
template <class Row>
void CopyToRow(const typename EntityMapping<Row>::Columns& from, Row& to) {
    EntityMapping<Row>::Visit([&](auto rowMember, auto getter, auto, auto) { to.*rowMember = (from.*getter)(); });
}

// Copies every column of the row into the entity, through its setters.
template <class Row>
void CopyFromRow(const Row& from, typename EntityMapping<Row>::Columns& to) {
    EntityMapping<Row>::Visit([&](auto rowMember, auto, auto setter, auto) { (to.*setter)(from.*rowMember); });
}

template <tavro::ColumnRole R>
constexpr bool IsKeyRole = R == tavro::ColumnRole::Key || R == tavro::ColumnRole::AutoKey;

// The entity's key.
template <class Row>
std::int64_t EntityKey(const typename EntityMapping<Row>::Columns& entity) {
    std::int64_t key = 0;
    EntityMapping<Row>::Visit([&](auto, auto getter, auto, auto role) {
        if constexpr (IsKeyRole<decltype(role)::value>) key = static_cast<std::int64_t>((entity.*getter)());
    });
    return key;
}

// Sets the entity's key (after a create, from the row the database wrote).
template <class Row>
void SetEntityKey(typename EntityMapping<Row>::Columns& entity, std::int64_t key) {
    EntityMapping<Row>::Visit([&](auto rowMember, auto, auto setter, auto role) {
        if constexpr (IsKeyRole<decltype(role)::value>) {
            using KeyType = std::remove_cvref_t<decltype(std::declval<Row&>().*rowMember)>;
            (entity.*setter)(static_cast<KeyType>(key));
        }
    });
}

}  // namespace kvx
