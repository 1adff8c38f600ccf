#pragma once
// The boss hit relay, on the boss colliders of the bosses that take hits through
// DungeonView.BossTakeDamage: a hit of the dungeon ball shows "DungeonBallPowerUpImpact" (damage above
// 1) or "DungeonBallImpact" where the ball is, plays "SFX_boss_hit_2" or "SFX_boss_hit", hands the
// damage to its DungeonView and logs "dungeon boss hit: damage D, boss hp H".

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "screens/dungeons/DungeonHitRelay.h"

namespace kvx {

class DungeonView;

class RefBossTakeDamage : public DungeonHitRelay {
    QV_COMPONENT(RefBossTakeDamage)

public:
    engine::Ref<::kvx::DungeonView> DungeonView;

protected:
    void Hit(DungeonBall& ball, int damage, engine::Vec3 position) override;
    std::string_view RelayName() const override { return kTypeName; }
};

}  // namespace kvx
