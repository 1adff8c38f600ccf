#pragma once
// The hit relay on each booth's collider object: a hit of the dungeon ball shows the plain impact
// "DungeonBallImpact" (whatever the ball's power-up), plays "SFX_boss_hit" and hands the booth's animator
// to Dungeon3.BossTakeDamage, which finds the booth and its damage.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "screens/dungeons/DungeonHitRelay.h"

namespace kvx {

class Dungeon3;
class Dungeon3BoothAnimator;

class RefDungeon3BossTakeDamage : public DungeonHitRelay {
    QV_COMPONENT(RefDungeon3BossTakeDamage)

public:
    engine::Ref<::kvx::Dungeon3> Dungeon3;

    void Start() override;

protected:
    void Hit(DungeonBall& ball, int damage, engine::Vec3 position) override;
    std::string_view RelayName() const override { return kTypeName; }

private:
    engine::Ref<Dungeon3BoothAnimator> _enemyAnimator;
};

}  // namespace kvx
