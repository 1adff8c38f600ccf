/*
 * Registers TimeManager, the one component type listed here.
 */
#include "rules/RulesTypes.h"

#include "engine/core/TypeRegistry.h"
#include "rules/TimeManager.h"

namespace kvx {

void RegisterRulesTypes(engine::TypeRegistry& types) { types.Register<TimeManager>(); }

}  // namespace kvx
