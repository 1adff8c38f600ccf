#pragma once
// A method call stored in content: a button's click, a pointer trigger, an input field's change or an
// animation event names the target object, the registered component type on it and the bound method.
//
//     { "target": "UIRoot/MapPanel", "component": "MapPanelView", "method": "OnCloseButtonClick" }

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>

namespace engine {

struct BoundCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;

    // Calls the method on the first component of that type on the target; false (logged) when the
    // target is gone or has no such component or method.
    bool Invoke(const MethodArgument& argument = {}) const;

    QV_RECORD(BoundCall)
};

}  // namespace engine
