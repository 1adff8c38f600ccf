#pragma once
// The rows of the soak test: every progress table as text, and every player row the rules hold marked for
// saving (SoakRows.cpp, which alone compiles the data access of all player tables).

#include <string>
#include <vector>

namespace kvx {
class UserService;
}
namespace tavro {
class SQLiteConnection;
}

namespace devtoolstest {

// Every progress table of the file, row by row, as text.
std::vector<std::string> Dump(tavro::SQLiteConnection& connection);
// Marks every player row the rules hold for saving.
void SaveEverything(kvx::UserService& r);

}  // namespace devtoolstest
