#pragma once
// A scene component of the service container (the view manager, the sound manager) kept in a weak
// handle: asked of the container while none is kept or the kept one has been destroyed.

#include "engine/core/Ref.h"
#include "framework/SC.h"

#include <memory>

namespace kvx {

template <class T>
T* ResolveComponent(engine::Ref<T>& cache) {
    if (!cache) {
        std::shared_ptr<T> found;
        if (tavro::SC::TryResolve(found) && found) cache = found.get();
    }
    return cache.Get();
}

}  // namespace kvx
