/*
 * Passes a ball's hit on an obstacle to the linked DungeonView, then shows one impact template
 * whatever the damage; without a view it warns and still shows the impact.
 */
#include "screens/dungeons/RefObstacleTakeDamage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/dungeons/DungeonBallImpact.h"
#include "screens/dungeons/DungeonView.h"

namespace kvx {

QV_DEFINE_COMPONENT(RefObstacleTakeDamage) {
    QV_FIELD(DungeonView);
    QV_FIELD(Index);
}

void RefObstacleTakeDamage::Hit(DungeonBall&, int damage, engine::Vec3 position) {
    if (DungeonView)
        DungeonView->ObstacleTakeDamage(Index, damage);
    else
        engine::Log::Warning("RefObstacleTakeDamage: {} names no DungeonView; the hit is lost", GetGameObject().Path());
    ShowImpact(DungeonBallImpact::kTemplate, position, damage);
    // Logged even when the view ignored the hit, as Dungeon2 does during a rage.
    if (DungeonView) engine::Log::Info("dungeon obstacle hit: index {}, damage {}", Index, damage);
}

}  // namespace kvx
