#pragma once
// The table lists of the two database files, in declaration order.

#include <vector>

namespace tavro {
class TableDesc;
}

namespace kvx {

// The 20 progress tables of "user.gamedata", in the order the schema upgrade creates them.
const std::vector<const tavro::TableDesc*>& ProgressTables();
// The 46 configuration tables of "app.gamedata".
const std::vector<const tavro::TableDesc*>& ConfigTables();

}  // namespace kvx
