#pragma once
// A fault of content met while reading it (a scene or prefab file): an object that is not a JSON object,
// a component type the type registry does not hold, a field its type does not have, a value of the wrong
// form, a reference that does not resolve. Reading is lenient by default: each fault is logged and
// skipped, and the rest is read. Strict reading adds every fault to a list instead and logs nothing, so
// that a checker can report them all.

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace engine {

// One line per fault: the file, the object and component, and what is wrong.
using ContentProblemList = std::vector<std::string>;

// Lenient (`strict` null): logs `text` at `level`. Strict: adds it to `*strict`.
void ReportContentProblem(ContentProblemList* strict, LogLevel level, std::string text);

}  // namespace engine
