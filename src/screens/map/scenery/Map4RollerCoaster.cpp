/*
 * Plays a ride on two animated parts, the building and its track, and keeps the collider off while
 * it lasts. The end of the track's animation ends the ride.
 */
#include "screens/map/scenery/Map4RollerCoaster.h"

#include "data/entities/Entities.h"
#include "screens/map/buildings/BuildingLooks.h"

#include <fmt/format.h>

namespace kvx {

QV_DEFINE_COMPONENT(Map4RollerCoaster) {
    QV_BASE(RewardNodeView);
    QV_FIELD(RollerCoasterTop);
    QV_FIELD(Collider);
}

std::string Map4RollerCoaster::TrackSkeletonPath(int mapId, int nodeId, int level) {
    // Map 4, node 3, level 2 gives "Animations/SkeletonData/Map4/3_2_track_SkeletonData".
    return fmt::format("Animations/SkeletonData/Map{}/{}_{}_track_SkeletonData", mapId, nodeId, level);
}

void Map4RollerCoaster::OnNodeLevelChanged() {
    RewardNodeView::OnNodeLevelChanged();
    if (!RollerCoasterTop) return;
    const int mapId = UserNode->Node() ? UserNode->Node()->MapId : 0;
    RollerCoasterTop->Init(TrackSkeletonPath(mapId, UserNode->NodeId(), UserNode->Level()));
}

void Map4RollerCoaster::HandleNormalCollision(engine::GameObject& other) {
    RewardNodeView::HandleNormalCollision(other);
    // With the collider off, no further ball can hit the building and restart the ride. Without a
    // track the ride ends at once, so the collider does not stay off.
    if (Collider) Collider->SetEnabled(false);
    if (NodeAnimator) NodeAnimator->PlayAnimation(NodeAnimationType::State1To2, false);
    if (RollerCoasterTop)
        RollerCoasterTop->PlayAnimation(NodeAnimationType::State1To2, false, [this] { OnRideEnded(); });
    else
        OnRideEnded();
}

void Map4RollerCoaster::OnRideEnded() {
    // The building can be hit again while "State2Collect" is still playing.
    if (Collider) Collider->SetEnabled(true);
    if (NodeAnimator) PlayThen(*NodeAnimator, NodeAnimationType::State2Collect, NodeAnimationType::State1);
    if (RollerCoasterTop) RollerCoasterTop->PlayAnimation(NodeAnimationType::State1, true);
}

}  // namespace kvx
