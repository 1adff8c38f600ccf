#pragma once
// The pooled flash where the dungeon ball hits (the templates "DungeonBallImpact" and
// "DungeonBallPowerUpImpact" of the active world pool): Init(damage) plays "TransitionIn2" for a
// 3-damage hit and "TransitionIn" otherwise, once, and gives the effect back to the pool when it has
// played. Dungeon 1's rocks and Dungeon 3's bombs use the plain one with damage 1.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "ui/Animators.h"

#include <string_view>

namespace kvx {

class ViewManager;

class DungeonBallImpact : public engine::Behaviour {
    QV_COMPONENT(DungeonBallImpact)

public:
    static constexpr std::string_view kTemplate = "DungeonBallImpact";
    static constexpr std::string_view kPowerUpTemplate = "DungeonBallPowerUpImpact";

    engine::Ref<TransitionAnimator> ImpactAnimator;

    // Without its animator the effect goes back at once.
    void Init(int damage);

private:
    void Despawn();

    engine::Ref<::kvx::ViewManager> _ViewManager;
};

}  // namespace kvx
