/*
 * Copies a template under a parent and resets its placement, so values saved in the template do
 * not shift it.
 */
#include "ui/base/FillParent.h"

#include "engine/ui/RectTransform.h"

namespace kvx {

engine::GameObject& InstantiateFilling(const engine::GameObject& original, engine::Transform* parent) {
    engine::GameObject& made = engine::GameObject::Instantiate(original, parent);
    if (auto* rect = made.GetTransform().As<engine::RectTransform>()) {
        rect->SetAnchoredPosition({0, 0});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    // Outside the test, because a plain transform needs its scale reset too.
    made.GetTransform().SetLocalScale({1, 1, 1});
    return made;
}

}  // namespace kvx
