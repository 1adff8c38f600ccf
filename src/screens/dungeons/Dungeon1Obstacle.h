#pragma once
// The rock obstacle of Dungeon 1 (the world pool's template "Dungeon1Obstacle"), placed once during the
// boss's intro: Init plays "TransitionIn", then "Loop", tinted grey. It takes and deals no damage; the
// ball simply meets its collider.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "ui/Animators.h"
#include "engine/core/Behaviour.h"

#include <string_view>

namespace kvx {

class Dungeon1Obstacle : public engine::Behaviour {
    QV_COMPONENT(Dungeon1Obstacle)

public:
    static constexpr std::string_view kTemplate = "Dungeon1Obstacle";
    static constexpr engine::Color kTint{0.5f, 0.5f, 0.5f, 1};

    engine::Ref<engine::Collider2D> Collider2D;
    engine::Ref<TransitionAnimator> RockAnimator;

    void Init();
};

}  // namespace kvx
