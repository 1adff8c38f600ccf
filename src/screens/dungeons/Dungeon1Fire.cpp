/*
 * Gives a pooled rock a limited life that ends by timeout or by the ball's touch. Both ends meet
 * in DespawnFire, where _broken lets only the first one through, and the dungeon then returns the
 * rock to the pool. Init must run on every spawn, since it resets that state and starts a new life
 * number.
 */
#include "screens/dungeons/Dungeon1Fire.h"

#include "engine/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "screens/dungeons/Dungeon1.h"
#include "screens/dungeons/DungeonBallImpact.h"
#include "screens/dungeons/DungeonContacts.h"
#include "ui/ViewManager.h"
#include "ui/pool/SpawnPoolManager.h"
#include "ui/sound/SoundManager.h"

namespace kvx {

QV_DEFINE_COMPONENT(Dungeon1Fire) {
    QV_BASE(BaseView);
    QV_FIELD(Collider2D);
    QV_FIELD(RockAnimator);
}

void Dungeon1Fire::Init(::kvx::Dungeon1* dungeon, float spawnDuration) {
    ++_life;
    _dungeon = dungeon;
    _spawnDuration = spawnDuration;
    _broken = false;
    if (Collider2D) Collider2D->SetEnabled(true);
    if (!RockAnimator) return;
    RockAnimator->PlayAnimation(TransitionAnimationType::TransitionIn, false);
    RockAnimator->AppendAnimation(TransitionAnimationType::Loop, true);
}

void Dungeon1Fire::Update() {
    if (_spawnDuration <= 0) return;
    _spawnDuration -= GetPlatform().GetClock().DeltaTime();
    if (_spawnDuration <= 0) DespawnFire();
}

void Dungeon1Fire::Touch(engine::GameObject& other) {
    if (_broken || !IsDungeonBall(other)) return;
    // Stops the countdown in Update while the breaking animation plays.
    _spawnDuration = 0;
    DespawnFire();
    auto* views = ViewManager();
    SpawnPoolManager* pool = views ? views->ActiveWorldPoolManager.Get() : nullptr;
    engine::GameObject* impact =
        pool ? pool->Spawn(DungeonBallImpact::kTemplate, GetTransform().Parent(), GetTransform().Position()) : nullptr;
    if (auto* effect = impact ? impact->GetComponent<DungeonBallImpact>() : nullptr) effect->Init(1);
}

void Dungeon1Fire::DespawnFire() {
    if (_broken) return;
    _broken = true;
    if (auto* sound = SoundManager()) sound->Play(kBreakSound);
    if (Collider2D) Collider2D->SetEnabled(false);
    engine::Ref<Dungeon1Fire> self = this;
    // Marks which life the callback belongs to. If it captured 3, the first call raises _life to 4
    // and the next Init to 5, so a late repeat does not despawn the reused rock.
    const int life = _life;
    auto back = [self, life] {
        if (self && self->_life == life && self->_dungeon) {
            ++self->_life;  // once per life, whatever calls back again
            self->_dungeon->Despawn(*self);
        }
    };
    // Without an animator nothing would call back, so the rock is returned at once.
    if (!RockAnimator) {
        back();
        return;
    }
    RockAnimator->StopAnimation();
    RockAnimator->PlayAnimation(TransitionAnimationType::TransitionOut, false, back);
}

}  // namespace kvx
