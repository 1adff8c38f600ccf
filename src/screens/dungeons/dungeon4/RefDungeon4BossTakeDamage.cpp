/*
 * Turns a ball contact into feedback first and a boss hit second: impact and sound come even when
 * no boss is linked, and the relay's damage value is dropped, because the boss works out the
 * damage from the ball's colour.
 */
#include "screens/dungeons/dungeon4/RefDungeon4BossTakeDamage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/dungeons/DungeonBall.h"
#include "screens/dungeons/DungeonBallImpact.h"
#include "screens/dungeons/dungeon4/Dungeon4.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(RefDungeon4BossTakeDamage) { QV_FIELD(Dungeon4); }

void RefDungeon4BossTakeDamage::Hit(DungeonBall& ball, int, engine::Vec3 position) {
    ShowImpact(DungeonBallImpact::kTemplate, position, 1);
    if (auto* sound = Sound()) sound->Play(Dungeon4::kHitSound);
    if (!Dungeon4) {
        engine::Log::Warning("RefDungeon4BossTakeDamage: {} names no Dungeon4; the hit is lost", GetGameObject().Path());
        return;
    }
    Dungeon4->Dungeon4BossTakeDamage(ball.GetReferenceId(), position);
}

}  // namespace kvx
