#pragma once
// The hit relay on the colour boss's collider object: a contact of the dungeon ball shows the plain
// impact "DungeonBallImpact" (whatever the ball's stack), plays "SFX_boss_hit" and hands the ball's
// colour (its power-up's reference id, 0 to 3) to Dungeon4.Dungeon4BossTakeDamage.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "screens/dungeons/DungeonHitRelay.h"

namespace kvx {

class Dungeon4;

class RefDungeon4BossTakeDamage : public DungeonHitRelay {
    QV_COMPONENT(RefDungeon4BossTakeDamage)

public:
    engine::Ref<::kvx::Dungeon4> Dungeon4;

protected:
    void Hit(DungeonBall& ball, int damage, engine::Vec3 position) override;
    std::string_view RelayName() const override { return kTypeName; }
};

}  // namespace kvx
