#pragma once
// The opening splash: the first scene of the application shows its logos for 2 s and then loads the
// main scene "MainScene" as the only scene.

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace kvx {

class Opening : public engine::Behaviour {
    QV_COMPONENT(Opening)

public:
    static constexpr float kSplashSeconds = 2.0f;

    void Start() override;
};

}  // namespace kvx
