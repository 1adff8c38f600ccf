#pragma once
// A panel's optional transition: TransitionIn right after the panel has been shown, TransitionOut
// before it closes, with the close to run once the transition has played.

#include "engine/core/Behaviour.h"

#include <functional>

namespace kvx {

class UIAnimation : public engine::Behaviour {
public:
    virtual void TransitionIn() = 0;
    virtual void TransitionOut(std::function<void()> callback) = 0;
};

}  // namespace kvx
