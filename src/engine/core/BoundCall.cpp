/*
 * Resolves the stored names anew at each call, from target to component to method, so content
 * needs no pointers.
 */
#include "engine/core/BoundCall.h"

#include "engine/core/Log.h"
#include "engine/Platform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

QV_DEFINE_RECORD(BoundCall) {
    QV_FIELD(target);
    QV_FIELD(component);
    QV_FIELD(method);
}

bool BoundCall::Invoke(const MethodArgument& argument) const {
    GameObject* object = target.Get();
    if (!object) {
        Log::Warning("bound call \"{}\": the target is gone", method);
        return false;
    }
    const TypeRegistry& types = object->GetPlatform().GetTypes();
    for (const auto& c : object->Components()) {
        const TypeInfo* info = types.Find(*c);
        // Components of unregistered types are skipped. The first match decides: a second
        // component of that type is not tried if the call fails.
        if (info && info->name == component) return types.Invoke(*c, method, argument);
    }
    Log::Warning("bound call \"{}\": no {} on \"{}\"", method, component, object->Name());
    return false;
}

}  // namespace engine
