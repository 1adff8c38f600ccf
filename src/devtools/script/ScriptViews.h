#pragma once
// The view manager of the running game for the script steps and watches, or null while none is registered.

#include "framework/SC.h"
#include "ui/ViewManager.h"

#include <memory>

namespace kvx::script {

inline ViewManager* RunningViews() {
    std::shared_ptr<ViewManager> views;
    return tavro::SC::TryResolve(views) ? views.get() : nullptr;
}

}  // namespace kvx::script
