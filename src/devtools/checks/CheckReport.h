#pragma once
// The report of the developer checks (--check-config, --check-content): each problem logged as a warning,
// then the last line "N problems".

#include <string>
#include <vector>

namespace kvx {

// Answers the exit code: 0 without problems, 1 otherwise.
int ReportProblems(const std::vector<std::string>& problems);

}  // namespace kvx
