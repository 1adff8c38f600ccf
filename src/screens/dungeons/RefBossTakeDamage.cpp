/*
 * Turns a ball's hit on a boss collider into an effect, a sound and damage to the linked
 * DungeonView, in that order. Effect and sound don't need the view, so a relay without one still
 * shows the hit before it warns.
 */
#include "screens/dungeons/RefBossTakeDamage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/SC.h"
#include "rules/UserService.h"
#include "screens/dungeons/DungeonBallImpact.h"
#include "screens/dungeons/DungeonView.h"
#include "ui/sound/SoundManager.h"

#include <memory>

namespace kvx {

QV_DEFINE_COMPONENT(RefBossTakeDamage) { QV_FIELD(DungeonView); }

namespace {

constexpr std::string_view kBossHitSound = "SFX_boss_hit";
constexpr std::string_view kBossPowerHitSound = "SFX_boss_hit_2";

// Serves the log line of Hit; gives 0 when the rules or their runtime are absent.
int BossHitPoints() {
    std::shared_ptr<UserService> rules;
    tavro::SC::TryResolve(rules);
    return rules && rules->UserRuntime ? rules->UserRuntime->DungeonBossHP() : 0;
}

}  // namespace

void RefBossTakeDamage::Hit(DungeonBall&, int damage, engine::Vec3 position) {
    ShowImpact(damage > 1 ? DungeonBallImpact::kPowerUpTemplate : DungeonBallImpact::kTemplate, position, damage);
    if (auto* sound = Sound()) sound->Play(damage > 1 ? kBossPowerHitSound : kBossHitSound);
    if (!DungeonView) {
        engine::Log::Warning("RefBossTakeDamage: {} names no DungeonView; the hit is lost", GetGameObject().Path());
        return;
    }
    DungeonView->BossTakeDamage(damage, position);
    // Read after the damage: a boss that ignored the hit, as Dungeon2 can, logs unchanged hit
    // points.
    engine::Log::Info("dungeon boss hit: damage {}, boss hp {}", damage, BossHitPoints());
}

}  // namespace kvx
