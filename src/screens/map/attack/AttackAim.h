#pragma once
// The marker on an attackable building of the attack map, taken from the mode's world pool: a sprite and
// a 2D trigger collider, so the controller's tap test finds it. It names the building it marks.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace kvx {

class AttackAim : public engine::Behaviour {
    QV_COMPONENT(AttackAim)

public:
    static constexpr float kFadeInSeconds = 0.2f;  // real time

    engine::Ref<engine::SpriteRenderer> SpriteRenderer;
    int NodeId = 0;

    // White and transparent at once, then faded in over 0.2 s of real time after `delay` seconds.
    void Init(float delay);
};

}  // namespace kvx
