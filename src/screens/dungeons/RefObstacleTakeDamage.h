#pragma once
// The obstacle hit relay (the tentacles of Dungeon 2): a hit of the dungeon ball first reports the damage
// of obstacle `Index` (1-based) to its DungeonView, then shows "DungeonBallImpact" where the ball is,
// silently, and logs "dungeon obstacle hit: index I, damage D".

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "screens/dungeons/DungeonHitRelay.h"

namespace kvx {

class DungeonView;

class RefObstacleTakeDamage : public DungeonHitRelay {
    QV_COMPONENT(RefObstacleTakeDamage)

public:
    engine::Ref<::kvx::DungeonView> DungeonView;
    int Index = 0;

protected:
    void Hit(DungeonBall& ball, int damage, engine::Vec3 position) override;
    std::string_view RelayName() const override { return kTypeName; }
};

}  // namespace kvx
