#pragma once
// Shows or hides the object of a scene reference that may be unset.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace kvx {

// The object of `component` (when set) shown or hidden.
template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
    if (component) component->GetGameObject().SetActive(shown);
}
inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace kvx
