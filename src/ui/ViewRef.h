#pragma once
// A weak handle to a view of a screen that ui/ knows only through an interface I. The screens, which
// know the view's class T, set it and use it as the engine::Ref<T> it is; ui/ reads Interface(). Setting
// it converts T* to I*, so it compiles only where T is complete (the screens, their wirings, tests):
// ui/ holds the field with T forward-declared and never sets it. Like engine::Ref it reads as empty once
// the view has been destroyed, the interface too.

#include "engine/core/Ref.h"

#include <cstddef>

namespace kvx {

template <class T, class I>
class ViewRef : public engine::Ref<T> {
public:
    ViewRef() = default;
    ViewRef(std::nullptr_t) {}
    ViewRef(T* view) : engine::Ref<T>(view), interface_(view) {}
    ViewRef(T& view) : ViewRef(&view) {}
    ViewRef(const engine::Ref<T>& view) : ViewRef(view.Get()) {}

    // The view as ui/ sees it, or null once it has gone (or when never set).
    I* Interface() const { return this->Get() ? interface_ : nullptr; }

private:
    I* interface_ = nullptr;
};

}  // namespace kvx
