/*
 * Chooses between list and log on each call, keeping no strictness state of its own.
 */
#include "engine/core/ContentProblem.h"

#include <utility>

namespace engine {

void ReportContentProblem(ContentProblemList* strict, LogLevel level, std::string text) {
    if (strict)
        strict->push_back(std::move(text));
    else
        Log::Write(level, text);
}

}  // namespace engine
