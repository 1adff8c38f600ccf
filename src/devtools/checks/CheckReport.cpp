/*
 * Logs problems as warnings, then their count, and turns an empty list into exit code 0.
 */
#include "devtools/checks/CheckReport.h"

#include "engine/core/Log.h"

namespace kvx {

int ReportProblems(const std::vector<std::string>& problems) {
    for (const auto& problem : problems) engine::Log::Warning(problem);
    engine::Log::Info("{} problems", problems.size());
    return problems.empty() ? 0 : 1;
}

}  // namespace kvx
