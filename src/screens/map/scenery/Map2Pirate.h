#pragma once
// A pirate ship of map 2: a reward building the board sails along its route and fires from. Each shot
// plays "Fire" (then "Move" again), sounds "SFX_map_2_cannon_fire" and spawns the pooled cannon ball
// "Map2CannonBall" under the ship's parent at ShootSpot (the ship itself when the scene leaves it empty).

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/RewardNodeView.h"

#include <string_view>

namespace kvx {

class Map2CannonBall;

class Map2Pirate : public RewardNodeView {
    QV_COMPONENT(Map2Pirate)

public:
    static constexpr std::string_view kFireSound = "SFX_map_2_cannon_fire";
    static constexpr std::string_view kCannonBallTemplate = "Map2CannonBall";

    // Set in the scene.
    engine::Ref<engine::Transform> ShootSpot;
    float CannonBallForce = 500;  // newtons: the upward push a cannon ball gives a ball
    int InitFireSortingOrder = 0;   // the cannon ball's drawing order for its first 0.15 s ...
    int FinishFireSortingOrder = 0; // ... and afterwards

    void Init(::kvx::MapView& mapView, std::shared_ptr<::kvx::UserNode> userNode) override;
    // Fires one cannon ball at `target`; answers it (none without a pool or template).
    Map2CannonBall* FireCannonBall(engine::Transform& target);
};

}  // namespace kvx
