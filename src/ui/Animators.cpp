/*
 * Defines the concrete animator components with BaseAnimator as their reflected base, and
 * registers them by type. The typed Init methods only turn ids into a skeleton data path and pass
 * it to the inherited Init, which does the loading.
 */
#include "ui/Animators.h"

#include "engine/core/TypeRegistry.h"

#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(TransitionAnimator) { QV_BASE(BaseAnimator); }
QV_DEFINE_COMPONENT(NodeAnimator) { QV_BASE(BaseAnimator); }
QV_DEFINE_COMPONENT(SlotAnimator) { QV_BASE(BaseAnimator); }
QV_DEFINE_COMPONENT(PetAnimator) { QV_BASE(BaseAnimator); }
QV_DEFINE_COMPONENT(ChestAnimator) { QV_BASE(BaseAnimator); }
QV_DEFINE_COMPONENT(NodeActionAnimator) { QV_BASE(BaseAnimator); }
QV_DEFINE_COMPONENT(ObstacleAnimator) { QV_BASE(BaseAnimator); }
QV_DEFINE_COMPONENT(AttackAnimator) { QV_BASE(BaseAnimator); }
QV_DEFINE_COMPONENT(BossAnimator) { QV_BASE(BaseAnimator); }
QV_DEFINE_COMPONENT(BallBuffAnimator) { QV_BASE(BaseAnimator); }
QV_DEFINE_COMPONENT(CrownAnimator) { QV_BASE(BaseAnimator); }

// A new kind needs its line here as well as its definition above.
void RegisterAnimatorTypes(engine::TypeRegistry& types) {
    types.Register<TransitionAnimator>();
    types.Register<NodeAnimator>();
    types.Register<SlotAnimator>();
    types.Register<PetAnimator>();
    types.Register<ChestAnimator>();
    types.Register<NodeActionAnimator>();
    types.Register<ObstacleAnimator>();
    types.Register<AttackAnimator>();
    types.Register<BossAnimator>();
    types.Register<BallBuffAnimator>();
    types.Register<CrownAnimator>();
}

// Map 3, node 7, level 2 gives "Animations/SkeletonData/Map3/7_2_SkeletonData". The string
// argument selects the base's path overload, so this does not call itself.
void NodeAnimator::Init(int mapId, int nodeId, int level) {
    Init("Animations/SkeletonData/Map" + std::to_string(mapId) + "/" + std::to_string(nodeId) + "_" +
         std::to_string(level) + "_SkeletonData");
}

void PetAnimator::Init(int petId) { Init("Animations/SkeletonData/Pet/pet_" + std::to_string(petId) + "_SkeletonData"); }

void ChestAnimator::Init(int chestId) {
    Init("Animations/SkeletonData/Chest/chest_" + std::to_string(chestId) + "_SkeletonData");
}

// The qualified call is needed: without it the override would call itself without end.
void SlotAnimator::PlayAnimation(std::string_view animation, bool loop, Callback completeCallback,
                                 Callback startCallback) {
    BaseAnimator::PlayAnimation(animation, loop, std::move(completeCallback), std::move(startCallback));
}

}  // namespace kvx
