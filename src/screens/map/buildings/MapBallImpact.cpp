/*
 * Gives a touching body its sideways push and shows a pooled flash at its position.
 * ApplyContactEffects spawns the flash and calls Init, whose end callback returns it to the world
 * pool active at that moment.
 */
#include "screens/map/buildings/MapBallImpact.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/SC.h"
#include "ui/ViewManager.h"
#include "ui/base/ResolveComponent.h"
#include "ui/pool/SpawnPoolManager.h"

#include <memory>

namespace kvx {

QV_DEFINE_COMPONENT(MapBallImpact) { QV_FIELD(ImpactAnimator); }

::kvx::ViewManager* ResolveViewManager(engine::Ref<::kvx::ViewManager>& cache) { return ResolveComponent(cache); }

::kvx::ViewManager* MapBallImpact::ViewManager() { return ResolveViewManager(_ViewManager); }

void MapBallImpact::Init() {
    if (!ImpactAnimator) return;
    // The callback tests this reference before it touches any member, because the component is
    // gone once its object is.
    engine::Ref<engine::GameObject> self = &GetGameObject();
    ImpactAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false, [this, self] {
        if (!self) return;
        auto* views = ViewManager();
        if (views && views->ActiveWorldPoolManager) views->ActiveWorldPoolManager->Despawn(*self);
    });
}

void ApplyContactEffects(::kvx::ViewManager* views, int horizontalAddForce, engine::Transform* parent,
                         engine::GameObject& other) {
    // The push comes before the pool check, so it works without a view manager too. The sign gives
    // the direction along x: -5 pushes towards negative x.
    if (horizontalAddForce != 0)
        if (auto* body = other.GetComponent<engine::Rigidbody2D>())
            body->AddForce({static_cast<float>(horizontalAddForce), 0});
    if (!views || !views->ActiveWorldPoolManager) return;
    if (engine::GameObject* impact =
            views->ActiveWorldPoolManager->Spawn(MapBallImpact::kTemplate, parent, other.GetTransform().Position()))
        if (auto* effect = impact->GetComponent<MapBallImpact>()) effect->Init();
}

}  // namespace kvx
