#pragma once
// A weak handle to a view of a screen that ui/ knows only through an interface I. The screens, which
// know the view's class T, set it and use it as the engine::Ref<T> it is; ui/ reads Interface(). Setting
// it converts T* to I*, so it compiles only where T is complete (the screens, their wirings, tests):
// ui/ holds the field with T forward-declared and never sets it. Like engine::Ref it reads as empty once
// the view has been destroyed, the interface too.
//
// StandIn(view) holds an object that implements I without being a T (the tests of ui/ put a stand-in
// screen there): ui/ sees it through Interface(), the typed side reads as empty.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <memory>

namespace kvx {

template <class T, class I>
class ViewRef : public engine::Ref<T> {
public:
    ViewRef() = default;
    ViewRef(std::nullptr_t) {}
    ViewRef(T* view) : engine::Ref<T>(view), interface_(view), token_(view ? this->Token() : nullptr) {}
    ViewRef(T& view) : ViewRef(&view) {}
    ViewRef(const engine::Ref<T>& view) : ViewRef(view.Get()) {}

    template <class U>
    static ViewRef StandIn(U& view) {
        ViewRef ref;
        ref.interface_ = &view;
        ref.token_ = static_cast<const engine::Object&>(view).Token();
        return ref;
    }

    // The view as ui/ sees it, or null once it has gone (or when never set).
    I* Interface() const { return token_ && token_->object ? interface_ : nullptr; }

private:
    I* interface_ = nullptr;
    std::shared_ptr<engine::ObjectToken> token_;
};

}  // namespace kvx
