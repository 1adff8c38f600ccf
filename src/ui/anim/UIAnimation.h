#pragma once
// A panel's optional transition: the panel runs TransitionIn() when it is shown and, before it closes
// by its close button, TransitionOut(callback), whose callback closes it once the transition has
// played. The transition kinds derive from this base and list it first in their reflection
// (QV_BASE(UIAnimation)), so a panel's `TransitionAnimation` field takes any of them.

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

#include <functional>

namespace kvx {

class UIAnimation : public engine::Behaviour {
    QV_COMPONENT(UIAnimation)

public:
    virtual void TransitionIn() = 0;
    // Plays the way out, then calls `callback` (when there is one).
    virtual void TransitionOut(std::function<void()> callback) = 0;
};

inline QV_DEFINE_COMPONENT(UIAnimation) {}

}  // namespace kvx
