/*
 * Turns engine contacts into hits and gives the derived relays a shared way to show the impact.
 * Both enter callbacks end in OnContact, which filters out everything but the dungeon ball and
 * calls the derived Hit. ShowImpact only logs when something is missing, so a hit never depends on
 * its effect.
 */
#include "screens/dungeons/DungeonHitRelay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "screens/dungeons/DungeonBall.h"
#include "screens/dungeons/DungeonBallImpact.h"
#include "screens/dungeons/DungeonContacts.h"
#include "ui/ViewManager.h"
#include "ui/base/ResolveComponent.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

::kvx::ViewManager* DungeonHitRelay::Views() { return ResolveComponent(_ViewManager); }

::kvx::SoundManager* DungeonHitRelay::Sound() { return ResolveComponent(_SoundManager); }

void DungeonHitRelay::OnContact(engine::GameObject& other) {
    DungeonBall* ball = ContactBall(other, RelayName());
    if (!ball) return;
    Hit(*ball, ball->GetStackCount(), other.GetTransform().Position());
}

void DungeonHitRelay::ShowImpact(std::string_view templateName, engine::Vec3 position, int damage) {
    ::kvx::ViewManager* views = Views();
    SpawnPoolManager* pool = views ? views->ActiveWorldPoolManager.Get() : nullptr;
    // Null stands for three cases alike: no view manager, no active pool, or no object from the
    // pool.
    engine::GameObject* impact = pool ? pool->Spawn(templateName, GetTransform().Parent(), position) : nullptr;
    if (!impact) {
        engine::Log::Warning("{}: no impact \"{}\" in the world pool; the hit goes on without it", RelayName(),
                             templateName);
        return;
    }
    if (auto* effect = impact->GetComponent<DungeonBallImpact>()) {
        effect->Init(damage);
        return;
    }
    engine::Log::Warning("{}: the impact \"{}\" has no DungeonBallImpact", RelayName(), templateName);
    // DungeonBallImpact would have returned the object by itself; without one, this call has to.
    pool->Despawn(*impact);
}

}  // namespace kvx
