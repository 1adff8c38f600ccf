/*
 * Plays one impact clip on a pooled object and hands the object back to the active world pool.
 * Both ways out, the missing animator and the finished clip, meet in Despawn.
 */
#include "screens/dungeons/DungeonBallImpact.h"

#include "engine/core/GameObject.h"
#include "ui/ViewManager.h"
#include "ui/base/ResolveComponent.h"
#include "ui/pool/SpawnPoolManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(DungeonBallImpact) { QV_FIELD(ImpactAnimator); }

void DungeonBallImpact::Init(int damage) {
    if (!ImpactAnimator) {
        Despawn();
        return;
    }
    const std::string_view animation =
        damage == 3 ? TransitionAnimationType::TransitionIn2 : TransitionAnimationType::TransitionIn;
    // The callback keeps a Ref and tests it, so an effect destroyed before its clip ends is left
    // alone.
    engine::Ref<DungeonBallImpact> self = this;
    ImpactAnimator->PlayAnimation(animation, false, [self] {
        if (self) self->Despawn();
    });
}

void DungeonBallImpact::Despawn() {
    auto* views = ResolveComponent(_ViewManager);
    if (views && views->ActiveWorldPoolManager) views->ActiveWorldPoolManager->Despawn(GetGameObject());
}

}  // namespace kvx
