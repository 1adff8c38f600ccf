#pragma once
// The pooled flash where a ball hits a building or an obstacle: Init plays "TransitionIn" once and the
// effect goes back to the active world pool when it has played.
//
// Template name "MapBallImpact" (MapBallImpact::kTemplate).

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "ui/Animators.h"

#include <string_view>

namespace kvx {

class ViewManager;

class MapBallImpact : public engine::Behaviour {
    QV_COMPONENT(MapBallImpact)

public:
    static constexpr std::string_view kTemplate = "MapBallImpact";

    engine::Ref<TransitionAnimator> ImpactAnimator;

    void Init();

private:
    // The view manager, asked of the service container while none is cached or the cached one is gone.
    ::kvx::ViewManager* ViewManager();

    engine::Ref<::kvx::ViewManager> _ViewManager;
};

// The view manager kept in `cache`, asked of the service container while none is kept or the kept one
// is gone (scene objects that are not views use it).
::kvx::ViewManager* ResolveViewManager(engine::Ref<::kvx::ViewManager>& cache);

// The effects a board object shares for whatever touches it: the sideways push of
// `horizontalAddForce` (once, as a plain force; 0 gives none) on the body of `other`, then the impact
// effect spawned from the active world pool under `parent` at the world position of `other`.
void ApplyContactEffects(::kvx::ViewManager* views, int horizontalAddForce, engine::Transform* parent,
                         engine::GameObject& other);

}  // namespace kvx
