#include "screens/dungeons/dungeon3/Dungeon3Bomb.h"

#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PointEffector2D.h"
#include "screens/dungeons/DungeonBallImpact.h"
#include "screens/dungeons/DungeonContacts.h"
#include "screens/dungeons/dungeon3/Dungeon3.h"
#include "ui/Animators.h"
#include "ui/ViewManager.h"
#include "ui/base/ResolveComponent.h"
#include "ui/pool/SpawnPoolManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(Dungeon3Bomb) {
    QV_FIELD(Collider2D);
    QV_FIELD(BombAnimator);
    QV_FIELD(Explosion);
}

::kvx::ViewManager* Dungeon3Bomb::Views() { return ResolveComponent(_ViewManager); }

double Dungeon3Bomb::GameTime() const { return GetPlatform().GetClock().Time(); }

void Dungeon3Bomb::Init(::kvx::Dungeon3* dungeon, float explodeDuration, float explodeForce) {
    _dungeon = dungeon;
    _explodeDuration = explodeDuration;
    _started = false;
    _exploding = false;
    if (Explosion) {
        Explosion->GetGameObject().SetActive(false);
        Explosion->SetForceMagnitude(explodeForce);
    }
    if (BombAnimator) BombAnimator->PlayAnimation(TransitionAnimationType::Loop, true);
    if (Collider2D) Collider2D->SetEnabled(false);
    StopAllTasks();
}

void Dungeon3Bomb::StartBombCountdown() {
    _started = true;
    if (Collider2D) Collider2D->SetEnabled(true);
    const engine::Vec3 at = GetTransform().Position();
    engine::Log::Info("dungeon3 bomb {}: landed at {:.3f} ({:.2f}, {:.2f})", Number, GameTime(), at.x, at.y);
}

void Dungeon3Bomb::Update() {
    if (!_started || _explodeDuration <= 0) return;
    _explodeDuration -= GetPlatform().GetClock().DeltaTime();
    if (_explodeDuration <= kWarningTime && BombAnimator &&
        BombAnimator->CurrentAnimation.value_or("") == TransitionAnimationType::Loop)
        BombAnimator->PlayAnimation(TransitionAnimationType::Loop2, true);
    if (_explodeDuration <= 0) StartTask(ApplyExplosion());
}

engine::Task Dungeon3Bomb::ApplyExplosion() {
    _explodeDuration = 0;
    _exploding = true;
    if (Collider2D) Collider2D->SetEnabled(false);
    if (Explosion) Explosion->GetGameObject().SetActive(true);
    engine::Log::Info("dungeon3 bomb {}: blast at {:.3f}", Number, GameTime());
    SpawnPoolManager* pool = Views() ? Views()->ActiveWorldPoolManager.Get() : nullptr;
    engine::Ref<engine::GameObject> effect;
    if (pool)
        effect = pool->Spawn(::kvx::Dungeon3::kExplosionTemplate, _dungeon ? _dungeon->CastContainer.Get() : nullptr,
                             GetTransform().Position());
    if (BombAnimator) BombAnimator->PlayAnimation(TransitionAnimationType::TransitionOut, false);
    co_await engine::WaitSeconds(kPushTime);
    if (Explosion) Explosion->GetGameObject().SetActive(false);
    co_await engine::WaitSeconds(kReturnAfterPush);
    if (pool && effect) pool->Despawn(*effect);
    engine::Log::Info("dungeon3 bomb {}: returned at {:.3f}", Number, GameTime());
    _exploding = false;
    if (_dungeon) _dungeon->Despawn(*this);
}

void Dungeon3Bomb::OnCollisionEnter2D(engine::GameObject& other) {
    if (!_started || _exploding || (Collider2D && !Collider2D->Enabled())) return;
    if (!ContactBall(other, kTypeName)) return;
    _explodeDuration = 0;
    _started = false;
    if (Collider2D) Collider2D->SetEnabled(false);
    engine::Log::Info("dungeon3 bomb {}: defused at {:.3f}", Number, GameTime());
    SpawnPoolManager* pool = Views() ? Views()->ActiveWorldPoolManager.Get() : nullptr;
    if (auto* impact = pool ? pool->Spawn(DungeonBallImpact::kTemplate, GetTransform().Parent(),
                                          other.GetTransform().Position())
                            : nullptr)
        if (auto* effect = impact->GetComponent<DungeonBallImpact>()) effect->Init(1);
    engine::Ref<Dungeon3Bomb> self = this;
    auto done = [self] {
        if (self && self->_dungeon) self->_dungeon->Despawn(*self);
    };
    if (BombAnimator)
        BombAnimator->PlayAnimation(TransitionAnimationType::TransitionOut, false, done);
    else
        done();
}

}  // namespace kvx
