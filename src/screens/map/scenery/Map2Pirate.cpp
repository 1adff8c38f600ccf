/*
 * Turns a ship's shot into an animation, a sound and a pooled cannon ball launched at the target.
 * The look and sound come before the pool checks, so a shot that yields no ball is still seen and
 * heard, and the caller gets null.
 */
#include "screens/map/scenery/Map2Pirate.h"

#include "screens/map/buildings/BuildingLooks.h"
#include "screens/map/scenery/Map2.h"
#include "screens/map/scenery/Map2CannonBall.h"
#include "ui/Animators.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(Map2Pirate) {
    QV_BASE(RewardNodeView);
    QV_FIELD(ShootSpot);
    QV_FIELD(CannonBallForce);
    QV_FIELD(InitFireSortingOrder);
    QV_FIELD(FinishFireSortingOrder);
}

void Map2Pirate::Init(::kvx::MapView& mapView, std::shared_ptr<::kvx::UserNode> userNode) {
    if (!ShootSpot) ShootSpot = &GetTransform();
    RewardNodeView::Init(mapView, std::move(userNode));
}

Map2CannonBall* Map2Pirate::FireCannonBall(engine::Transform& target) {
    if (NodeAnimator) PlayThen(*NodeAnimator, NodeAnimationType::Fire, NodeAnimationType::Move);
    if (auto* sound = SoundManager()) sound->Play(kFireSound);
    auto* views = ViewManager();
    if (!views || !views->ActiveWorldPoolManager) return nullptr;
    const engine::Vec3 at = (ShootSpot ? ShootSpot.Get() : &GetTransform())->Position();
    engine::GameObject* spawned = views->ActiveWorldPoolManager->Spawn(kCannonBallTemplate, GetTransform().Parent(), at);
    auto* ball = spawned ? spawned->GetComponent<Map2CannonBall>() : nullptr;
    if (!ball) return nullptr;
    // Board is set before FlyToTarget starts the flight. Volley goes back to 0 because a pooled
    // ball can still carry the number of an earlier shot; the returned pointer lets the caller set
    // another.
    ball->Board = MapView ? MapView->As<Map2>() : nullptr;
    ball->Volley = 0;
    ball->FlyToTarget(target, CannonBallForce, InitFireSortingOrder, FinishFireSortingOrder);
    return ball;
}

}  // namespace kvx
