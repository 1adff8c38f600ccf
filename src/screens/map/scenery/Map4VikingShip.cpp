/*
 * Swings a building by rewriting its transform's z angle in Update. The angle is read back from
 * the transform, so the state kept between frames is just the direction flag and the remaining
 * time of the wide swing. A hit fills that time; Update drains it and picks speed and limits by
 * it.
 */
#include "screens/map/scenery/Map4VikingShip.h"

#include "data/entities/Entities.h"
#include "engine/Platform.h"

namespace kvx {

QV_DEFINE_COMPONENT(Map4VikingShip) {
    QV_BASE(RewardNodeView);
    QV_FIELD(ShipIdleSpeed);
    QV_FIELD(ShipIdleLeft);
    QV_FIELD(ShipIdleRight);
    QV_FIELD(ShipActiveSpeed);
    QV_FIELD(ShipActiveLeft);
    QV_FIELD(ShipActiveRight);
    QV_FIELD(ActiveDuration);
}

void Map4VikingShip::Init(::kvx::MapView& mapView, std::shared_ptr<::kvx::UserNode> userNode) {
    GetTransform().SetLocalEulerAngles({0, 0, 0});
    RewardNodeView::Init(mapView, std::move(userNode));
}

void Map4VikingShip::OnNeedRepairChanged(bool changeState) {
    RewardNodeView::OnNeedRepairChanged(changeState);
    if (changeState && UserNode->NeedRepair()) GetTransform().SetLocalEulerAngles({0, 0, 0});
}

void Map4VikingShip::HandleNormalCollision(engine::GameObject& other) {
    RewardNodeView::HandleNormalCollision(other);
    if (_activeRemainTime == 0) _activeRemainTime = ActiveDuration;
}

float Map4VikingShip::Angle() const {
    const float z = GetTransform().LocalEulerAngles().z;
    // The swing limits are signed, so a reading of 315 has to become -45 before it is compared
    // with them.
    return z >= 180 ? z - 360 : z;
}

void Map4VikingShip::Update() {
    if (_activeRemainTime > 0) {
        _activeRemainTime -= GetPlatform().GetClock().DeltaTime();
        // HandleNormalCollision tests for exactly 0, so a negative rest would block later wide
        // swings.
        if (_activeRemainTime < 0) _activeRemainTime = 0;
    }
    if (!UserNode || UserNode->NeedRepair()) return;
    float angle = Angle();
    const bool wide = _activeRemainTime > 0;
    const float speed = wide ? ShipActiveSpeed : ShipIdleSpeed;
    const float left = wide ? ShipActiveLeft : ShipIdleLeft;
    const float right = wide ? ShipActiveRight : ShipIdleRight;
    // If the wide swing ends at 80 degrees on the way right, the limit is 45 again: this frame
    // just flips the flag, and the next ones go to 79, 78 and on down to -45.
    if (_rotateRight) {
        if (angle < right) {
            angle += speed;
            if (angle >= right) {
                angle = right;
                _rotateRight = false;
            }
        } else {
            _rotateRight = false;
        }
    } else {
        if (angle > left) {
            angle -= speed;
            if (angle <= left) {
                angle = left;
                _rotateRight = true;
            }
        } else {
            _rotateRight = true;
        }
    }
    GetTransform().SetLocalEulerAngles({0, 0, angle});
}

}  // namespace kvx
