#pragma once
// The viking ship of map 4: a reward building that swings about its pivot (its own transform) all the
// time, between ShipIdleLeft and ShipIdleRight at ShipIdleSpeed degrees per rendered frame, and for
// ActiveDuration seconds after a hit wider and faster (ShipActive...). A hit during the wide swing does
// not extend it. When the wide swing ends beyond the idle limits the ship swings back inside them at
// the idle speed. A damaged ship stands still, upright.

#include "engine/core/TypeRegistry.h"
#include "screens/map/buildings/RewardNodeView.h"

namespace kvx {

class Map4VikingShip : public RewardNodeView {
    QV_COMPONENT(Map4VikingShip)

public:
    // Degrees of the ship's local z rotation, in (-180, 180]; speeds in degrees per rendered frame.
    float ShipIdleSpeed = 1;
    float ShipIdleLeft = -45;
    float ShipIdleRight = 45;
    float ShipActiveSpeed = 2;
    float ShipActiveLeft = -90;
    float ShipActiveRight = 90;
    float ActiveDuration = 5;  // seconds of game time of the wide swing

    void Init(::kvx::MapView& mapView, std::shared_ptr<::kvx::UserNode> userNode) override;
    void OnNeedRepairChanged(bool changeState) override;
    void HandleNormalCollision(engine::GameObject& other) override;
    void Update() override;

    float ActiveRemainTime() const { return _activeRemainTime; }
    bool RotateRight() const { return _rotateRight; }
    // The ship's local z angle, 180 or more reduced by 360.
    float Angle() const;

protected:
    float _activeRemainTime = 0;
    bool _rotateRight = true;
};

}  // namespace kvx
