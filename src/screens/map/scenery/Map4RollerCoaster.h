#pragma once
// The roller coaster of map 4: a reward building that plays a ride on its track after every hit of the
// map ball. The hit counts and pays as a reward building's (a hit during a transition or a collect
// animation pays nothing), and in every case the ride starts: the building's collider is off and the
// building and the track play "State1To2"; when the track's "State1To2" completes the collider is on
// again, the building collects ("State2Collect", then "State1") and the track rests ("State1"). The
// track loads its own skeleton for every level of the node.

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "screens/map/buildings/RewardNodeView.h"

#include <string>

namespace kvx {

class Map4RollerCoaster : public RewardNodeView {
    QV_COMPONENT(Map4RollerCoaster)

public:
    // Set in the scene: the track's animator and the building's solid collider.
    engine::Ref<::kvx::NodeAnimator> RollerCoasterTop;
    engine::Ref<engine::Collider2D> Collider;

    // "Animations/SkeletonData/Map<map>/<node>_<level>_track_SkeletonData".
    static std::string TrackSkeletonPath(int mapId, int nodeId, int level);

    void OnNodeLevelChanged() override;
    void HandleNormalCollision(engine::GameObject& other) override;

private:
    void OnRideEnded();
};

}  // namespace kvx
