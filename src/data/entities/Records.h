#pragma once
// The configuration records (namespace kvx): one plain struct per configuration table, with the same members
// as its row class (data/rows/Rows.h) and no change notices, made only by the table's data access object
// (data/dao/ConfigDao.h). Expanded from data/rows/ConfigTables.def; a record with members of its own
// ("Extended" in the declaration) is written below on top of its generated ClassColumns struct.
//
// RecordMapping<db::X> names the record type of row class db::X and visits the (row member, record member)
// pairs of every column, in column order; CopyRecord copies a row into a record with it.

#include "data/rows/Rows.h"

#include <utility>

namespace kvx {

#define KVX_RECORD_STRUCT_Final(Class) Class
#define KVX_RECORD_STRUCT_Extended(Class) Class##Columns

#define KVX_TABLE(Class, Kind, Cache) struct KVX_RECORD_STRUCT_##Kind(Class) {
#define KVX_COLUMN(Property, Type, Role) ::tavro::col::Type Property{};
#define KVX_END_TABLE(Class) \
    }                        \
    ;
#define KVX_EXPAND_CONFIG
#include "data/rows/ExpandTables.inc"

// --- Records with members of their own -----------------------------------------------------------------------

struct Reward : RewardColumns {
    // True only on a single reward that a reward view builds to show a card grant, when that card was new to
    // the player; rewards read from the table carry false.
    bool IsNew = false;
};

// --- Row <-> record mapping ------------------------------------------------------------------------------------

template <class Row>
struct RecordMapping;

#define KVX_TABLE(Class, Kind, Cache)                    \
    template <>                                          \
    struct RecordMapping<db::Class> {                    \
        using Row = db::Class;                           \
        using Record = Class;                            \
        using Columns = KVX_RECORD_STRUCT_##Kind(Class); \
        template <class Fn>                              \
        static void Visit(Fn&& fn) {
#define KVX_COLUMN(Property, Type, Role) fn(&Row::Property, &Columns::Property);
#define KVX_END_TABLE(Class) \
    }                        \
    }                        \
    ;
#define KVX_EXPAND_CONFIG
#include "data/rows/ExpandTables.inc"

// Copies every column of `from` into `to`.
template <class Row>
void CopyRecord(const Row& from, typename RecordMapping<Row>::Columns& to) {
    RecordMapping<Row>::Visit([&](auto rowMember, auto recordMember) { to.*recordMember = from.*rowMember; });
}
// The same for a row that is not needed afterwards: its texts are moved, not copied (`from` keeps none).
template <class Row>
void MoveRecord(Row& from, typename RecordMapping<Row>::Columns& to) {
    RecordMapping<Row>::Visit([&](auto rowMember, auto recordMember) { to.*recordMember = std::move(from.*rowMember); });
}

#undef KVX_RECORD_STRUCT_Final
#undef KVX_RECORD_STRUCT_Extended

}  // namespace kvx
