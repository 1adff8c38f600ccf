#pragma once
// The configuration check, a developer command (`quorvell --headless --check-config`): loads a
// configuration database into the rules service headless, on a scratch progress database in a temporary
// folder, runs the start-up steps, the rules' five consistency checks and the content invariants
// (devtools/ConfigInvariants.h), and lists every problem.
//
// The check registers its database service and unit of work in the service container and points the data
// access helpers at its connection, as the start-up root does; it is meant for a process (or a test) of its
// own, with no game running.

#include <filesystem>
#include <string>
#include <vector>

namespace kvx {

struct ConfigCheckResult {
    // One line per problem: a warning or error the rules logged while loading and checking the
    // configuration, any line of theirs that reports something "not found", and every broken invariant.
    std::vector<std::string> Problems;
    // Rules' checks that could not run (not built yet); not problems of the configuration.
    std::vector<std::string> Skipped;
};

// Checks the configuration file `appFile` ("app.gamedata"). A file that cannot be opened or read is one
// problem.
ConfigCheckResult CheckConfiguration(const std::filesystem::path& appFile);

// Logs each skipped check (information), each problem (warning) and then "N problems"; answers the exit
// code: 0 without problems, 1 otherwise.
int ReportConfigCheck(const ConfigCheckResult& result);

}  // namespace kvx
