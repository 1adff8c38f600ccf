/*
 * Flies a cannon ball to a point near its target and ends the flight in one of two ways: it lands,
 * or a player's ball touches it first and is knocked up. Both ends spawn an explosion and give the
 * cannon ball back to the pool. A set _moveSequence marks a ball in flight, so whichever end comes
 * first clears it and shuts out the other.
 */
#include "screens/map/scenery/Map2CannonBall.h"

#include "engine/anim/ObjectTweens.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/SecureRandom.h"
#include "screens/map/scenery/Map2.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/sound/SoundManager.h"

#include <string>

namespace kvx {

QV_DEFINE_COMPONENT(Map2CannonBall) {
    QV_BASE(BaseView);
    QV_FIELD(Sprite);
}

void Map2CannonBall::FlyToTarget(engine::Transform& target, float cannonBallForce, int initFireSortingOrder,
                                 int finishFireSortingOrder) {
    // Stops tweens left from an earlier flight before new ones take their place.
    ClearTweener();
    _cannonBallForce = cannonBallForce;
    if (Sprite) {
        Sprite->SetSortingOrder(initFireSortingOrder);
        engine::Transform& look = Sprite->GetTransform();
        engine::Ref<engine::SpriteRenderer> sprite = Sprite;
        // A scale to the scale it has: a timer bound to the sprite.
        _tweener = engine::TweenScaleX(look, look.LocalScale().x, kSortingSeconds)->OnComplete([sprite, finishFireSortingOrder] {
            if (sprite) sprite->SetSortingOrder(finishFireSortingOrder);
        });
    }
    const float x = tavro::SecureRandom::Range(-kOffsetX, kOffsetX);
    const float y = tavro::SecureRandom::Range(kOffsetYMin, kOffsetYMax);
    // The landing point is fixed at launch, with a random offset, so a target that sails on is not
    // followed.
    _landingPoint = target.Position() + engine::Vec3{x, y, 0};
    // The path arcs only when the ball starts above its landing point; otherwise it flies
    // straight.
    const float height = GetTransform().Position().y > _landingPoint.y ? kJumpHeight : 0;
    engine::Ref<Map2CannonBall> self = this;
    _moveSequence = engine::TweenJump(GetTransform(), _landingPoint, height, 1, kFlightSeconds)
                        ->SetEase(engine::Ease::Linear)
                        ->OnComplete([self] {
                            if (self) self->Land();
                        });
}

void Map2CannonBall::ClearTweener() {
    if (_tweener) _tweener->Kill();
    if (_moveSequence) _moveSequence->Kill();
    _tweener.reset();
    _moveSequence.reset();
}

// Clearing _moveSequence first makes a later trigger contact return early, so one flight gives one
// explosion.
void Map2CannonBall::Land() {
    _tweener.reset();
    _moveSequence.reset();
    SpawnExplosion(_landingPoint);
    if (auto* sound = SoundManager()) sound->Play(kHitSound);
    if (GetGameObject().ActiveSelf()) ReturnToPool();
}

void Map2CannonBall::OnTriggerEnter2D(engine::GameObject& other) {
    const std::string& name = other.Name();
    if (name.find("MapBall") == std::string::npos && name.find("FrenzyBall") == std::string::npos) return;
    if (!_moveSequence) return;  // landed already
    ClearTweener();
    const engine::Vec3 at = GetTransform().Position();
    if (GetGameObject().ActiveSelf()) ReturnToPool();
    engine::Log::Info("a cannon ball knocked {} up", name);
    if (auto* body = other.GetComponent<engine::Rigidbody2D>()) {
        // Dropping the vertical speed keeps the fall from eating into the push: (3, -8) becomes
        // (3, 0) before the upward force is added.
        body->SetVelocity({body->Velocity().x, 0});
        body->AddForce(engine::Vec2{0, 1} * _cannonBallForce);
        body->AddTorque(kKnockTorque);
    }
    SpawnExplosion(at);
}

void Map2CannonBall::SpawnExplosion(engine::Vec3 at) {
    auto* views = ViewManager();
    if (!views || !views->ActiveWorldPoolManager) return;
    // Without a Board the current map view is used if it is a Map2. On another map view the
    // explosion is still spawned under it, but is not listed for a volley's end.
    Map2* board = Board ? Board.Get() : (views->MapView ? views->MapView->As<Map2>() : nullptr);
    engine::Transform* parent = board ? &board->GetTransform() : (views->MapView ? &views->MapView->GetTransform() : nullptr);
    engine::GameObject* explosion = views->ActiveWorldPoolManager->Spawn(Map2::kExplosionTemplate, parent, at);
    if (explosion && board) board->AddToExplosionList(*explosion, Volley);
}

void Map2CannonBall::ReturnToPool() {
    auto* views = ViewManager();
    if (views && views->ActiveWorldPoolManager)
        views->ActiveWorldPoolManager->Despawn(GetGameObject());
    else
        engine::GameObject::Destroy(&GetGameObject());
}

}  // namespace kvx
