#pragma once
// The content invariants of the configuration database: what the rules expect of the rows of every table
// beyond the rules' own consistency checks (complete queues, a row for every key the rules look up,
// references that exist, the fixed buildings and steps the rules name). Private to the configuration check.

#include <string>
#include <vector>

namespace tavro {
class SQLiteConnection;
}

namespace kvx {

class UserService;

// One line per problem, in table order; reads the rules' configuration caches and counts the rows of every
// configuration table on `connection`. Changes nothing.
std::vector<std::string> CheckConfigInvariants(UserService& rules, tavro::SQLiteConnection& connection);

}  // namespace kvx
