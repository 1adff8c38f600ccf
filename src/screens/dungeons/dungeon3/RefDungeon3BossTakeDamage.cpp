/*
 * Passes a ball hit on to the booth fight along with the animator that tells which booth was
 * struck.
 */
#include "screens/dungeons/dungeon3/RefDungeon3BossTakeDamage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/dungeons/DungeonBallImpact.h"
#include "screens/dungeons/dungeon3/Dungeon3.h"
#include "screens/dungeons/dungeon3/Dungeon3BoothAnimator.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(RefDungeon3BossTakeDamage) { QV_FIELD(Dungeon3); }

void RefDungeon3BossTakeDamage::Start() { _enemyAnimator = GetGameObject().GetComponent<Dungeon3BoothAnimator>(); }

void RefDungeon3BossTakeDamage::Hit(DungeonBall&, int, engine::Vec3 position) {
    ShowImpact(DungeonBallImpact::kTemplate, position, 1);
    if (auto* sound = Sound()) sound->Play("SFX_boss_hit");
    // Covers a hit that comes while the animator is still unset, before Start or after a lookup
    // that found nothing.
    if (!_enemyAnimator) _enemyAnimator = GetGameObject().GetComponent<Dungeon3BoothAnimator>();
    // The impact and the sound have started by now, so a hit lost here still shows on screen.
    if (!Dungeon3 || !_enemyAnimator) {
        engine::Log::Warning("RefDungeon3BossTakeDamage: {} names no Dungeon3 or has no Dungeon3BoothAnimator; the "
                             "hit is lost",
                             GetGameObject().Path());
        return;
    }
    Dungeon3->BossTakeDamage(*_enemyAnimator);
}

}  // namespace kvx
